#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <ranges>
#include <utility>
#include <vector>

#include "core/branches/branches.h"
#include "core/result.h"
#include "core/services/dovra_service.h"
#include "modules/products/stock_level.h"

namespace kelvaro {

class SyncTrigger;
class UserPrompts;

/// What a movement carries beyond its product, kind and quantity. Absent members are left out of the record, but
/// for those that name their default.
struct MovementDetails {
  OptionalText billId;
  /// Absent: the current branch (`Branches::stamp`); empty: the main branch, stored as none.
  OptionalText branchId;
  std::optional<Rupees> creditAmount;
  /// Absent: now.
  std::optional<DateTime> date;
  std::optional<Rupees> lineTotal;
  OptionalText note;
  OptionalText partyName;
  OptionalText partyPhone;
  OptionalText paymentMethod;
  /// Absent: the product's cost price at the moment of the movement.
  std::optional<Rupees> unitCost;
  Rupees unitPrice = 0;
};

/// A customer bringing back accessories bought on one invoice.
struct BillReturn {
  QString invoiceId;
  /// How the refund is paid: a payment token.
  QString refundMethod;
  /// Absent: "Returned from " and the invoice's number.
  OptionalText note;
  /// Units coming back by product id, in the order given. Entries of 0 units are passed over; a product given twice
  /// counts with the sum of its units.
  std::vector<std::pair<QString, qint64>> quantities;
  Rupees refund = 0;
  bool putBackOnShelf = true;
};

/// A customer bringing back accessories without naming a bill.
struct CustomerReturn {
  QString productId;
  OptionalText customerName;
  OptionalText customerPhone;
  QString refundMethod;
  OptionalText note;
  qint64 units = 0;
  Rupees refund = 0;
  bool putBackOnShelf = true;
};

/// Stock going back to the supplier, for cash back, for credit against what the shop owes, or both.
struct SupplierReturn {
  QString productId;
  /// Taken off what the shop owes the supplier.
  Rupees credit = 0;
  /// The payment token the cash comes back in.
  QString method;
  OptionalText note;
  qint64 units = 0;
  Rupees cashBack = 0;
  OptionalText supplierName;
  OptionalText supplierPhone;
};

/// One line of a list to send to another branch: a quantity of a product, or one phone.
struct TransferLine {
  QString productId;  ///< Empty for a phone.
  QString phoneId;    ///< Empty for a product.
  qint64 quantity = 1;

  bool isPhone() const { return !phoneId.isEmpty(); }
};

/// The accessories' stock: every movement of a product's stock is written here, and stock is only ever what the
/// live movements add up to. Also the returns of accessories and the transfers between branches, which are
/// movements too.
///
/// An operation that the user starts checks the permission (showing "No access" when refused), then everything
/// else, and only then writes, in one commit: a refusal, returned with its message, leaves every box as it was. A
/// failing disk throws, with the commit taken back. Movements request no sync and write no audit event; the server
/// hears of them at the next sync. One book per store: its stock levels are worked out once for each change.
class StockBook {
public:
  StockBook(DovraService& store, UserPrompts& prompts, SyncTrigger& sync);
  StockBook(const StockBook&) = delete;
  StockBook& operator=(const StockBook&) = delete;

  DovraService& store() const { return store_; }

  // Movements and levels.

  /// Writes one movement of `product` and returns it. "sale" and "return_out" are stored as a negative quantity,
  /// "adjust" with the sign given, every other kind as a positive one. Checks nothing: that is for the callers.
  StockMovement move(const Product& product, const QString& kind, qint64 quantity, MovementDetails details = {});

  /// A fresh id of a movement ("sm"), transfer ("xfer"), return ("ret") or product ("pr"): the prefix, ":", the time
  /// in microseconds and ":", and a counter of the process, so ids made in one microsecond still differ.
  static QString newId(QStringView prefix);

  /// Every movement of the current branch, deleted ones included, in key order; all of them while no branch is
  /// current. Filtered lazily: valid until the next change of the box.
  auto scoped() {
    return Branches::inCurrent(store_, movements().values(),
                               [](const StockMovement& movement) { return movement.branchId; });
  }

  /// On hand in the current branch: what the product's live movements there add up to.
  qint64 stockOf(const QString& productId);
  /// Units sold in the current branch less units taken back there.
  qint64 netSold(const QString& productId);

  /// The sum of the live movements of the product among `movements`.
  template <std::ranges::input_range Movements>
  static qint64 stockOf(const QString& productId, Movements&& movements) {
    qint64 sum = 0;
    for (const StockMovement& movement : movements) {
      if (!movement.isDeleted && movement.productId == productId) sum += movement.quantity;
    }
    return sum;
  }

