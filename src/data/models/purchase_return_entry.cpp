/*
 * Converts the record of a phone sent back to its seller between its members, its stored form and
 * its JSON. One table drives all of it: entries made with `json` are read and written, those made
 * with `jsonReadOnly` are read but not sent. The methods add no step of their own, so a change to
 * the JSON is made in the table.
 */
#include "data/models/purchase_return_entry.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using schema::Write;
using Entry = PurchaseReturnEntry;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // Missing amounts become 0 and a missing settlement becomes "adjust", which together keep the
  // rule that nothing paid means "adjust". `isSynced` has no key and is set to true on reading.
  static const auto table = schema::table<Entry>(
      field(0, &Entry::clientId).json("client_id", Read::textForm),
      field(1, &Entry::serverId).jsonReadOnly("id", Read::textOrAbsent),
      field(2, &Entry::shopId).jsonReadOnly("shop_id", Read::textOrEmpty),
      field(3, &Entry::phoneClientId).json("phone_client_id", Read::textOrEmpty),
      field(4, &Entry::phoneLabel).json("phone_label", Read::textOrAbsent),
      field(5, &Entry::returnedAt).json("returned_at", Read::lenientDate, Write::dateOnly).orNow(),
      field(6, &Entry::reason).json("reason", Read::textOrAbsent),
      field(7, &Entry::sellerName).json("seller_name", Read::textOrAbsent),
      field(8, &Entry::sellerPhone).json("seller_phone", Read::textOrAbsent),
      field(9, &Entry::sellerCnic).json("seller_cnic", Read::textOrAbsent),
      field(10, &Entry::buyPrice).json("buy_price", Read::lenientInteger).orJson(0),
      field(11, &Entry::wasOnCredit).json("was_on_credit", Read::boolean).orJson(false),
      field(12, &Entry::amountPaid).json("amount_paid", Read::lenientInteger).orJson(0),
      field(13, &Entry::settlement).json("settlement", Read::textOrEmpty).orJson(return_settlement::adjust),
      field(14, &Entry::settlementAmount).json("settlement_amount", Read::lenientInteger).orJson(0),
      field(15, &Entry::note).json("note", Read::textOrAbsent),
      field(16, &Entry::processedByName).json("processed_by_name", Read::textOrAbsent),
      field(17, &Entry::isSynced).jsonReadOnly({}, Read::fixed).orJson(true),
      field(18, &Entry::isDeleted).json("is_deleted", Read::boolean).orJson(false),
      field(19, &Entry::updatedAt).jsonReadOnly("updated_at", Read::lenientDate).orNow(),
      field(20, &Entry::createdAt).jsonReadOnly("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> PurchaseReturnEntry::adapter() {
  return schema::adapterOf<PurchaseReturnEntry>(fields());
}

PurchaseReturnEntry PurchaseReturnEntry::fromJson(const Json& json) {
  return fields().fromJson(json);
}

// The server id, the shop, the synced flag and the created and updated times are not part of the
// result. A return recorded at 16:45 is written with its day alone, so reading this JSON back does
// not restore the hour.
Json PurchaseReturnEntry::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
