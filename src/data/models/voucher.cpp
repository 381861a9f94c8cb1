/*
 * Ties each stored field of a voucher to its JSON key and its reading rule in one table, which
 * serves the store's adapter and both directions of JSON. `fromJson` takes the table's result as
 * it is, while `toJson` moves one key afterwards.
 */
#include "data/models/voucher.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using schema::Write;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // Fields entered with `jsonReadOnly` are taken from the server's answer but left out of what
  // `toJson` sends. `isSynced` has no key at all: its stored fallback is false and its JSON
  // fallback true, so a voucher that came from the server counts as synced and a stored one
  // without the field does not.
  static const auto table =
      schema::table<Voucher>(field(0, &Voucher::clientId).json("client_id", Read::textForm),
                             field(1, &Voucher::serverId).jsonReadOnly("id", Read::textOrAbsent),
                             field(2, &Voucher::shopId).jsonReadOnly("shop_id", Read::textOrEmpty),
                             field(3, &Voucher::accountClientId).json("account_client_id", Read::textOrAbsent),
                             field(4, &Voucher::accountName).json("account_name", Read::textOrAbsent),
                             field(5, &Voucher::number).json("number", Read::textOrEmpty),
                             field(6, &Voucher::type).json("type", Read::textOrEmpty).orJson(voucher_type::receive),
                             field(7, &Voucher::amount).json("amount", Read::lenientInteger).orJson(0),
                             field(8, &Voucher::date).json("date", Read::lenientDate, Write::dateOnly).orNow(),
                             field(9, &Voucher::description).json("description", Read::textOrAbsent),
                             field(10, &Voucher::partyName).json("party_name", Read::textOrAbsent),
                             field(11, &Voucher::partyPhone).json("party_phone", Read::textOrAbsent),
                             field(12, &Voucher::partyType).json("party_type", Read::textOrAbsent),
                             field(13, &Voucher::isSynced).jsonReadOnly({}, Read::fixed).orStored(false).orJson(true),
                             field(14, &Voucher::isDeleted).json("is_deleted", Read::boolean).orDefault(false),
                             field(15, &Voucher::updatedAt).jsonReadOnly("updated_at", Read::lenientDate).orNow(),
                             field(16, &Voucher::createdAt).jsonReadOnly("created_at", Read::lenientDate).orNow(),
                             field(17, &Voucher::phoneClientId).json("phone_client_id", Read::textOrAbsent));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> Voucher::adapter() {
  return schema::adapterOf<Voucher>(fields());
}

Voucher Voucher::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json Voucher::toJson() const {
  // The server takes the phone link before the deletion flag, unlike the stored order.
  Json json = fields().toJson(*this);
  // Assigning to a key that is already there would change its value and leave its place, so the
  // key is taken out first. The assignment below then adds it at the end, after "phone_client_id",
  // which the table lists last.
  json.erase("is_deleted");
  json["is_deleted"] = isDeleted;
  return json;
}

}  // namespace kelvaro
