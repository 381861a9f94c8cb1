/*
 * Keeps the dialog's fields as typed text and reads them as numbers only to work out a bill or to
 * save. A change of quantity, cost or credit runs through one routine that refills the unpaid
 * amount until the user types their own. Saving checks the right to edit, the product and the
 * quantity, then parts into a count, which writes a difference, and a receipt, which writes a
 * purchase and may set a new cost price.
 */
#include "modules/products/stock_dialog.h"

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "l10n/app_trans.h"
#include "modules/products/stock_book.h"

namespace kelvaro {
namespace {

/// A field's whole number, or none when it holds none.
std::optional<qint64> wholeNumberIn(const QString& text) {
  // The flag tells a failed read from a typed 0, since toLongLong returns 0 for both; blank text,
  // "2.5" and numbers beyond 64 bits all fail.
  bool isNumber = false;
  const qint64 number = text.trimmed().toLongLong(&isNumber, 10);
  return isNumber ? std::optional(number) : std::nullopt;
}

qint64 wholeNumberOr0(const QString& text) {
  return wholeNumberIn(text).value_or(0);
}

}  // namespace

StockDialog::StockDialog(StockBook& stock, UserPrompts& prompts, QString productId, Mode mode)
    : stock_(stock), prompts_(prompts), productId_(std::move(productId)), mode_(mode) {
  // The stored cost is shown only to those who may see buy prices; the others type the cost of what arrived.
  if (const auto product = stock_.store().box(boxes::products).get(productId_); product && Access::canSeeCost()) {
    cost_ = QString::number(product->costPrice);
  }
}

QString StockDialog::title() const {
  const auto product = stock_.store().box(boxes::products).get(productId_);
  const QString name = product ? product->name : QString();
  return (mode_ == Mode::receive ? "Receive @v1"_tr : "Adjust @v1"_tr).trParams({{"v1", name}});
}

QString StockDialog::systemShowsLine() {
  return "System shows @n in stock. Enter what you actually counted."_tr.trParams({{"n", currentStock()}});
}

qint64 StockDialog::currentStock() {
  return stock_.stockOf(productId_);
}

void StockDialog::setQuantityText(QString text) {
  quantity_ = std::move(text);
  autoCredit();
}

void StockDialog::setCostText(QString text) {
  cost_ = std::move(text);
  autoCredit();
}

// Unticking forgets a typed amount too, so ticking again starts from the full bill.
void StockDialog::setCredit(bool credit) {
  credit_ = credit;
  if (!credit_) {
    unpaid_.clear();
    unpaidTyped_ = false;
  }
  autoCredit();
}

void StockDialog::setUnpaidText(QString text) {
  unpaid_ = std::move(text);
  unpaidTyped_ = true;
}

// 12 units at 250 fill in 3000; a bill below 1, as while either field is blank, empties the text.
void StockDialog::autoCredit() {
  if (!credit_ || unpaidTyped_) return;
  const Rupees bill = shareOf(wholeNumberOr0(quantity_), wholeNumberOr0(cost_), 1);
  unpaid_ = bill < 1 ? QString() : QString::number(bill);
}

bool StockDialog::save() {
  // Receiving pays money and sets the cost price, and a count changes the stock: both need the right to edit.
  if (Access::deny(permission::khataEdit, prompts_)) return false;
  const auto product = stock_.store().box(boxes::products).get(productId_);
  if (!product) {
    error_ = "The item no longer exists."_tr;
    return false;
  }
  const std::optional<qint64> quantity = wholeNumberIn(quantity_);
  const bool receiving = mode_ == Mode::receive;
  if (!quantity || *quantity < 0 || (receiving && *quantity == 0)) {
    error_ = receiving ? "Enter how many arrived"_tr : "Enter the counted quantity"_tr;
    return false;
  }

  // Movements add up to the stock, so a count is written as a difference: 12 counted against 15 on
  // hand moves -3.
  if (!receiving) {
    const qint64 onHand = currentStock();
    if (*quantity != onHand) {
      stock_.move(*product, movement_kind::adjust, *quantity - onHand,
                  {.note = "Counted @v1, system had @v2"_tr.trParams({{"v1", *quantity}, {"v2", onHand}})});
    }
    return true;
  }

  // Users who may not see buy prices had no cost filled in, so a blank is refused here instead of
  // passing as 0. For the others a blank means 0, which leaves the cost price as it was.
  if (cost_.trimmed().isEmpty() && !Access::canSeeCost()) {
    error_ = "Enter the cost per unit"_tr;
    return false;
  }
  const Rupees cost = wholeNumberOr0(cost_);
  const Rupees unpaid = credit_ ? wholeNumberOr0(unpaid_) : 0;
  // The limit is worked out as in autoCredit, so a bill left wholly unpaid passes: for 10 units at
  // 50, 500 is accepted and 501 refused.
  if (unpaid > shareOf(*quantity, cost, 1)) {
    error_ = "Unpaid amount is more than the bill"_tr;
    return false;
  }
  stock_.store().dovra().commit([&] {
    stock_.move(*product, movement_kind::purchase, *quantity,
                {.creditAmount = unpaid >= 1 ? std::optional(unpaid) : std::nullopt,
                 .partyName = trimmedOrNone(supplierName_),
                 .partyPhone = trimmedOrNone(supplierPhone_),
                 .paymentMethod = paymentToken_,
                 .unitCost = cost,
                 .unitPrice = cost});
    if (cost > 0 && cost != product->costPrice) {
      // The purchase sets the cost price; when the product was last changed stays as it was.
      stock_.store().box(boxes::products).update(productId_, [cost](Product& changed) { changed.costPrice = cost; });
    }
  });
  return true;
}

}  // namespace kelvaro
