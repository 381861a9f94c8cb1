/*
 * Reads and writes the rows through a single box of the store and keeps no state of its own. Reads
 * by kind take their keys from an index, and map builds on ofKind, so both leave out deleted rows
 * by the same test. Both ways of storing a whole row use its clientId as the box key, and a
 * cleared row stays in the box.
 */
#include "modules/branches/side_rows.h"

#include "platform/clock.h"

namespace kelvaro {
namespace {

/// The keys of the rows of each kind, so that a reader of one kind never walks the rows of every other.
const BoxIndex& byKind(Box<ShopExtra>& rows) {
  // Looks at the kind alone, so keys of deleted rows are found too and ofKind has to test
  // isDeleted itself.
  return rows.addIndex(u"kind"_s, [](const ShopExtra& row) { return row.kind; });
}

}  // namespace

std::shared_ptr<const ShopExtra> SideRows::live(DovraService& store, const QString& id) {
  std::shared_ptr<const ShopExtra> row = store.box(boxes::shopExtras).get(id);
  return row && !row->isDeleted ? row : nullptr;
}

std::vector<std::shared_ptr<const ShopExtra>> SideRows::ofKind(DovraService& store, const QString& kind,
                                                               const QString& shopId) {
  Box<ShopExtra>& rows = store.box(boxes::shopExtras);
  std::vector<std::shared_ptr<const ShopExtra>> found;
  for (const BoxKey& key : byKind(rows).find(kind)) {
    std::shared_ptr<const ShopExtra> row = rows.get(key);
    if (!row || row->isDeleted) continue;
    if (!shopId.isEmpty() && row->shopId != shopId) continue;
    found.push_back(std::move(row));
  }
  return found;
}

QHash<QString, QString> SideRows::map(DovraService& store, const QString& kind, const QString& shopId) {
  QHash<QString, QString> keys;
  for (const auto& row : ofKind(store, kind, shopId)) {
    // A row about no record has nothing to be keyed by and is left out.
    if (row->refId) keys.insert(*row->refId, row->key);
  }
  return keys;
}

void SideRows::write(DovraService& store, ShopExtra fresh, const std::function<void(ShopExtra&)>& change) {
  Box<ShopExtra>& rows = store.box(boxes::shopExtras);
  const DateTime now = Clock::now();
  // Copied before fresh may be moved from, since put needs the id at the end.
  const QString id = fresh.clientId;
  ShopExtra row;
  if (const auto stored = rows.get(id)) {
    row = *stored;
  } else {
    row = std::move(fresh);
    row.createdAt = now;
  }
  // Revived before change runs, so that change has the last word on isDeleted; updatedAt is set
  // after it and overrides whatever change put there.
  row.isDeleted = false;
  change(row);
  row.updatedAt = now;
  rows.put(id, std::move(row));
}

ShopExtra SideRows::row(const QString& id, const QString& kind, const QString& shopId, const QString& key,
                        const OptionalText& refId) {
  ShopExtra row;
  row.clientId = id;
  row.kind = kind;
  row.shopId = shopId;
  row.key = key;
  row.refId = refId;
  return row;
}

void SideRows::putNew(DovraService& store, ShopExtra row) {
  row.isDeleted = false;
  row.createdAt = row.updatedAt = Clock::now();
  // A copy, because the row is moved from in the same call that needs its id.
  const QString id = row.clientId;
  store.box(boxes::shopExtras).put(id, std::move(row));
}

bool SideRows::clear(DovraService& store, const QString& id) {
  return store.box(boxes::shopExtras).update(id, [](ShopExtra& row) {
    row.isDeleted = true;
    row.updatedAt = Clock::now();
  });
}

}  // namespace kelvaro
