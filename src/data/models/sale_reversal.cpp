/*
 * Maps a sale reversal to its stored form and to JSON through one field table. The adapter,
 * `fromJson` and `toJson` all go through that table, so a changed row affects storage and exchange
 * together. The table is built once, at first use, and only read afterwards. The customer key
 * stands outside it and is worked out from the buyer's details on request.
 */
#include "data/models/sale_reversal.h"

#include "data/models/record_schema.h"
#include "data/party_key.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using schema::Write;
using Reversal = SaleReversal;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // Each row ties a field number to a member and, with it, the JSON name and the way the value is
  // read. The numbers belong to stored records, so a new member takes a new number and existing
  // ones keep theirs. `jsonAfter` sets a member's place in the JSON apart from its number, as for
  // the phone label, number 22. The synced flag has no JSON name: reading always gives true, while
  // a newly made reversal starts at false.
  static const auto table = schema::table<Reversal>(
      field(0, &Reversal::clientId).json("client_id", Read::textForm),
      field(1, &Reversal::serverId).jsonReadOnly("id", Read::textOrAbsent),
      field(2, &Reversal::shopId).jsonReadOnly("shop_id", Read::textOrEmpty),
      field(3, &Reversal::phoneClientId).json("phone_client_id", Read::textOrEmpty),
      field(4, &Reversal::reversedAt).json("reversed_at", Read::lenientDate, Write::dateOnly).orNow(),
      field(5, &Reversal::reason).json("reason", Read::textOrAbsent),
      field(6, &Reversal::buyerName).json("buyer_name", Read::textOrAbsent),
      field(7, &Reversal::buyerPhone).json("buyer_phone", Read::textOrAbsent),
      field(8, &Reversal::buyerCnic).json("buyer_cnic", Read::textOrAbsent),
      field(9, &Reversal::salePrice).json("sale_price", Read::lenientInteger),
      field(10, &Reversal::wasInstallment).json("was_installment", Read::boolean),
      field(11, &Reversal::installmentPaid).json("installment_paid", Read::lenientInteger),
      field(12, &Reversal::settlement).json("settlement", Read::textOrEmpty).orJson(settlement_kind::adjust),
      field(13, &Reversal::settlementAmount).json("settlement_amount", Read::lenientInteger),
      field(14, &Reversal::note).json("note", Read::textOrAbsent),
      field(15, &Reversal::processedByName).json("processed_by_name", Read::textOrAbsent),
      field(16, &Reversal::balanceBefore).json("balance_before", Read::lenientInteger),
      field(17, &Reversal::balanceAfter).json("balance_after", Read::lenientInteger),
      field(18, &Reversal::isSynced).jsonReadOnly({}, Read::fixed).orJson(true),
      field(19, &Reversal::isDeleted).json("is_deleted", Read::boolean),
      field(20, &Reversal::updatedAt).jsonReadOnly("updated_at", Read::lenientDate).orNow(),
      field(21, &Reversal::createdAt).jsonReadOnly("created_at", Read::lenientDate).orNow(),
      field(22, &Reversal::phoneLabel).json("phone_label", Read::textOrAbsent).jsonAfter("phone_client_id"),
      field(23, &Reversal::creditApplied)
          .json("credit_applied", Read::lenientInteger)
          .jsonAfter("phone_label")
          .orDefault(0));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> SaleReversal::adapter() {
  return schema::adapterOf<SaleReversal>(fields());
}

SaleReversal SaleReversal::fromJson(const Json& json) {
  return fields().fromJson(json);
}

// Not a full inverse of `fromJson`: the read-only rows, such as the server id and the shop id, are
// taken from incoming JSON but not sent.
Json SaleReversal::toJson() const {
  return fields().toJson(*this);
}

// Computed at each call, so it follows changes to the buyer's phone or name. The phone goes first;
// both have the same type, so the compiler would not notice a swap.
OptionalText SaleReversal::customerKey() const {
  return partyKeyOf(buyerPhone, buyerName);
}

}  // namespace kelvaro
