/*
 * Reads untyped values for the sync: which expense maps still wait, which shop one belongs to, and
 * what bytes a value is stored as. Keys and entries of a map can be of other types, so each is
 * checked before use.
 */
#include "core/sync/sync_records.h"

#include "store/binary/binary_writer.h"

namespace kelvaro {
namespace {

/// A value that is no map is no expense, and waits for nothing.
bool waitsForServer(const Value& value) {
  const auto* map = value.getIf<ValueMap>();
  if (!map) return false;
  for (const auto& [key, entry] : *map) {
    if (const auto* name = key.getIf<QString>(); name && *name == u"isSynced") {
      const auto* flag = entry.getIf<bool>();
      // A flag that is no bool counts as waiting, as a missing one does.
      return !flag || !*flag;
    }
  }
  return true;
}

}  // namespace

std::vector<BoxKey> unsyncedExpenseKeys(Box<Value>& expenses) {
  static const IndexKey waiting = qint64(1);
  const BoxIndex& index = expenses.addIndex(u"awaiting_server"_s, [](const Value& value) -> std::optional<IndexKey> {
    if (!waitsForServer(value)) return std::nullopt;
    return waiting;
  });
  const std::set<BoxKey>& keys = index.find(waiting);
  return {keys.begin(), keys.end()};
}

QString expenseShopOf(const ValueMap& expense) {
  // The names form the outer loop, so "shopId" wins wherever it stands in the map; a null one is
  // passed over and "shop_id" tried.
  for (const QStringView key : {u"shopId", u"shop_id"}) {
    for (const auto& [name, value] : expense) {
      const auto* text = name.getIf<QString>();
      if (!text || *text != key || value.isNull()) continue;
      if (const auto* shop = value.getIf<QString>()) return *shop;
      return describe(value);
    }
  }
  return {};
}

QByteArray storedForm(const TypeRegistry& registry, const Value& value) {
  BinaryWriter writer(registry, 512);
  writer.write(value);
  return writer.bytes().toByteArray();
}

}  // namespace kelvaro
