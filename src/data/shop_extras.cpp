/*
 * Reads and writes side rows through one box, hiding rows marked deleted from `find` and `ofKind`.
 */
#include "data/shop_extras.h"

#include "data/record_indexes.h"

namespace kelvaro {

std::shared_ptr<const ShopExtra> ShopExtras::find(const QString& id) const {
  auto row = box_->get(id);
  return row && !row->isDeleted ? row : nullptr;
}

std::vector<std::shared_ptr<const ShopExtra>> ShopExtras::ofKind(const QString& kind) const {
  std::vector<std::shared_ptr<const ShopExtra>> rows;
  for (const BoxKey& key : record_index::shopExtrasByKind(*box_).find(kind)) {
    if (auto row = box_->get(key); !row->isDeleted) rows.push_back(std::move(row));
  }
  return rows;
}

void ShopExtras::upsert(const QString& id, const std::function<ShopExtra()>& made,
                        const std::function<void(ShopExtra&)>& change) const {
  // The stored row is shared and constant, so the edit is made on a copy and put back whole.
  // `made` runs only when nothing is stored. A deleted row keeps its mark unless `change` clears
  // it.
  const auto stored = box_->get(id);
  ShopExtra row = stored ? *stored : made();
  change(row);
  box_->put(id, std::move(row));
}

bool ShopExtras::markDeleted(const QString& id, DateTime when) const {
  // Going through `find` makes a second deletion return false, so the time of the first one stays.
  if (!find(id)) return false;
  return box_->update(id, [&](ShopExtra& row) {
    row.isDeleted = true;
    row.updatedAt = when;
  });
}

ShopExtra ShopExtras::newRow(const QString& id, const QString& shopId, const QString& kind, DateTime now) {
  ShopExtra row;
  row.clientId = id;
  row.shopId = shopId;
  row.kind = kind;
  row.createdAt = row.updatedAt = now;
  return row;
}

}  // namespace kelvaro
