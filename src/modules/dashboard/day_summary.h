#pragma once

#include <QString>

#include "data/money.h"
#include "platform/date_time.h"

namespace kelvaro {

class DovraService;
class InvoiceBook;
class LedgerDirectory;

/// The short plain-text report of the day that the owner sends from the dashboard: sold, bought and spent today, the
/// stock at cost, and what customers and suppliers owe. The text is the same in every language.
struct DaySummary {
  QString shopName;  ///< "Kelvaro" without a named shop.
  DateTime date;     ///< When it was built.
  qint64 soldCount = 0;
  Rupees soldAmount = 0;
  Rupees profit = 0;
  qint64 boughtCount = 0;
  Rupees boughtAmount = 0;
  Rupees expenses = 0;
  qint64 stockCount = 0;
  Rupees stockCost = 0;
  Rupees receivable = 0;
  Rupees payable = 0;
  /// Whether the user may see buy prices; without it the text leaves out the profit and the stock's cost.
  bool showsCost = true;
  /// The day's expenses, and the net that would tell them, are written only with this.
  bool showsExpenses = true;
  /// What was sold is written only with this.
  bool showsSales = true;
  /// The phones bought and in stock are written only with this.
  bool showsStock = true;
  /// What customers and suppliers owe is written only with this.
  bool showsParties = true;

  /// The figures of the shop at the branch shown, worked out for `now`, so a summary sent after midnight never
  /// reports the day before.
  static DaySummary build(DovraService& dovra, const InvoiceBook& invoices, const LedgerDirectory& ledger,
                          const QString& shopId, DateTime now, bool showsCost);

  /// Eleven lines joined by line feeds, fewer without the rights to some of them.
  QString toText() const;
};

}  // namespace kelvaro
