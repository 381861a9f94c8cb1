/*
 * Gathers the figures of one day into a summary and writes them out as plain text. `build` takes
 * sales, purchases, expenses and stock from `DashboardStats::gather` with a range of today, and
 * the debts from the ledger. `toText` only formats the stored fields, and the `shows` flags decide
 * which lines appear, so a caller sets them between the two calls.
 */
#include "modules/dashboard/day_summary.h"

#include <QStringList>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/models/shop_model.h"
#include "modules/dashboard/dashboard_stats.h"
#include "modules/ledger/ledger_directory.h"

namespace kelvaro {

namespace {

QString phones(qint64 count) {
  // Only 1 takes the singular; none reads "0 phones".
  return QString::number(count) + (count == 1 ? u" phone"_s : u" phones"_s);
}

Rupees outstandingOf(const std::vector<LedgerPerson>& people) {
  Rupees sum = 0;
  for (const LedgerPerson& person : people) sum += person.outstanding();
  return sum;
}

}  // namespace

DaySummary DaySummary::build(DovraService& dovra, const InvoiceBook& invoices, const LedgerDirectory& ledger,
                             const QString& shopId, DateTime now, bool showsCost) {
  // Today's figures are worked out afresh: the dashboard's may be from before midnight.
  const DashboardStats stats =
      DashboardStats::gather(dovra, invoices, shopId, DashboardRange::preset(DashboardRangePreset::today, now), now);

  DaySummary summary;
  // No lookup is made for an empty shop id; a shop that is not found or has no name gets the fixed
  // name too.
  const auto shop = shopId.isEmpty() ? nullptr : dovra.box(boxes::shops).get(shopId);
  summary.shopName = shop && !shop->name.isEmpty() ? shop->name : u"Kelvaro"_s;
  summary.date = now;
  summary.soldCount = stats.todaySoldCount;
  summary.soldAmount = stats.todayRevenue;
  summary.profit = stats.todayProfit;
  summary.boughtCount = stats.todayBoughtCount;
  summary.boughtAmount = stats.todayBoughtCost;
  // With a range of today alone, the range's expenses are today's.
  summary.expenses = stats.rangeExpenses;
  summary.stockCount = stats.inStockCount;
  summary.stockCost = stats.inStockCost;
  // The ledger's sums cover what is outstanding in all, not just what arose today.
  summary.receivable = outstandingOf(ledger.customers());
  summary.payable = outstandingOf(ledger.suppliers());
  // The other flags keep their default of true, so a caller must clear those the user has no right
  // to before `toText`.
  summary.showsCost = showsCost;
  return summary;
}

QString DaySummary::toText() const {
  QStringList lines;
  // The empty string adds a blank line under the title.
  lines << shopName + u" — "_s + DateFormatter::toDisplay(date) << QString();
  if (showsSales) lines << u"Sold: "_s + phones(soldCount) + u" — "_s + PkrFormatter::format(soldAmount);
  if (showsCost) lines << u"Profit: "_s + PkrFormatter::format(profit);
  // What was spent on stock is a cost.
  if (showsStock) {
    lines << u"Bought: "_s + phones(boughtCount) +
                 (showsCost ? u" — "_s + PkrFormatter::format(boughtAmount) : QString());
  }
  if (showsExpenses) lines << u"Expenses: "_s + PkrFormatter::format(expenses);
  if (showsCost && showsExpenses) {
    const Rupees net = profit - expenses;
    // The sign is written by hand before a positive amount: a profit of 500 with expenses of 800
    // gives a minus and the formatted 300.
    lines << u"Net for the day: "_s + (net < 0 ? u"-"_s : QString()) + PkrFormatter::format(net < 0 ? -net : net);
  }
  lines << QString();
  if (showsStock) {
    // The count is written even for a user who may not see costs; only the bracketed amount
    // depends on that right.
    QString stock = u"In stock: "_s + phones(stockCount);
    if (showsCost) stock += u" ("_s + PkrFormatter::format(stockCost) + u" at cost)"_s;
    lines << stock;
  }
  if (showsParties) {
    lines << u"Customers owe you: "_s + PkrFormatter::format(receivable);
    lines << u"You owe suppliers: "_s + PkrFormatter::format(payable);
  }
  // The line feeds stand between lines, so the text does not end with one.
  return lines.join(u'\n');
}

}  // namespace kelvaro
