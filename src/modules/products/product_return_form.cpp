/*
 * Runs a return of one product in either direction. Construction collects the bills it can come
 * back from, or the supplier's name, and fills in the amount for one unit. Changing the quantity
 * refills that amount until the user types one. save() reads the texts as numbers and takes one of
 * three routes through the stock book: to the supplier, from a chosen bill, or from a customer
 * without a bill. A refusal ends up in error_ and leaves the fields as they were.
 */
#include "modules/products/product_return_form.h"

#include "core/access/access.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "l10n/app_trans.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro {
namespace {

/// A field's whole number; 0 when it holds none.
qint64 wholeNumberIn(const QString& text) {
  // The text must be a number as a whole: "12.5" gives 0, not 12.
  bool isNumber = false;
  const qint64 number = text.trimmed().toLongLong(&isNumber, 10);
  return isNumber ? number : 0;
}

// Blank input is handed on as none, so that no return stores a name or note made of spaces.
OptionalText given(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? OptionalText() : OptionalText(trimmed);
}

// Works out per bill what is still with the customer: 5 sold and 2 already back leave 3. Bills
// that never held the product, or whose units have all come back, are left out.
std::vector<ReturnBill> billsOf(const InvoiceBook& invoices, const Product& product) {
  std::vector<ReturnBill> bills;
  for (const Shared<Invoice>& invoice : invoices.live(product.shopId)) {
    const auto sold = InvoiceBook::soldAccessories(*invoice, invoices.returns());
    const auto soldHere = sold.find(product.clientId);
    if (soldHere == sold.end()) continue;
    const auto back = InvoiceBook::returnedAccessories(*invoice, invoices.returns());
    const auto backHere = back.find(product.clientId);
    const qint64 left = soldHere->second - (backHere == back.end() ? 0 : backHere->second);
    if (left > 0) bills.push_back({.invoice = invoice, .left = left});
  }
  return bills;
}

}  // namespace

// The product is copied and the bills are collected once, so prices and units left are those at
// the time the form was made.
ProductReturnForm::ProductReturnForm(StockBook& stock, const InvoiceBook& invoices, UserPrompts& prompts,
                                     const Product& product, bool toSupplier)
    : stock_(stock), prompts_(prompts), product_(product), toSupplier_(toSupplier), seeCost_(Access::canSeeCost()) {
  if (toSupplier_) {
    partyName_ = product_.supplierName.value_or(QString());
  } else {
    bills_ = billsOf(invoices, product_);
  }
  // Must come last: it reads the direction, the cost right and the starting quantity of "1".
  fillAmount();
}

QString ProductReturnForm::title() const {
  return toSupplier_ ? "Send back to supplier"_tr : "Customer return"_tr;
}

QString ProductReturnForm::countLine() const {
  if (toSupplier_) return "@v1 in stock"_tr.trParams({{"v1", stock_.stockOf(product_.clientId)}});
  return "@v1 sold so far"_tr.trParams({{"v1", stock_.netSold(product_.clientId)}});
}

QString ProductReturnForm::billLabel(const ReturnBill& bill) {
  const QString customer = bill.invoice->customerName.value_or(QString()).trimmed();
  return bill.invoice->number + u" · "_s + (customer.isEmpty() ? QString("Walk-in customer"_tr) : customer) + u" · "_s +
         QString::number(bill.left);
}

QString ProductReturnForm::valueLine() const {
  return "Value of this return: @v1"_tr.trParams(
      {{"v1", PkrFormatter::format(wholeNumberIn(first_) + wholeNumberIn(second_))}});
}

bool ProductReturnForm::asksAccount() const {
  return !toSupplier_ || wholeNumberIn(first_) > 0;
}

void ProductReturnForm::setQuantityText(QString text) {
  quantity_ = std::move(text);
  fillAmount();
}

// One flag serves both amounts, and emptying a field counts as typing too, so a cleared amount
// isn't filled in again.
void ProductReturnForm::typeFirstAmount(QString text) {
  first_ = std::move(text);
  amountTyped_ = true;
}

void ProductReturnForm::typeSecondAmount(QString text) {
  second_ = std::move(text);
  amountTyped_ = true;
}

void ProductReturnForm::fillAmount() {
  if (amountTyped_) return;
  // The supplier's credit is filled at cost, which only those who may see costs are shown.
  if (toSupplier_ && !seeCost_) return;
  // Goods go back to a supplier at what they cost, and come back from a customer at the current
  // retail price, also when a bill is chosen.
  const Rupees price = toSupplier_ ? product_.costPrice : product_.retailPrice;
  const qint64 units = wholeNumberIn(quantity_);
  // The filled field differs by direction: the credit to the supplier is the second amount, the
  // refund to a customer the first.
  QString& field = toSupplier_ ? second_ : first_;
  // 3 units at 250 fill in 750. Without units or a price the field is emptied and doesn't read
  // "0".
  field = units < 1 || price < 1 ? QString() : QString::number(shareOf(units, price, 1));
}

// An index past the end counts as no bill. Choosing a bill replaces a name and phone already
// typed, with empty texts if the bill has none; quantity and amount stay.
void ProductReturnForm::chooseBill(std::optional<size_t> index) {
  if (index && *index >= bills_.size()) index.reset();
  bill_ = index;
  if (!bill_) return;
  const Invoice& invoice = *bills_[*bill_].invoice;
  partyName_ = invoice.customerName.value_or(QString());
  partyPhone_ = invoice.customerPhone.value_or(QString());
}

bool ProductReturnForm::save() {
  error_.reset();
  const qint64 units = wholeNumberIn(quantity_);
  // The first amount is the cash handed back by a supplier, but the refund paid out to a customer.
  const Rupees first = wholeNumberIn(first_);
  Result<> done;
  if (toSupplier_) {
    // Looks at the texts and not the numbers: fillAmount() left the credit empty for this user,
    // and reading that as 0 would record a credit nobody entered. A typed "0" is a decision and
    // passes.
    if (!seeCost_ && first_.trimmed().isEmpty() && second_.trimmed().isEmpty()) {
      error_ = "Enter the credit or the cash handed back"_tr;
      return false;
    }
    done = stock_.returnToSupplier({.productId = product_.clientId,
                                    .credit = wholeNumberIn(second_),
                                    .method = account_,
                                    .note = given(note_),
                                    .units = units,
                                    .cashBack = first,
                                    .supplierName = given(partyName_),
                                    .supplierPhone = given(partyPhone_)});
  } else if (bill_) {
    // The party's name and phone are not sent on this route; the invoice id identifies the sale.
    done = stock_.returnFromBill({.invoiceId = bills_[*bill_].invoice->clientId,
                                  .refundMethod = account_,
                                  .note = given(note_),
                                  .quantities = {{product_.clientId, units}},
                                  .refund = first,
                                  .putBackOnShelf = putBack_});
  } else {
    done = stock_.returnFromCustomer({.productId = product_.clientId,
                                      .customerName = given(partyName_),
                                      .customerPhone = given(partyPhone_),
                                      .refundMethod = account_,
                                      .note = given(note_),
                                      .units = units,
                                      .refund = first,
                                      .putBackOnShelf = putBack_});
  }
  if (!done) {
    error_ = done.error().message;
    return false;
  }
  prompts_.success(toSupplier_ ? "Sent back"_tr : "Return recorded"_tr,
                   QString::number(units) + u" × "_s + product_.name);
  return true;
}

}  // namespace kelvaro
