#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/models/invoice.h"
#include "data/money.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro {

class DovraService;
class StockBook;
class UserPrompts;

/// One accessory of a bill that can still come back, and how many of it the user says did.
struct ReturnItemLine {
  QString productId;
  /// "Accessory" when the product no longer exists.
  QString name;
  qint64 left = 0;
  /// 0 when the bill gives the product no price.
  double unitPrice = 0;
  QString quantity = QStringLiteral("0");
};

/// What the return dialog of one invoice's accessories does, without its widgets: how many of each came back, the
/// value of the goods, the refund it suggests until the user types one, and the return handed to the stock book,
/// which checks and writes it or says why not.
///
/// The figures are read once, when the form is made. The suggestion is the goods' value above what the invoice
/// still owes at that moment, so goods brought back against a debt pay it off first and a bill paid off since the
/// sale gets the whole value back.
class ReturnItemsForm {
public:
  /// `owed` is what the invoice still owes now (0 when nothing); all must outlive the form.
  ReturnItemsForm(StockBook& stock, const DovraService& dovra, const InvoiceBook& invoices, UserPrompts& prompts,
                  Invoice invoice, Rupees owed);

  /// Not cancelled, with a stock bill, and something sold on it came back fewer times than it was sold.
  static bool canReturnItems(const Invoice& invoice, const SalesReturns& returns);

  const Invoice& invoice() const { return invoice_; }
  /// The number and the customer ("Walk-in customer" without one), joined by " · ".
  QString heading() const;
  /// The products sold on the bill with at least one left, in the bill's order.
  const std::vector<ReturnItemLine>& lines() const { return lines_; }

  /// The typed quantities at the bill's prices, to the nearest rupee.
  Rupees goodsValue() const;
  /// The goods' value less what of it the invoice still owes.
  Rupees suggestedRefund() const;
  const QString& refundText() const { return refund_; }
  const QString& account() const { return account_; }
  bool putsBack() const { return putBack_; }
  bool saving() const { return saving_; }
  const std::optional<QString>& error() const { return error_; }
  /// The refund is a whole number above 0, so the account it comes from is asked.
  bool asksAccount() const;
  bool canRecord() const { return !saving_ && goodsValue() >= 1; }

  /// Fills the refund in again unless the user typed one.
  void setQuantity(size_t line, QString text);
  /// Typed by the user: it is never filled in again.
  void typeRefund(QString text);
  void setAccount(QString token) { account_ = std::move(token); }
  void setPutBack(bool on) { putBack_ = on; }
  void setNote(QString note) { note_ = std::move(note); }

  /// Records the return and shows its toast; false leaves `error` set and every field as it was.
  bool save();

private:
  StockBook& stock_;
  UserPrompts& prompts_;
  Invoice invoice_;
  Rupees owed_;
  std::vector<ReturnItemLine> lines_;
  QString refund_;
  QString note_;
  QString account_ = QStringLiteral("cash");
  bool putBack_ = true;
  bool refundTyped_ = false;
  bool saving_ = false;
  std::optional<QString> error_;
};

}  // namespace kelvaro
