/*
 * Handles the return of several products from one bill. The constructor makes a line for each
 * product with units left to return, at the price the bill gives it. Quantities typed into the
 * lines give the value of the goods, and the suggested refund is what remains of it after the
 * customer's debt. That suggestion follows the quantities until the user types a refund. save()
 * sends the lines as one request to the stock book and keeps its refusal in error_.
 */
#include "modules/products/return_items_form.h"

#include <cmath>

#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "l10n/app_trans.h"
#include "modules/products/stock_book.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// A field's whole number; 0 when it holds none.
qint64 wholeNumberIn(const QString& text) {
  bool isNumber = false;
  const qint64 number = text.trimmed().toLongLong(&isNumber, 10);
  return isNumber ? number : 0;
}

qint64 countIn(const QuantityMap& map, const QString& productId) {
  const auto found = map.find(productId);
  return found == map.end() ? 0 : found->second;
}

}  // namespace

// A negative debt is raised to 0; otherwise suggestedRefund() would offer more than the goods are
// worth.
ReturnItemsForm::ReturnItemsForm(StockBook& stock, const DovraService& dovra, const InvoiceBook& invoices,
                                 UserPrompts& prompts, Invoice invoice, Rupees owed)
    : stock_(stock), prompts_(prompts), invoice_(std::move(invoice)), owed_(std::max<Rupees>(owed, 0)) {
  const QuantityMap sold = InvoiceBook::soldAccessories(invoice_, invoices.returns());
  const QuantityMap returned = InvoiceBook::returnedAccessories(invoice_, invoices.returns());
  const BillPrices prices = InvoiceBook::accessoryUnitPrices(invoice_, invoices.returns());
  auto& products = dovra.box(boxes::products);
  for (const auto& [productId, units] : sold) {
    const qint64 left = units - countIn(returned, productId);
    // Lines with nothing left are dropped, so a line's index is its place in lines_ and not in the
    // bill.
    if (left < 1) continue;
    const auto product = products.get(productId);
    const auto price = prices.find(productId);
    // A product no longer in the box still gets a line, under a general name, so its units can be
    // returned. Without a price on the bill it counts as 0 in the value.
    lines_.push_back({.productId = productId,
                      .name = product ? product->name : QString("Accessory"_tr),
                      .left = left,
                      .unitPrice = price == prices.end() ? 0.0 : price->second.unitPrice()});
  }
}

// A cancelled bill or one without a stock bill id can't take items back. Otherwise one product
// with fewer units returned than sold is enough.
bool ReturnItemsForm::canReturnItems(const Invoice& invoice, const SalesReturns& returns) {
  if (invoice.isCancelled || !invoice.stockBillId || invoice.stockBillId->isEmpty()) return false;
  const QuantityMap sold = InvoiceBook::soldAccessories(invoice, returns);
  const QuantityMap returned = InvoiceBook::returnedAccessories(invoice, returns);
  return std::ranges::any_of(sold, [&](const auto& line) { return countIn(returned, line.first) < line.second; });
}

QString ReturnItemsForm::heading() const {
  const QString customer = invoice_.customerName.value_or(QString()).trimmed();
  return invoice_.number + u" · "_s + (customer.isEmpty() ? QString("Walk-in customer"_tr) : customer);
}

// Rounds once, after adding up: two lines of one unit at 33.4 make 66.8 and so 67, where rounding
// each line first would give 66.
Rupees ReturnItemsForm::goodsValue() const {
  long double value = 0;
  for (const ReturnItemLine& line : lines_) {
    value += static_cast<long double>(wholeNumberIn(line.quantity)) * static_cast<long double>(line.unitPrice);
  }
  return Rupees(std::llroundl(value));
}

// The goods pay off the debt first: goods of 1000 against 300 owed suggest 700, against 1500 owed
// they suggest 0. Taking the smaller of the two keeps the refund from going negative.
Rupees ReturnItemsForm::suggestedRefund() const {
  const Rupees goods = goodsValue();
  return goods - std::min(goods, owed_);
}

bool ReturnItemsForm::asksAccount() const {
  bool isNumber = false;
  const qint64 refund = refund_.trimmed().toLongLong(&isNumber, 10);
  return isNumber && refund > 0;
}

void ReturnItemsForm::setQuantity(size_t line, QString text) {
  // at() throws std::out_of_range for a line that doesn't exist.
  lines_.at(line).quantity = std::move(text);
  if (refundTyped_) return;
  // An empty refund means no goods of value are chosen yet; "0" means the debt takes up their
  // whole value.
  refund_ = goodsValue() < 1 ? QString() : QString::number(suggestedRefund());
}

void ReturnItemsForm::typeRefund(QString text) {
  refund_ = std::move(text);
  // Set even when the text is emptied, so a cleared refund stays cleared.
  refundTyped_ = true;
}

bool ReturnItemsForm::save() {
  saving_ = true;
  error_.reset();
  BillReturn request{.invoiceId = invoice_.clientId,
                     .refundMethod = account_,
                     .refund = wholeNumberIn(refund_),
                     .putBackOnShelf = putBack_};
  if (const QString note = note_.trimmed(); !note.isEmpty()) request.note = note;
  // Lines left without a quantity are sent too, with 0 units.
  for (const ReturnItemLine& line : lines_)
    request.quantities.emplace_back(line.productId, wholeNumberIn(line.quantity));
  const Result<> done = stock_.returnFromBill(request);
  saving_ = false;
  if (!done) {
    error_ = done.error().message;
    return false;
  }
  prompts_.success("Return recorded"_tr, invoice_.number);
  return true;
}

}  // namespace kelvaro
