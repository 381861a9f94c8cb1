#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/util/list_sort.h"
#include "data/models/phone_record.h"
#include "data/models/sale_reversal.h"
#include "data/records.h"
#include "modules/ledger/payment_history.h"

namespace kelvaro {

class DovraService;
class InvoiceBook;

/// What the sales register is narrowed to. "all" lets every row through a drop-down's filter.
struct SalesFilter {
  static inline const QString all = QStringLiteral("all");

  QString search;
  std::optional<QDate> from;
  std::optional<QDate> to;
  QString payment = all;   ///< "cash", "bank", "wallet" or "qist".
  QString status = all;    ///< "paid", "partial", "unpaid" or "returned".
  QString result = all;    ///< "profit" or "loss".
  QString brand = all;     ///< A brand as stored.
  QString warranty = all;  ///< "with" or "without".
  ListSort sort;

  /// Whether anything but the sort narrows the list.
  bool active() const;
  /// Everything back to "all"; the sort stays.
  void clear();
  /// Whether `day` lies within the bounds; with a bound set, a row without a day fails.
  bool takesDay(const std::optional<DateTime>& when) const;
};

/// A row of the register: a sale, or a sale that was later reversed.
struct SalesRow {
  Shared<PhoneRecord> sale;
  Shared<SaleReversal> reversal;
  /// The reversed phone while it is still on the books.
  Shared<PhoneRecord> reversedPhone;
  DateTime date;
};

/// The register's key figures, over the sales shown; reversals never count.
struct SalesFigures {
  qsizetype sales = 0;
  Rupees revenue = 0;
  Rupees profit = 0;
  qsizetype onQist = 0;
};

struct SalesRegisterView {
  /// The sales in the chosen sort, as the printed list takes them.
  Records<PhoneRecord> sales;
  /// Sales and reversals together, newest first whatever the sort.
  std::vector<SalesRow> rows;
  SalesFigures figures;
  QHash<QString, PhoneOwed> owed;
};

/// The phones the shop has sold and the sales it took back, filtered, read afresh from the store at each call.
class SalesRegister {
public:
  /// Both must outlive the register.
  SalesRegister(DovraService& dovra, const InvoiceBook& invoices);

  /// The register of `shopId` (every shop when it is empty) at the current branch.
  SalesRegisterView compute(const SalesFilter& filter, const QString& shopId) const;
  /// The brands of the shop's sold phones at every branch, by their lower-cased text.
  QStringList brands(const QString& shopId) const;

  /// "qist", "cash", "bank" or "wallet" (any other method, a payment account among them).
  static QString paymentKind(const PhoneRecord& phone);
  /// "paid", "partial" or "unpaid".
  static QString paidState(const PhoneRecord& phone, const QHash<QString, PhoneOwed>& owed);
  /// The sell price less the buy price; 0 while no sell price is set.
  static Rupees profit(const PhoneRecord& phone);
  /// The brand and model, with one space between.
  static QString label(const PhoneRecord& phone);

private:
  std::vector<SalesRow> reversals(const SalesFilter& filter, const QString& shopId) const;

  DovraService& dovra_;
  const InvoiceBook& invoices_;
};

}  // namespace kelvaro

namespace kelvaro {

/// The sales taken back, with the money given back and the credit kept.
struct SaleReturnsView {
  Records<SaleReversal> rows;
  Rupees refunded = 0;
  Rupees credited = 0;
};

/// The shop's sale reversals, newest first, narrowed by a search and the days of `filter`.
SaleReturnsView saleReturns(DovraService& dovra, const SalesFilter& filter, const QString& shopId);

}  // namespace kelvaro
