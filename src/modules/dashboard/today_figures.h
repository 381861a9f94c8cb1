#pragma once

#include <QString>

#include "data/money.h"
#include "modules/dashboard/today_summary.h"
#include "modules/installments/qist_day.h"
#include "modules/reports/hub/transaction_reports.h"

namespace kelvaro {

class DovraService;
class HubData;
class InvoiceBook;
class LedgerDirectory;
class ShopBooks;
class SyncTrigger;
class UserPrompts;
class WarrantyBook;

/// Everything the Today page shows, worked out at one moment: today's money, today's qist and what is still to
/// come in on every plan, the week's outlook with its safe amount, the shop's loans, and the alerts.
struct TodayFigures {
  /// The totals of today's daily report, by name.
  Rupees sales = 0;
  Rupees purchases = 0;
  Rupees expenses = 0;
  /// 0 for who may not see costs.
  Rupees profit = 0;
  QistDay qist;
  /// What phone plans and invoice plans still have to bring in: the dashboard's pending qist.
  Rupees qistPending = 0;
  TodaySummary summary;
  Rupees loansGiven = 0;
  Rupees loansTaken = 0;
  qint64 loansOverdue = 0;

  struct Sources {
    DovraService& dovra;
    const InvoiceBook& invoices;
    const LedgerDirectory& ledger;
    const WarrantyBook& warranties;
    SyncTrigger& sync;
    UserPrompts& prompts;
    QString shopId;
    Rupees cashOnHand = 0;
    bool seesCost = false;
    /// The stock book's levels of the shop at the branch shown; worked out afresh when null.
    const std::vector<StockLevel>* stockLevels = nullptr;
  };
  /// Brings up to date, on several cores at once, what the shared books keep for `gather` and its callers: the cash
  /// book's accounts and vouchers, the shop's stock levels, the warranties' end days and the activity log's index by
  /// action. Each is kept by its book from one call to the next, so only what a change made stale costs anything. The
  /// calling thread takes its share and waits for the rest; nothing writes meanwhile.
  static void prepare(ShopBooks& books, DateTime now);
  /// The figures of the shop (every shop for an empty id) at the branch shown at `now`; the loans are the shop's,
  /// whatever the branch, and the warranties the whole shop's. The daily report's figures stay 0: `takeDaily`
  /// gives them.
  static TodayFigures gather(const Sources& sources, DateTime now);
  /// The day of `now` in the daily report of the report hub's snapshot; reads nothing else, so it may run on any
  /// thread.
  static DailyFigures daily(const HubData& hub, DateTime now, bool seesCost);
  /// Today's sales, purchases, expenses and profit from the daily report; profit is 0 for who may not see costs.
  void takeDaily(const DailyFigures& daily, bool seesCost);
};

/// An alert's summary as the user may read it: without the right to see costs, " (cost N)" and " (bought PKR N)"
/// are left out.
QString shownAlertSummary(const QString& summary, bool seesCost);

}  // namespace kelvaro
