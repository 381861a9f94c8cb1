/*
 * Maps an instalment plan to its stored form and to JSON, with a single field table behind the
 * adapter, fromJson and toJson. Nothing is calculated or cross-checked on the way: amounts, count
 * and dates pass through as given. Code that builds or changes a plan therefore has to keep its
 * figures consistent itself.
 */
#include "data/models/invoice_plan.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using Plan = InvoicePlan;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // The day of the month is the one number without a JSON fallback. Its absence means that
  // instalments follow the day of the start date, while a 0 would be a day outside 1 to 31. The
  // financed amount, count and monthly amount are separate values: a bill of 60000 with 15000 down
  // leaves 45000, or 9 instalments of 5000, and changing one does not adjust the others.
  static const auto table =
      schema::table<Plan>(field(0, &Plan::clientId).json("client_id", Read::textForm),
                          field(1, &Plan::shopId).json("shop_id", Read::textOrEmpty),
                          field(2, &Plan::invoiceId).json("invoice_id", Read::textOrEmpty),
                          field(3, &Plan::invoiceNumber).json("invoice_number", Read::textOrEmpty),
                          field(4, &Plan::customerName).json("customer_name", Read::textOrEmpty),
                          field(5, &Plan::customerPhone).json("customer_phone", Read::textOrAbsent),
                          field(6, &Plan::guarantorName).json("guarantor_name", Read::textOrAbsent),
                          field(7, &Plan::guarantorPhone).json("guarantor_phone", Read::textOrAbsent),
                          field(8, &Plan::guarantorCnic).json("guarantor_cnic", Read::textOrAbsent),
                          field(9, &Plan::guarantorAddress).json("guarantor_address", Read::textOrAbsent),
                          field(10, &Plan::financed).json("financed", Read::number).orJson(0),
                          field(11, &Plan::downPayment).json("down_payment", Read::number).orJson(0),
                          field(12, &Plan::count).json("count", Read::number).orJson(0),
                          field(13, &Plan::perMonth).json("per_month", Read::number).orJson(0),
                          field(14, &Plan::dayOfMonth).json("day_of_month", Read::number),
                          field(15, &Plan::startDate).json("start_date", Read::lenientDate).orNow(),
                          field(16, &Plan::note).json("note", Read::textOrAbsent),
                          field(17, &Plan::isCancelled).json("is_cancelled", Read::trueOnly),
                          field(18, &Plan::updatedAt).json("updated_at", Read::lenientDate).orNow(),
                          field(19, &Plan::createdAt).json("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> InvoicePlan::adapter() {
  return schema::adapterOf<InvoicePlan>(fields());
}

// The client id and the invoice id come from separate keys and are not compared, though a plan is
// expected to carry the same value in both.
InvoicePlan InvoicePlan::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json InvoicePlan::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
