#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "core/services/dovra_service.h"
#include "data/models/shop_extra.h"

namespace kelvaro {

/// Facts about records that have no field for them, kept as rows of "shop_extras": one row per fact, found by its
/// id alone, which is a fixed prefix, ":" and the id of the record it describes, so that writing it again replaces
/// it. A fact is cleared by marking its row deleted and comes back by reviving it; rows are never removed one by one.
/// A deleted row reads as no row. Rows of every shop are read unless a shop is given.
///
/// Writers ask for a sync after their commit; these helpers write only.
class SideRows {
public:
  /// The row under `id` unless it is missing or deleted.
  static std::shared_ptr<const ShopExtra> live(DovraService& store, const QString& id);

  /// The live rows of a kind, in key order, of `shopId` alone unless it is empty.
  static std::vector<std::shared_ptr<const ShopExtra>> ofKind(DovraService& store, const QString& kind,
                                                              const QString& shopId = {});

  /// From the `refId` of each such row that has one to its `key`; of two rows about one record the later in key
  /// order wins.
  static QHash<QString, QString> map(DovraService& store, const QString& kind, const QString& shopId = {});

  /// Writes a fact in the row of `fresh`'s id: the stored row, revived, or else `fresh`, made now; `change` then
  /// sets what the fact says (and may mark it deleted again). A stored row keeps its shop, kind, record and
  /// `createdAt`.
  static void write(DovraService& store, ShopExtra fresh, const std::function<void(ShopExtra&)>& change);

  /// A row about `refId` that says `key`.
  static ShopExtra row(const QString& id, const QString& kind, const QString& shopId, const QString& key,
                       const OptionalText& refId);

  /// Stores `row` as a new row made now, live, in place of any row of its id.
  static void putNew(DovraService& store, ShopExtra row);

  /// Marks the row under `id` deleted; false, with nothing written, when there is no row.
  static bool clear(DovraService& store, const QString& id);
};

}  // namespace kelvaro