  /// The first product of the shop, in key order, that is not deleted and whose barcode is the scanned code, both
  /// trimmed and in any letter case; null for a blank code.
  std::shared_ptr<const Product> byBarcode(const QString& shopId, QStringView code);

  /// The level of each product of the shop that is not deleted, in the current branch, by name. Worked out again
  /// only after a change of the products, the movements or the current branch; valid until then.
  const std::vector<StockLevel>& levels(const QString& shopId);
  /// The level of one product among `levels(shopId)`, or null.
  const StockLevel* levelOf(const QString& shopId, const QString& productId);
  /// The levels of the given products over the given movements, by name.
  template <std::ranges::input_range Movements>
  static std::vector<StockLevel> levels(const std::vector<std::shared_ptr<const Product>>& products,
                                        Movements&& movements) {
    return stockLevelsOf(products, std::forward<Movements>(movements));
  }

  /// The movements of a bill, a transfer or a return, deleted ones included, in key order; none for an empty id.
  std::vector<std::shared_ptr<const StockMovement>> movementsOfBill(const QString& billId);

  // Returns of accessories. None checks the date lock; each movement is dated now in the current branch.

  /// Books the units back at the bill's price and cost, at most what is left on the bill (as the invoice book
  /// counts it), and spreads the refund over the lines by their value, so that the money handed back is exactly the
  /// refund. Needs "sales.reverse".
  Result<> returnFromBill(const BillReturn& request);
  /// Needs "sales.reverse"; at most what the current branch sold net can come back.
  Result<> returnFromCustomer(const CustomerReturn& request);
  /// Needs "khata.delete"; at most what the current branch holds can go back. Credit needs a named supplier.
  Result<> returnToSupplier(const SupplierReturn& request);

  // Transfers between branches. Each needs "khata.edit" and, to send, a current branch other than the destination.

  /// Sends units of a product from the current branch; they arrive when the transfer is received.
  Result<> send(const QString& productId, qint64 units, const QString& toBranch, const OptionalText& note = {});
  /// Puts a phone in stock in the current branch on the road to another branch.
  Result<> sendPhone(const QString& phoneId, const QString& toBranch, const OptionalText& note = {});
  /// Sends every line, with the same note, or none of them: each line is checked before anything is written.
  Result<> sendLines(const std::vector<TransferLine>& lines, const QString& toBranch, const OptionalText& note = {});
  /// Books a transfer still on the road into its destination.
  Result<> receive(const QString& transferId);
  /// Takes a transfer still on the road back into the branch that sent it.
  Result<> cancelTransfer(const QString& transferId);
  /// Sends and at once receives: the goods leave the current branch and arrive at the other.
  Result<> transfer(const QString& productId, qint64 units, const QString& toBranch);

  /// The transfers that are not deleted, of the shop (all shops for an empty id) and, when a branch is given, sent
  /// from it or to it; the latest sent first.
  std::vector<std::shared_ptr<const StockTransfer>> transfersFor(const OptionalText& branchId, const QString& shopId);
  /// "TRF-" and one more than the highest number of the shop's transfers, deleted and cancelled ones counted, of at
  /// least four digits; every transfer's when the shop id is empty.
  QString nextTransferNumber(const QString& shopId);

private:
  Box<StockMovement>& movements() const { return store_.box(boxes::stockMovements); }
  Box<Product>& products() const { return store_.box(boxes::products); }
  Box<StockTransfer>& transfers() const { return store_.box(boxes::stockTransfers); }
  /// Keeps `move`'s quantity of the product, whatever its branch; deleted movements included.
  const BoxIndex& byProduct();
  const BoxIndex& byBill();

  /// Sums `figure` of the product's live movements in the current branch.
  template <class Figure>
  qint64 sumHere(const QString& productId, Figure figure);

  Result<QString> sendChecked(const QString& productId, qint64 units, const QString& toBranch,
                              const OptionalText& note);
  Result<> sendPhoneChecked(const QString& phoneId, const QString& toBranch, const OptionalText& note);
  Result<> receiveChecked(const QString& transferId);
  /// Books a transfer still on the road into its `branch` (with `note` on the movement) and closes it with `close`,
  /// in one commit; refused with `closedMessage`, nothing written, when it is no longer on the road or its product
  /// is gone.
  Result<> closeTransfer(const QString& transferId, const QString& closedMessage, QString StockTransfer::* branch,
                         const QString& note, const std::function<void(StockTransfer&)>& close);
  /// The current branch, refused when there is none or it is `toBranch`.
  Result<QString> sendingBranch(const QString& toBranch);

  DovraService& store_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;

  struct Levels {
    QString shopId;
    OptionalText branch;
    quint64 productsRevision = 0;
    quint64 movementsRevision = 0;
    bool built = false;
    std::vector<StockLevel> levels;
    QHash<QString, qsizetype> positions;
  };
  Levels levels_;
};

}  // namespace kelvaro
