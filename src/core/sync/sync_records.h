#pragma once

#include <QString>
#include <memory>
#include <set>
#include <vector>

#include "platform/text.h"
#include "store/box/box.h"
#include "store/registry/type_registry.h"

namespace kelvaro {

/// The keys, in key order, of a box's records that wait for the server to confirm them (`isSynced` false). The box
/// keeps an index of them from the first call on, so that a run finds them without reading every record.
template <class T>
std::vector<BoxKey> unsyncedKeys(Box<T>& box) {
  static const IndexKey waiting = qint64(1);
  const BoxIndex& index = box.addIndex(u"awaiting_server"_s, [](const T& record) -> std::optional<IndexKey> {
    if (record.isSynced) return std::nullopt;
    return waiting;
  });
  const std::set<BoxKey>& keys = index.find(waiting);
  return {keys.begin(), keys.end()};
}

/// The keys of the "expenses" box whose map's "isSynced" is not true, a missing value included; kept as above.
std::vector<BoxKey> unsyncedExpenseKeys(Box<Value>& expenses);

/// An expense's shop: "shopId", or "shop_id" of older versions; empty when it has none.
QString expenseShopOf(const ValueMap& expense);

/// The bytes a box would store for the value: what tells whether a write would change anything. Pure, so it may run
/// on any thread while the registry is not changed.
QByteArray storedForm(const TypeRegistry& registry, const Value& value);

/// Whether writing `candidate` over `stored` would change the stored bytes.
template <class T>
bool storesTheSame(const TypeRegistry& registry, const T& candidate, const std::shared_ptr<const T>& stored) {
  if (!stored) return false;
  // The adapter only reads the record, so the box's own copy is written as it stands.
  const Value storedValue(Value::Record(std::const_pointer_cast<T>(stored)));
  const Value candidateValue(Value::Record(std::make_shared<T>(candidate)));
  return storedForm(registry, candidateValue) == storedForm(registry, storedValue);
}

}  // namespace kelvaro
