/*
 * Maps scheduled payments and credit terms to their stored form and to JSON through one field
 * table, and decides whether a payment is overdue. Both kinds share the one record type, so the
 * kind decides which members matter. A payment counts as paid once it has a payment date; there is
 * no separate flag.
 */
#include "data/models/pay_plan_item.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using Item = PayPlanItem;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // The due and paid dates stay absent when the JSON has none, unlike the two record dates, which
  // fall back to the current time. The same fallback on the paid date would mark an unpaid
  // instalment as paid.
  static const auto table =
      schema::table<Item>(field(0, &Item::clientId).json("client_id", Read::textForm),
                          field(1, &Item::shopId).json("shop_id", Read::textOrEmpty),
                          field(2, &Item::kind).json("kind", Read::textForm).orJson(pay_plan_kind::instalment),
                          field(3, &Item::partyKey).json("party_key", Read::textOrEmpty),
                          field(4, &Item::partyName).json("party_name", Read::textOrAbsent),
                          field(5, &Item::partyPhone).json("party_phone", Read::textOrAbsent),
                          field(6, &Item::partyType).json("party_type", Read::textForm).orJson(u"supplier"_s),
                          field(7, &Item::creditDays).json("credit_days", Read::number),
                          field(8, &Item::planId).json("plan_id", Read::textOrAbsent),
                          field(9, &Item::seq).json("seq", Read::number).orJson(0),
                          field(10, &Item::amount).json("amount", Read::number).orJson(0),
                          field(11, &Item::dueDate).json("due_date", Read::lenientDate),
                          field(12, &Item::paidAt).json("paid_at", Read::lenientDate),
                          field(13, &Item::voucherClientId).json("voucher_client_id", Read::textOrAbsent),
                          field(14, &Item::note).json("note", Read::textOrAbsent),
                          field(15, &Item::isDeleted).json("is_deleted", Read::trueOnly),
                          field(16, &Item::updatedAt).json("updated_at", Read::lenientDate).orNow(),
                          field(17, &Item::createdAt).json("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> PayPlanItem::adapter() {
  return schema::adapterOf<PayPlanItem>(fields());
}

PayPlanItem PayPlanItem::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json PayPlanItem::toJson() const {
  return fields().toJson(*this);
}

bool PayPlanItem::isOverdue(DateTime today) const {
  // Credit terms, paid instalments and those without a due date are never overdue. The last test
  // also has to come before the due date is dereferenced below.
  if (!isInstalment() || paidAt || !dueDate) return false;
  // Whole days are compared, so an instalment due on the 10th at 09:00 is not overdue at 18:00
  // that day but is on the 11th. Deletion is not considered here, so callers must leave out
  // deleted items themselves.
  return dueDate->dayNumber() < today.dayNumber();
}

}  // namespace kelvaro
