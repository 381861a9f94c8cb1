/*
 * Ties each member of a cheque record to its JSON key, reader and fallback in one table, which the
 * storage adapter, fromJson and toJson all draw on. A changed row can therefore alter the stored
 * form as well as the JSON. The table is built on the first call and shared from then on.
 */
#include "data/models/cheque.h"

#include "data/models/party_type.h"
#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // The number reader drops the fraction, so an amount of 1500.9 becomes 1500, and trueOnly takes
  // an "is_deleted" of 1 or "true" as false. A "cheque_date" that cannot be read becomes the
  // current time, so such a cheque does not start out overdue; "cleared_at" has no fallback and
  // stays none.
  static const auto table = schema::table<Cheque>(
      field(0, &Cheque::clientId).json("client_id", Read::textForm),
      field(1, &Cheque::shopId).json("shop_id", Read::textOrEmpty),
      field(2, &Cheque::direction).json("direction", Read::textOrEmpty).orJson(cheque_direction::received),
      field(3, &Cheque::number).json("number", Read::textOrEmpty),
      field(4, &Cheque::bank).json("bank", Read::textOrAbsent),
      field(5, &Cheque::partyName).json("party_name", Read::textOrAbsent),
      field(6, &Cheque::partyPhone).json("party_phone", Read::textOrAbsent),
      field(7, &Cheque::partyType).json("party_type", Read::textOrEmpty).orJson(party_type::other),
      field(8, &Cheque::amount).json("amount", Read::number).orJson(0),
      field(9, &Cheque::chequeDate).json("cheque_date", Read::lenientDate).orNow(),
      field(10, &Cheque::status).json("status", Read::textOrEmpty).orJson(cheque_status::pending),
      field(11, &Cheque::clearedAt).json("cleared_at", Read::lenientDate),
      field(12, &Cheque::accountClientId).json("account_client_id", Read::textOrAbsent),
      field(13, &Cheque::voucherClientId).json("voucher_client_id", Read::textOrAbsent),
      field(14, &Cheque::note).json("note", Read::textOrAbsent),
      field(15, &Cheque::isDeleted).json("is_deleted", Read::trueOnly),
      field(16, &Cheque::updatedAt).json("updated_at", Read::lenientDate).orNow(),
      field(17, &Cheque::createdAt).json("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> Cheque::adapter() {
  return schema::adapterOf<Cheque>(fields());
}

Cheque Cheque::fromJson(const Json& json) {
  return fields().fromJson(json);
}

// No row is jsonReadOnly, so the shop and both times are written too.
Json Cheque::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
