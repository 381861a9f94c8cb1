#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "data/models/shop_extra.h"
#include "store/box/box.h"

namespace kelvaro {

/// The side rows of box "shop_extras", as every owner of a row kind reads and writes them. A deleted row reads as
/// no row. Rows are never removed from the box: going back marks them deleted, so that the change travels with the
/// sync to the shop's other devices.
class ShopExtras {
public:
  explicit ShopExtras(Box<ShopExtra>& box) : box_(&box) {}

  /// The live row under `id`, or null.
  std::shared_ptr<const ShopExtra> find(const QString& id) const;
  /// The live rows of `kind`, in key order.
  std::vector<std::shared_ptr<const ShopExtra>> ofKind(const QString& kind) const;

  /// Writes the row under `id`: a copy of the stored one, deleted or not, else `made()`, edited by `change`. The
  /// row's `updatedAt` is left to `change`.
  void upsert(const QString& id, const std::function<ShopExtra()>& made,
              const std::function<void(ShopExtra&)>& change) const;
  /// Marks the live row under `id` deleted at `when`. False, with nothing written, when there is none.
  bool markDeleted(const QString& id, DateTime when) const;

  /// A new row: the id as its key in the box, and the given fields.
  static ShopExtra newRow(const QString& id, const QString& shopId, const QString& kind, DateTime now);

  Box<ShopExtra>& box() const { return *box_; }

private:
  Box<ShopExtra>* box_;
};

}  // namespace kelvaro
