#pragma once

#include <QString>
#include <optional>

#include "data/money.h"
#include "platform/text.h"

namespace kelvaro {

class StockBook;
class UserPrompts;

/// What the stock dialog of one accessory does, without its widgets: receiving goods from a supplier (a "purchase"
/// movement, which the cash book pays less what is left unpaid, and which sets the product's cost price) or
/// counting the shelf (an "adjust" movement of the difference from the current branch's stock).
class StockDialog {
public:
  enum class Mode { receive, adjust };

  /// Over the product with `productId`; the cost starts at its cost price.
  StockDialog(StockBook& stock, UserPrompts& prompts, QString productId, Mode mode);

  Mode mode() const { return mode_; }
  /// "Receive @v1" or "Adjust @v1" with the product's name.
  QString title() const;
  /// Adjust mode: "System shows @n in stock. Enter what you actually counted."
  QString systemShowsLine();
  /// On hand in the current branch, read afresh.
  qint64 currentStock();

  const QString& quantityText() const { return quantity_; }
  const QString& costText() const { return cost_; }
  const QString& unpaidText() const { return unpaid_; }
  bool isCredit() const { return credit_; }
  const QString& paymentToken() const { return paymentToken_; }
  /// The message shown in red, if any.
  const std::optional<QString>& error() const { return error_; }

  /// Each of these refills the unpaid amount from quantity × cost while credit is ticked and the user has not typed
  /// an amount of their own.
  void setQuantityText(QString text);
  void setCostText(QString text);
  void setCredit(bool credit);
  /// Typed by the user: the amount is no longer filled in.
  void setUnpaidText(QString text);
  void setSupplierName(QString name) { supplierName_ = std::move(name); }
  void setSupplierPhone(QString phone) { supplierPhone_ = std::move(phone); }
  void setPaymentToken(QString token) { paymentToken_ = std::move(token); }

  /// Writes what the dialog says and returns true when it may close; false keeps it open, with `error` set or, when
  /// "khata.edit" is refused, after the "No access" toast. A count equal to the stock writes nothing and closes.
  bool save();

private:
  void autoCredit();

  StockBook& stock_;
  UserPrompts& prompts_;
  QString productId_;
  Mode mode_;
  QString quantity_;
  QString cost_;
  QString supplierName_;
  QString supplierPhone_;
  QString paymentToken_ = u"cash"_s;
  QString unpaid_;
  bool credit_ = false;
  bool unpaidTyped_ = false;
  std::optional<QString> error_;
};

}  // namespace kelvaro
