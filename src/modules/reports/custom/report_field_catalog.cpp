/*
 * Builds one fixed table of report fields per source and answers lookups on it. The table is made
 * on the first call and never changed afterwards, so the field pointers handed out stay valid and
 * several threads can read it together. A field's place in its source's list is also the place of
 * its value in a row. Cost fields are therefore hidden only in the answers that take `seeCost`,
 * while positions and row lengths count the full list. Code that fills rows and code that reads
 * them must both follow this order.
 */
#include "modules/reports/custom/report_field_catalog.h"

#include <array>

namespace kelvaro {
namespace {

using T = ReportFieldType;

// What the table holds for one source. Each key in `defaults` has to match a key in `fields`,
// since `defaultColumns` looks it up there and drops it silently when it finds none.
struct SourceFields {
  // The order fixes the row layout: a field inserted in the middle moves the value position of
  // every field after it, so whatever fills the rows must change with it.
  std::vector<ReportField> fields;
  QStringList defaults;
};

// The braces fill `ReportField` by position (key, label, type, options, cost), so a change in the
// order of its members must be carried into all of these helpers. `fromUtf16` without a length
// reads up to the terminating zero, which a `u"..."` literal has.
ReportField text(const char16_t* key, AppTrans label) {
  return {QString::fromUtf16(key), label, T::text, {}, false};
}
ReportField number(const char16_t* key, AppTrans label) {
  return {QString::fromUtf16(key), label, T::number, {}, false};
}
// `cost` defaults to false, which leaves the field visible to everyone. A new field that tells a
// buy price or a profit must pass true, as nothing derives it from the key.
ReportField money(const char16_t* key, AppTrans label, bool cost = false) {
  return {QString::fromUtf16(key), label, T::money, {}, cost};
}
ReportField date(const char16_t* key, AppTrans label) {
  return {QString::fromUtf16(key), label, T::date, {}, false};
}
// The options are the stored values, not their labels. `ReportEngine::optionLabel` gets only the
// value, so one that occurs in several fields, such as "adjust" in a settlement and in a stock
// movement, reads the same in each.
ReportField option(const char16_t* key, AppTrans label, QStringList options) {
  return {QString::fromUtf16(key), label, T::option, std::move(options), false};
}
ReportField boolean(const char16_t* key, AppTrans label) {
  return {QString::fromUtf16(key), label, T::boolean, {}, false};
}

std::array<SourceFields, reportSourceCount> makeCatalog() {
  // Shared by the reversals and the purchase returns, so that both offer the same settlement
  // values in the same order.
  const QStringList settlements{u"refund"_s, u"credit"_s, u"adjust"_s};
  std::array<SourceFields, reportSourceCount> catalog;
  // `buyPrice` and `profit` tell costs, so without `seeCost` 19 of the 21 fields are left, and the
  // default columns shrink from six to brand, model, status and sellPrice.
  catalog[static_cast<size_t>(ReportSource::phones)] = {
      {text(u"brand", "brand"_tr),
       text(u"model", "model"_tr),
       text(u"imei", "imeiLabel"_tr),
       option(u"status", "statusColumn"_tr, {u"available"_s, u"sold"_s, u"qist"_s}),
       option(u"condition", "condition"_tr, {u"good"_s, u"average"_s, u"poor"_s}),
       date(u"buyDate", "buyDate"_tr),
       money(u"buyPrice", "buyPrice"_tr, true),
       date(u"sellDate", "sellDate"_tr),
       money(u"sellPrice", "sellPrice"_tr),
       money(u"profit", "profit"_tr, true),
       text(u"sellerName", "sellerName"_tr),
       text(u"sellerPhone", "sellerPhone"_tr),
       text(u"buyerName", "buyerName"_tr),
       text(u"buyerPhone", "buyerPhone"_tr),
       option(u"paymentMethod", "paymentMethod"_tr, {u"cash"_s, u"bank"_s, u"easypaisa"_s, u"jazzcash"_s}),
       text(u"ram", "ram"_tr),
       text(u"storage", "storage"_tr),
       boolean(u"isReturned", "returnedBadge"_tr),
       date(u"returnDate", "returnDate"_tr),
       text(u"returnReason", "returnReasonColumn"_tr),
       money(u"installmentOutstanding", "outstanding"_tr)},
      {u"brand"_s, u"model"_s, u"status"_s, u"buyPrice"_s, u"sellPrice"_s, u"profit"_s}};
  catalog[static_cast<size_t>(ReportSource::expenses)] = {
      {text(u"category", "category"_tr), text(u"description", "description"_tr), money(u"amount", "amount"_tr),
       date(u"date", "date"_tr)},
      {u"category"_s, u"description"_s, u"amount"_s, u"date"_s}};
  catalog[static_cast<size_t>(ReportSource::people)] = {
      {text(u"name", "nameColumn"_tr), text(u"phone", "phoneColumnHeader"_tr), text(u"cnic", "cnicColumn"_tr),
       option(u"personType", "statusColumn"_tr, {u"customer"_s, u"supplier"_s}), number(u"count", "purchasesColumn"_tr),
       money(u"totalAmount", "totalSpentColumn"_tr), money(u"paid", "paidColumn"_tr), money(u"debit", "debitColumn"_tr),
       money(u"credit", "creditColumn"_tr), money(u"balance", "balanceColumn"_tr)},
      {u"name"_s, u"phone"_s, u"count"_s, u"totalAmount"_s, u"debit"_s, u"credit"_s, u"balance"_s}};
  // A key has meaning only within its source: `installmentPaid` is labelled "amount" here and
  // "paidLabelColumn" in the reversals. Lookups therefore always take the source along with the
  // key.
  catalog[static_cast<size_t>(ReportSource::installments)] = {
      {text(u"buyerName", "buyerName"_tr), text(u"buyerPhone", "buyerPhone"_tr), text(u"phoneLabel", "phoneColumn"_tr),
       date(u"sellDate", "sellDate"_tr), money(u"installmentTotal", "totalLabel"_tr),
       money(u"installmentPaid", "amount"_tr), money(u"installmentOutstanding", "outstanding"_tr),
       boolean(u"isFullyPaid", "fullyPaid"_tr)},
      {u"buyerName"_s, u"phoneLabel"_s, u"installmentTotal"_s, u"installmentPaid"_s, u"installmentOutstanding"_s}};
  catalog[static_cast<size_t>(ReportSource::reversals)] = {
      {text(u"buyerName", "buyerName"_tr), text(u"buyerPhone", "buyerPhone"_tr), text(u"phoneLabel", "phoneColumn"_tr),
       date(u"reversedAt", "returnDate"_tr), money(u"salePrice", "sellPrice"_tr),
       money(u"installmentPaid", "paidLabelColumn"_tr), option(u"settlement", "settlementColumn"_tr, settlements),
       money(u"settlementAmount", "settlementAmount"_tr), text(u"reason", "returnReasonColumn"_tr),
       text(u"processedBy", "processedByColumn"_tr)},
      {u"buyerName"_s, u"phoneLabel"_s, u"reversedAt"_s, u"installmentPaid"_s, u"settlement"_s, u"settlementAmount"_s}};
  catalog[static_cast<size_t>(ReportSource::stock)] = {
      {text(u"name", "Item"_tr), text(u"category", "Category"_tr), text(u"brand", "Brand"_tr),
       text(u"sku", "Item code"_tr), text(u"barcode", "Barcode"_tr), text(u"supplier", "Usual supplier"_tr),
       text(u"location", "Location"_tr), number(u"quantity", "In stock"_tr), money(u"costPrice", "Cost price"_tr, true),
       money(u"retailPrice", "Retail price"_tr), money(u"stockValue", "Stock value (cost)"_tr, true),
       money(u"retailValue", "Stock value (retail)"_tr), number(u"reorderLevel", "Warn at"_tr),
       option(u"stockState", "Stock level"_tr, {u"ok"_s, u"low"_s, u"out"_s}), number(u"soldQuantity", "Units sold"_tr),
       money(u"revenue", "Revenue"_tr), money(u"profit", "profit"_tr, true),
       number(u"warrantyDays", "Warranty (days)"_tr), boolean(u"isActive", "Sold at the till"_tr)},
      {u"name"_s, u"category"_s, u"quantity"_s, u"costPrice"_s, u"retailPrice"_s, u"stockValue"_s, u"stockState"_s}};
  // `paymentMethod` is a text here but an option in the phones source, so the same key offers
  // "contains" in one and only "equals" and "notEquals" in the other.
  catalog[static_cast<size_t>(ReportSource::stockMovements)] = {
      {date(u"date", "date"_tr), text(u"product", "Item"_tr), text(u"category", "Category"_tr),
       option(u"kind", "Movement"_tr,
              {u"purchase"_s, u"sale"_s, u"return_in"_s, u"return_out"_s, u"adjust"_s, u"opening"_s}),
       number(u"quantity", "Quantity"_tr), money(u"unitPrice", "Unit price"_tr),
       money(u"unitCost", "Unit cost"_tr, true), money(u"total", "Amount"_tr), text(u"party", "Customer / supplier"_tr),
       text(u"partyPhone", "Phone"_tr), text(u"paymentMethod", "paymentMethod"_tr), money(u"credit", "Left unpaid"_tr),
       text(u"note", "Note"_tr), text(u"branch", "Branch"_tr)},
      {u"date"_s, u"product"_s, u"kind"_s, u"quantity"_s, u"unitPrice"_s, u"total"_s, u"party"_s}};
  // The invoice number is a text field, which lets it be searched by a part of it and keeps it out
  // of the totals, which add up money and number columns only.
  catalog[static_cast<size_t>(ReportSource::invoices)] = {
      {text(u"number", "Invoice no."_tr), date(u"date", "date"_tr), text(u"customer", "Customer"_tr),
       text(u"customerPhone", "Phone"_tr), number(u"items", "Phones on bill"_tr), money(u"subTotal", "Sub total"_tr),
       money(u"discount", "Discount"_tr), money(u"tax", "Tax"_tr), money(u"shipping", "Shipping"_tr),
       money(u"tradeIn", "Trade-in"_tr), money(u"total", "Total"_tr), money(u"paid", "Paid"_tr),
       money(u"due", "Balance due"_tr), text(u"methods", "Paid by"_tr), boolean(u"cancelled", "Cancelled"_tr),
       text(u"createdBy", "Made by"_tr), text(u"branch", "Branch"_tr)},
      {u"number"_s, u"date"_s, u"customer"_s, u"total"_s, u"paid"_s, u"due"_s}};
  catalog[static_cast<size_t>(ReportSource::vouchers)] = {
      {text(u"number", "Voucher no."_tr), date(u"date", "date"_tr),
       option(u"type", "Type"_tr, {u"receive"_s, u"payment"_s}), text(u"account", "Account"_tr),
       money(u"amount", "Amount"_tr), text(u"party", "Party"_tr), text(u"partyPhone", "Phone"_tr),
       option(u"partyType", "Party type"_tr, {u"customer"_s, u"supplier"_s, u"other"_s}),
       text(u"description", "description"_tr), boolean(u"cancelled", "Cancelled"_tr)},
      {u"number"_s, u"date"_s, u"type"_s, u"account"_s, u"amount"_s, u"party"_s}};
  catalog[static_cast<size_t>(ReportSource::accounts)] = {
      {text(u"name", "Account"_tr),
       option(u"type", "Type"_tr, {u"cash"_s, u"bank"_s, u"expense"_s, u"income"_s, u"other"_s}),
       money(u"openingBalance", "Opening balance"_tr), money(u"balance", "Balance now"_tr),
       boolean(u"active", "Active"_tr), text(u"note", "Note"_tr)},
      {u"name"_s, u"type"_s, u"openingBalance"_s, u"balance"_s}};
  // `estimatedCost` and `finalCost` carry no cost mark, so they stay available when `seeCost` is
  // false.
  catalog[static_cast<size_t>(ReportSource::repairs)] = {
      {text(u"customerName", "Customer"_tr), text(u"customerPhone", "Phone"_tr), text(u"device", "Device"_tr),
       text(u"imei", "imeiLabel"_tr), text(u"issue", "Issue"_tr),
       option(u"status", "statusColumn"_tr,
              {u"received"_s, u"in_progress"_s, u"completed"_s, u"delivered"_s, u"cancelled"_s}),
       money(u"estimatedCost", "Estimate"_tr), money(u"finalCost", "Final cost"_tr), boolean(u"isPaid", "Paid"_tr),
       date(u"receivedDate", "Received"_tr), date(u"promisedDate", "Promised"_tr), date(u"completedAt", "Completed"_tr),
       date(u"deliveredAt", "Delivered"_tr)},
      {u"customerName"_s, u"device"_s, u"issue"_s, u"status"_s, u"estimatedCost"_s, u"finalCost"_s, u"receivedDate"_s}};
  catalog[static_cast<size_t>(ReportSource::purchaseReturns)] = {
      {text(u"phone", "phoneColumn"_tr), date(u"returnedAt", "returnDate"_tr), text(u"supplier", "Supplier"_tr),
       text(u"supplierPhone", "Phone"_tr), money(u"buyPrice", "buyPrice"_tr, true),
       boolean(u"wasOnCredit", "Bought on credit"_tr), money(u"amountPaid", "Paid"_tr),
       option(u"settlement", "settlementColumn"_tr, settlements), money(u"settlementAmount", "settlementAmount"_tr),
       text(u"reason", "returnReasonColumn"_tr)},
      {u"phone"_s, u"returnedAt"_s, u"supplier"_s, u"buyPrice"_s, u"settlement"_s, u"settlementAmount"_s}};
  catalog[static_cast<size_t>(ReportSource::warranties)] = {
      {text(u"item", "Item"_tr), text(u"imei", "imeiLabel"_tr), text(u"customer", "Customer"_tr),
       text(u"customerPhone", "Phone"_tr), date(u"soldAt", "Sold on"_tr), number(u"days", "Warranty (days)"_tr),
       date(u"expiresAt", "Ends on"_tr), number(u"daysLeft", "Days left"_tr),
       option(u"state", "Status"_tr, {u"active"_s, u"expiring"_s, u"expired"_s})},
      {u"item"_s, u"customer"_s, u"soldAt"_s, u"expiresAt"_s, u"daysLeft"_s, u"state"_s}};
  catalog[static_cast<size_t>(ReportSource::dayCloses)] = {
      {date(u"date", "date"_tr), money(u"openingCash", "Opening cash"_tr), money(u"cashIn", "Cash in"_tr),
       money(u"cashOut", "Cash out"_tr), money(u"expectedCash", "Expected"_tr), money(u"countedCash", "Counted"_tr),
       money(u"difference", "Difference"_tr), text(u"closedBy", "Closed by"_tr), text(u"note", "Note"_tr),
       text(u"branch", "Branch"_tr)},
      {u"date"_s, u"openingCash"_s, u"cashIn"_s, u"cashOut"_s, u"expectedCash"_s, u"countedCash"_s, u"difference"_s}};
  // With no money or number field, a report on this source has no column to total.
  catalog[static_cast<size_t>(ReportSource::activity)] = {
      {date(u"at", "When"_tr), text(u"user", "Who"_tr), text(u"action", "Action"_tr), text(u"summary", "Details"_tr),
       text(u"branch", "Branch"_tr)},
      {u"at"_s, u"user"_s, u"action"_s, u"summary"_s}};
  return catalog;
}

// Precondition: `source` converts to an index below `reportSourceCount`, as the array access does
// no range check. A source that `makeCatalog` does not fill would come back with empty lists, not
// as an error.
const SourceFields& fieldsOf(ReportSource source) {
  // A function-local static is initialised once, even when several threads arrive here first
  // together; later calls only read it.
  static const std::array<SourceFields, reportSourceCount> catalog = makeCatalog();
  return catalog[static_cast<size_t>(source)];
}

}  // namespace

std::vector<const ReportField*> ReportFieldCatalog::fieldsFor(ReportSource source, bool seeCost) {
  std::vector<const ReportField*> fields;
  // The loop variable must stay a reference: its address is handed out, and the address of a copy
  // would dangle after each pass.
  for (const ReportField& field : fieldsOf(source).fields) {
    // Skipping a field closes the gap, so a position in this result is not a position in a row.
    // For phones without costs, `sellPrice` is at 7 here but its value is at 8; use `indexOf` for
    // rows.
    if (seeCost || !field.cost) fields.push_back(&field);
  }
  return fields;
}

const ReportField* ReportFieldCatalog::field(ReportSource source, const QString& key, bool seeCost) {
  for (const ReportField& field : fieldsOf(source).fields) {
    // The search ends at the first match, so a hidden cost field gives null just as an unknown key
    // does, and callers cannot tell the two apart.
    if (field.key == key) return seeCost || !field.cost ? &field : nullptr;
  }
  return nullptr;
}

QStringList ReportFieldCatalog::defaultColumns(ReportSource source, bool seeCost) {
  QStringList columns;
  for (const QString& key : fieldsOf(source).defaults) {
    // Going through `field` applies the same cost rule as any other lookup and keeps the order of
    // the defaults. Stock without costs loses `costPrice` and `stockValue`, leaving five of seven
    // columns.
    if (field(source, key, seeCost)) columns << key;
  }
  return columns;
}

std::vector<ReportFilterOp> ReportFieldCatalog::opsFor(ReportFieldType type) {
  using Op = ReportFilterOp;
  // There is no default branch, so a compiler with switch warnings on can point out a new field
  // type that has no conditions yet. The first entry of each list is the preselected one, so
  // reordering a list changes what users start with.
  switch (type) {
    case T::text:
      return {Op::contains, Op::equals, Op::notEquals, Op::isEmpty, Op::isNotEmpty};
    case T::option:
      return {Op::equals, Op::notEquals};
    case T::number:
    case T::money:
      return {Op::greaterOrEqual, Op::lessOrEqual, Op::between, Op::equals};
    case T::date:
      return {Op::between, Op::greaterOrEqual, Op::lessOrEqual};
    case T::boolean:
      return {Op::equals};
  }
  // Reached only by a value outside the cases above; the caller then gets no conditions.
  return {};
}

// Takes no `seeCost` on purpose of the layout: rows keep a slot for cost fields whoever is
// looking. In phones, `buyPrice` is 6 and `sellPrice` is 8 for every user.
int ReportFieldCatalog::indexOf(ReportSource source, const QString& key) {
  const std::vector<ReportField>& fields = fieldsOf(source).fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].key == key) return static_cast<int>(i);
  }
  // Callers must test for -1 before using the result as an index into a row.
  return -1;
}

int ReportFieldCatalog::fieldCount(ReportSource source) {
  return static_cast<int>(fieldsOf(source).fields.size());
}

}  // namespace kelvaro
