/*
 * Maps a bill to its stored form and to JSON through one shared field table, and works out what
 * was paid and what is left. Storage and both JSON directions go through that table, so a new
 * member has to be entered there to be kept or sent. The sums are computed from the members at
 * each call and never stored.
 */
#include "data/models/invoice.h"

#include <numeric>

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // The accessories total has its 0 only as a JSON fallback. A stored bill without it stays
  // absent, which tells an older bill apart from one that sold no accessories.
  static const auto table =
      schema::table<Invoice>(field(0, &Invoice::clientId).json("client_id", Read::textForm),
                             field(1, &Invoice::shopId).json("shop_id", Read::textOrEmpty),
                             field(2, &Invoice::branchId).json("branch_id", Read::textOrAbsent),
                             field(3, &Invoice::number).json("number", Read::textOrEmpty),
                             field(4, &Invoice::date).json("date", Read::textFormDate).orNow(),
                             field(5, &Invoice::customerName).json("customer_name", Read::textOrAbsent),
                             field(6, &Invoice::customerPhone).json("customer_phone", Read::textOrAbsent),
                             field(7, &Invoice::phoneIds).json("phone_ids", Read::textList),
                             field(8, &Invoice::stockBillId).json("stock_bill_id", Read::textOrAbsent),
                             field(9, &Invoice::subTotal).json("sub_total", Read::number).orJson(0),
                             field(10, &Invoice::discount).json("discount", Read::number).orJson(0),
                             field(11, &Invoice::tax).json("tax", Read::number).orJson(0),
                             field(12, &Invoice::shipping).json("shipping", Read::number).orJson(0),
                             field(13, &Invoice::total).json("total", Read::number).orJson(0),
                             field(14, &Invoice::payMethods).json("pay_methods", Read::textList),
                             field(15, &Invoice::payAmounts).json("pay_amounts", Read::integerList),
                             field(16, &Invoice::tradeInValue).json("trade_in_value", Read::number).orJson(0),
                             field(17, &Invoice::tradeInPhoneId).json("trade_in_phone_id", Read::textOrAbsent),
                             field(18, &Invoice::isCancelled).json("is_cancelled", Read::trueOnly),
                             field(19, &Invoice::note).json("note", Read::textOrAbsent),
                             field(20, &Invoice::createdBy).json("created_by", Read::textOrAbsent),
                             field(21, &Invoice::accessoriesTotal).json("accessories_total", Read::number).orJson(0));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> Invoice::adapter() {
  return schema::adapterOf<Invoice>(fields());
}

Invoice Invoice::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json Invoice::toJson() const {
  Json json = fields().toJson(*this);
  // Overwrites what the table wrote, so that a bill with no known accessories total is sent with
  // 0.
  json["accessories_total"] = accessoriesTotal.value_or(0);
  return json;
}

// The seed is a Rupees because std::accumulate sums in the type of its seed; a plain 0 would add
// up in int. With no payments the result is 0.
Rupees Invoice::paid() const {
  return std::accumulate(payAmounts.begin(), payAmounts.end(), Rupees(0));
}

// With a total of 50000, a trade-in of 12000 and payments of 20000 and 5000, 13000 is due. Had
// 45000 been paid, the difference of -7000 would become 0. Cancellation is not looked at, so a
// cancelled bill can still show an amount due.
Rupees Invoice::due() const {
  return std::max<Rupees>(total - tradeInValue - paid(), 0);
}

// Either one is enough; the phone is looked at only when the name yields nothing.
bool Invoice::hasCustomer() const {
  return trimmedOrNone(customerName) || trimmedOrNone(customerPhone);
}

}  // namespace kelvaro
