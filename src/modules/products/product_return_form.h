#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "data/models/invoice.h"
#include "data/models/product.h"
#include "data/records.h"

namespace kelvaro {

class InvoiceBook;
class StockBook;
class UserPrompts;

/// A bill that units of a product can still come back from.
struct ReturnBill {
  Shared<Invoice> invoice;
  /// Sold on the bill less what already came back to it; above 0.
  qint64 left = 0;
};

/// What the return dialog of one accessory does, without its widgets: goods a customer brings back, from a bill or
/// not, or goods the shop sends back to its supplier. It fills the amount from the quantity until the user types
/// one, and hands the return to the stock book, which checks it and writes it or says why not.
///
/// Without the right to see buy prices the supplier return fills in no credit (that would show the cost) and asks
/// for the credit or the cash when both are left empty.
class ProductReturnForm {
public:
  /// `invoices` gives the bills of a customer return; it must outlive the form.
  ProductReturnForm(StockBook& stock, const InvoiceBook& invoices, UserPrompts& prompts, const Product& product,
                    bool toSupplier);

  bool toSupplier() const { return toSupplier_; }
  const Product& product() const { return product_; }
  /// "Send back to supplier" or "Customer return".
  QString title() const;
  /// "@v1 in stock" to the supplier, "@v1 sold so far" from a customer, in the branch shown.
  QString countLine() const;
  /// The live bills of the branch shown, newest first, that this product can come back from; none to the supplier.
  const std::vector<ReturnBill>& bills() const { return bills_; }
  /// The number, the customer ("Walk-in customer" without a name) and the units left, joined by " · ".
  static QString billLabel(const ReturnBill& bill);

  const QString& quantityText() const { return quantity_; }
  /// From a customer: the refund; to the supplier: the cash handed back.
  const QString& firstAmount() const { return first_; }
  /// To the supplier: the credit against what the shop owes.
  const QString& secondAmount() const { return second_; }
  const QString& partyName() const { return partyName_; }
  const QString& partyPhone() const { return partyPhone_; }
  const QString& refundAccount() const { return account_; }
  bool putsBack() const { return putBack_; }
  std::optional<size_t> chosenBill() const { return bill_; }
  const std::optional<QString>& error() const { return error_; }

  /// To the supplier: "Value of this return: @v1", the credit and the cash together.
  QString valueLine() const;
  /// The account is asked for from a customer always, to the supplier only while cash comes back.
  bool asksAccount() const;

  /// Fills the amount again from quantity × price unless the user typed one.
  void setQuantityText(QString text);
  /// Typed by the user: neither amount is filled in again.
  void typeFirstAmount(QString text);
  void typeSecondAmount(QString text);
  void setPartyName(QString name) { partyName_ = std::move(name); }
  void setPartyPhone(QString phone) { partyPhone_ = std::move(phone); }
  void setNote(QString note) { note_ = std::move(note); }
  void setRefundAccount(QString token) { account_ = std::move(token); }
  void setPutBack(bool on) { putBack_ = on; }
  /// Takes the bill's customer name and phone; none ("Not from a bill") leaves the party as it is.
  void chooseBill(std::optional<size_t> index);

  /// Records the return and shows its toast; false keeps the dialog open with `error` set.
  bool save();

private:
  void fillAmount();

  StockBook& stock_;
  UserPrompts& prompts_;
  Product product_;
  bool toSupplier_;
  bool seeCost_;
  std::vector<ReturnBill> bills_;
  QString quantity_ = u"1"_s;
  QString first_;
  QString second_;
  QString partyName_;
  QString partyPhone_;
  QString note_;
  QString account_ = u"cash"_s;
  bool putBack_ = true;
  std::optional<size_t> bill_;
  bool amountTyped_ = false;
  std::optional<QString> error_;
};

}  // namespace kelvaro
