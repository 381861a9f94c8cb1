#pragma once

#include <QHash>
#include <QString>
#include <ranges>

#include "core/branches/branches.h"
#include "core/services/dovra_service.h"
#include "data/models/phone_record.h"

namespace kelvaro {

class SyncTrigger;

/// Where each phone is: in a branch, or on the road between two while a transfer carries it. Kept as a row
/// "pl:" + phone id of "shop_extras" whose key is the location; a phone without one, or with an empty one, is in
/// the main branch.
class PhoneLocation {
public:
  /// What a location begins with while a transfer carries the phone; the transfer's id follows.
  static inline const QString transitPrefix = u"transit:"_s;

  static QString rowId(const QString& phoneId) { return u"pl:"_s + phoneId; }

  /// Places the phone and asks for a sync.
  static void set(DovraService& store, SyncTrigger& sync, const QString& shopId, const QString& phoneId,
                  const QString& location);
  /// As `set`, without the sync: for a commit that asks for it when it is over.
  static void place(DovraService& store, const QString& shopId, const QString& phoneId, const QString& location);

  /// "main" unless the phone has a live row with a location.
  static QString of(DovraService& store, const QString& phoneId);
  /// From phone id to location, for the phones that have a live row; of `shopId` alone unless it is empty.
  static QHash<QString, QString> map(DovraService& store, const QString& shopId = {});
  /// The phone is at `branchId` by `locations` ("main" for a phone that has none). A phone on the road is at none.
  static bool isAt(const QHash<QString, QString>& locations, const PhoneRecord& phone, const QString& branchId);
  static bool isInTransit(QStringView location) { return location.startsWith(transitPrefix); }

  /// The phones at the current branch, filtered lazily and in their order; all of them when none is current.
  template <std::ranges::viewable_range Phones>
  static auto scoped(DovraService& store, Phones&& phones) {
    const OptionalText current = Branches::currentId(store);
    return std::views::filter(std::forward<Phones>(phones),
                              [current, locations = current ? map(store) : QHash<QString, QString>()](
                                  const PhoneRecord& phone) { return !current || isAt(locations, phone, *current); });
  }
};

}  // namespace kelvaro
