/*
 * Reads and writes each phone's location as the key of its side row, with the main branch standing
 * in where no location is kept.
 */
#include "modules/branches/phone_location.h"

#include "core/interaction/sync_trigger.h"
#include "modules/branches/side_rows.h"

namespace kelvaro {

void PhoneLocation::set(DovraService& store, SyncTrigger& sync, const QString& shopId, const QString& phoneId,
                        const QString& location) {
  // The row is written first, so that it is already in the store when the sync is asked for.
  place(store, shopId, phoneId, location);
  sync.triggerSync();
}

void PhoneLocation::place(DovraService& store, const QString& shopId, const QString& phoneId, const QString& location) {
  SideRows::write(store, SideRows::row(rowId(phoneId), shop_extra_kind::phoneBranch, shopId, location, phoneId),
                  [&](ShopExtra& row) { row.key = location; });
}

QString PhoneLocation::of(DovraService& store, const QString& phoneId) {
  const auto row = SideRows::live(store, rowId(phoneId));
  return row && !row->key.isEmpty() ? row->key : branch_id::main;
}

QHash<QString, QString> PhoneLocation::map(DovraService& store, const QString& shopId) {
  return SideRows::map(store, shop_extra_kind::phoneBranch, shopId);
}

bool PhoneLocation::isAt(const QHash<QString, QString>& locations, const PhoneRecord& phone, const QString& branchId) {
  // A phone missing from the map counts as "main". A location such as "transit:7" equals no branch
  // id, so that phone is not at the main branch either.
  return locations.value(phone.clientId, branch_id::main) == branchId;
}

}  // namespace kelvaro
