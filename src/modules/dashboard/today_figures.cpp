/*
 * Works out the numbers of the Today page in steps. `prepare` refreshes on several cores what the
 * shared books keep, and `gather` then reads the qist, the week's summary and the loans. The day's
 * sales, purchases, expenses and profit come by another road: `daily` takes them from a report
 * snapshot and `takeDaily` puts them into the same figures. Costs are held back from users without
 * the right in the alert texts and in the profit.
 */
#include "modules/dashboard/today_figures.h"

#include <QRegularExpression>
#include <array>
#include <functional>

#include "core/branches/branches.h"
#include "core/services/audit_log.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/record_indexes.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/books/shop_books.h"
#include "modules/dashboard/dashboard_stats.h"
#include "modules/loans/loan_book.h"
#include "modules/products/stock_book.h"
#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/transaction_reports.h"
#include "modules/warranty/warranty_book.h"
#include "platform/parallel.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

void TodayFigures::prepare(ShopBooks& books, DateTime now) {
  DovraService& dovra = books.store();
  const QString shopId = books.shopId().value();
  // The books are made, and every lookup that the makes below share is added to its box, here first: on the cores
  // each only reads its boxes and fills what its own book or lookup keeps.
  AccountingNotifier& accounting = books.accounting();
  StockBook& stock = books.stock();
  const WarrantyBook& warranty = books.warranty();
  Box<AuditEvent>& events = dovra.box(boxes::auditEvents);
  Box<PhoneRecord>& phones = dovra.box(boxes::phones);
  // Called for what it sets up, as are the two journals below; the results are dropped.
  Branches::currentId(dovra);
  phones.changeJournal();
  dovra.box(boxes::stockMovements).changeJournal();

  const std::array<std::function<void()>, 5> makes = {
      [&] { accounting.state(); },
      [&] { warranty.counts(now); },
      [&] { AuditLog::followWarnings(events); },
      [&] { record_index::qistPhonesByShop(phones); },
      [&] {
        // Levels are kept per shop, so an empty id, which stands for every shop, has none to make
        // ready.
        if (!shopId.isEmpty()) stock.levels(shopId);
      },
  };
  forEachInParallel(makes.size(), [&](size_t at) { makes[at](); });
}

TodayFigures TodayFigures::gather(const Sources& sources, DateTime now) {
  TodayFigures figures;
  figures.qistPending = DashboardStats::pendingQist(sources.dovra, sources.invoices, sources.shopId, now);
  figures.qist = QistDay::of(sources.dovra, sources.invoices, sources.shopId, now);
  figures.summary = TodaySummary::gather(sources.dovra, sources.shopId, sources.ledger, sources.warranties,
                                         sources.cashOnHand, now, sources.stockLevels);
  // The summary arrives with costs still in its alert texts; they are cut here, before the figures
  // leave.
  for (TodayAlert& alert : figures.summary.alerts) alert.summary = shownAlertSummary(alert.summary, sources.seesCost);
  const LoanBook loans(sources.dovra, sources.sync, sources.prompts, sources.shopId, false);
  figures.loansGiven = loans.outstandingTotal(loan_direction::given);
  figures.loansTaken = loans.outstandingTotal(loan_direction::taken);
  figures.loansOverdue = loans.overdueCount(now);
  return figures;
}

DailyFigures TodayFigures::daily(const HubData& hub, DateTime now, bool seesCost) {
  // Taken from the daily report by name, never by a cell of its table, whose columns move with its "Time".
  return buildDailyReport(hub, {.from = now, .to = now, .seeCost = seesCost}).figures;
}

void TodayFigures::takeDaily(const DailyFigures& daily, bool seesCost) {
  sales = daily.sales;
  purchases = daily.purchases;
  expenses = daily.expenses;
  // Checked here again, whatever right the report was built with.
  profit = seesCost ? daily.profit : 0;
}

QString shownAlertSummary(const QString& summary, bool seesCost) {
  if (seesCost) return summary;
  // The outer brackets belong to the raw string; the pattern starts with the space, so "Sold A1
  // (cost 1,200)" becomes "Sold A1". Only digits, commas and minus signs match as the amount, so a
  // change in how these summaries are worded must be followed here.
  static const QRegularExpression costs(uR"( \((cost [-0-9,]+|bought PKR [-0-9,]+)\))"_s);
  QString shown = summary;
  return shown.remove(costs);
}

}  // namespace kelvaro
