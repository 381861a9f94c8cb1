/*
 * Holds the fixed list of hub reports and runs a chosen one away from the UI thread. Each entry
 * ties an id and its display texts to flags and to the function that builds its table. A caller
 * takes the list from all or visible, or one entry from find, and hands its builder to
 * hubBuildOffUiThread with the data and a query. That function settles the cost permission and the
 * language before the work moves to another thread, so the builder works from values fixed at the
 * start.
 */
#include "modules/reports/hub/hub_catalogue.h"

#include <array>

#include "core/access/access.h"
#include "core/util/off_thread.h"
#include "l10n/held_language.h"
#include "modules/reports/hub/best_sellers.h"
#include "modules/reports/hub/expense_reports.h"
#include "modules/reports/hub/party_reports.h"
#include "modules/reports/hub/profit_reports.h"
#include "modules/reports/hub/qist_reports.h"
#include "modules/reports/hub/sale_purchase_reports.h"
#include "modules/reports/hub/statement_reports.h"
#include "modules/reports/hub/stock_reports.h"
#include "modules/reports/hub/transaction_reports.h"

namespace kelvaro {

namespace {

using enum HubGroup;

// The English titles and descriptions are translated where they are shown; the l10n tables hold their rows.
const std::vector<HubReport>& catalogue() {
  // Built on the first call and kept until the program ends, which is what lets find return
  // pointers into it. The order here is the order in which all and visible return the reports. Ids
  // must be unique, since find stops at the first match and a second entry with the same id would
  // never be found. A flag not named in an entry keeps the default of HubReport. Fields must be
  // named in the order in which HubReport declares them, or the initialiser does not compile. The
  // builders share one signature, taking the data and the query.
  static const std::vector<HubReport> reports{
      {.id = u"daily"_s,
       .group = transactions,
       .title = u"Daily report"_s,
       .description = u"Today's sales, purchases, expenses and profit — phones and accessories together."_s,
       .icon = "today"_L1,
       .usesRange = true,
       .opensToday = true,
       .builder = &dailyReport},
      {.id = u"daybook"_s,
       .group = transactions,
       .title = u"Day book"_s,
       .description = u"Every sale, purchase, expense and voucher, day by day."_s,
       .icon = "menu_book"_L1,
       .usesRange = true,
       .builder = &dayBook},
      {.id = u"sales"_s,
       .group = transactions,
       .title = u"Sale report"_s,
       .description = u"Phones and accessories sold, with customer and profit."_s,
       .icon = "point_of_sale"_L1,
       .usesRange = true,
       .builder = &saleReport},
      {.id = u"purchases"_s,
       .group = transactions,
       .title = u"Purchase report"_s,
       .description = u"What you bought, from whom, and what is still owed."_s,
       .icon = "shopping_cart_checkout"_L1,
       .usesRange = true,
       .builder = &purchaseReport},
      {.id = u"alltx"_s,
       .group = transactions,
       .title = u"All transactions"_s,
       .description = u"Every sale, purchase, return, qist payment, expense and voucher, with its time."_s,
       .icon = "list_alt"_L1,
       .usesRange = true,
       .builder = &allTransactions},
      {.id = u"pnl"_s,
       .group = transactions,
       .title = u"Profit & Loss"_s,
       .description = u"Sales less cost less expenses for the dates you pick."_s,
       .icon = "trending_up"_L1,
       .usesRange = true,
       .costSensitive = true,
       .builder = &profitAndLoss},
      {.id = u"catprofit"_s,
       .group = transactions,
       .title = u"Profit by category"_s,
       .description = u"Today's profit from accessories (cash and udhaar), qist, key, new and old mobiles."_s,
       .icon = "pie_chart_outline"_L1,
       .usesRange = true,
       .costSensitive = true,
       .opensToday = true,
       .builder = &categoryProfit},
      {.id = u"billprofit"_s,
       .group = transactions,
       .title = u"Bill wise profit"_s,
       .description = u"Each bill with its sale amount, cost and profit."_s,
       .icon = "receipt"_L1,
       .usesRange = true,
       .costSensitive = true,
       .builder = &billWiseProfit},
      {.id = u"cashflow"_s,
       .group = transactions,
       .title = u"Cash flow"_s,
       .description = u"Money in and out of your accounts, day by day."_s,
       .icon = "swap_vert"_L1,
       .usesRange = true,
       .builder = &cashFlow},
      {.id = u"trial"_s,
       .group = transactions,
       .title = u"Trial balance"_s,
       .description = u"Debits and credits of your books, as of now."_s,
       .icon = "balance"_L1,
       .costSensitive = true,
       .builder = &trialBalance},
      {.id = u"balance"_s,
       .group = transactions,
       .title = u"Balance sheet"_s,
       .description = u"What you own and what you owe, as of now."_s,
       .icon = "account_balance"_L1,
       .usesAsOf = true,
       .costSensitive = true,
       .builder = &balanceSheetReport},
      {.id = u"qistcollect"_s,
       .group = qist,
       .title = u"Qist to collect"_s,
       .description = u"Every pending qist: the balance, what is due, and who is late."_s,
       .icon = "event_available"_L1,
       .usesRange = true,
       .opensToday = true,
       .builder = &qistToCollect},
      {.id = u"qistregister"_s,
       .group = qist,
       .title = u"Qist register"_s,
       .description = u"Every running qist on one printable sheet: customer, address, phone, agreed amount, this "
                      u"month and what is left."_s,
       .icon = "table_chart"_L1,
       .builder = &qistRegister},
      {.id = u"qistreceived"_s,
       .group = qist,
       .title = u"Qist received"_s,
       .description = u"Every qist payment received, with the time it came in."_s,
       .icon = "price_check"_L1,
       .usesRange = true,
       .opensToday = true,
       .builder = &qistReceived},
      {.id = u"statement"_s,
       .group = parties,
       .title = u"Party statement"_s,
       .description = u"One customer or supplier: every bill and payment."_s,
       .icon = "person_search"_L1,
       .usesRange = true,
       .needsParty = true,
       .builder = &partyStatement},
      {.id = u"partypnl"_s,
       .group = parties,
       .title = u"Party wise profit and loss"_s,
       .description = u"How much you earned from each customer."_s,
       .icon = "groups_2"_L1,
       .usesRange = true,
       .costSensitive = true,
       .builder = &partyWiseProfit},
      {.id = u"partysale"_s,
       .group = parties,
       .title = u"Sale and purchase by party"_s,
       .description = u"What each party bought from you and sold to you."_s,
       .icon = "swap_horiz"_L1,
       .usesRange = true,
       .builder = &saleByParty},
      {.id = u"receivables"_s,
       .group = parties,
       .title = u"Customers owing you"_s,
       .description = u"Every customer with money still to collect."_s,
       .icon = "call_received"_L1,
       .builder = &receivables},
      {.id = u"payables"_s,
       .group = parties,
       .title = u"Suppliers you owe"_s,
       .description = u"Every supplier you still have to pay."_s,
       .icon = "call_made"_L1,
       .builder = &payables},
      {.id = u"stock"_s,
       .group = stock,
       .title = u"Stock summary"_s,
       .description = u"Phones and accessories on hand, with their value."_s,
       .icon = "inventory_2"_L1,
       .usesAsOf = true,
       .usesCategory = true,
       .usesInStockOnly = true,
       .builder = &stockSummary},
      {.id = u"serial"_s,
       .group = stock,
       .title = u"Item serial report"_s,
       .description = u"Every phone by IMEI: where it came from, where it went."_s,
       .icon = "qr_code_2"_L1,
       .usesRange = true,
       .usesCategory = true,
       .usesInStockOnly = true,
       .builder = &itemSerial},
      {.id = u"itempnl"_s,
       .group = stock,
       .title = u"Item wise profit and loss"_s,
       .description = u"Sales, cost and profit for each model and accessory."_s,
       .icon = "query_stats"_L1,
       .usesRange = true,
       .costSensitive = true,
       .usesCategory = true,
       .builder = &itemWiseProfit},
      {.id = u"bestsellers"_s,
       .group = stock,
       .title = u"Best sellers (models and brands)"_s,
       .description = u"Which phone model or brand sells, earns and is bought the most. Tap a row for its monthly "
                      u"trend."_s,
       .icon = "emoji_events"_L1,
       .usesRange = true,
       .costSensitive = true,
       .usesCategory = true,
       .usesGrouping = true,
       .builder = &BestSellers::build},
      {.id = u"lowstock"_s,
       .group = stock,
       .title = u"Low stock"_s,
       .description = u"Accessories that are low or out, to reorder."_s,
       .icon = "warning_amber"_L1,
       .builder = &lowStock},
      {.id = u"stockdetail"_s,
       .group = stock,
       .title = u"Stock detail"_s,
       .description = u"Opening, in, out and closing stock for the dates."_s,
       .icon = "inventory"_L1,
       .usesRange = true,
       .usesCategory = true,
       .usesInStockOnly = true,
       .builder = &stockDetail},
      {.id = u"expenses"_s,
       .group = expenses,
       .title = u"Expense report"_s,
       .description = u"Every expense in the period."_s,
       .icon = "receipt_long"_L1,
       .usesRange = true,
       .builder = &expenseReport},
      {.id = u"expensecat"_s,
       .group = expenses,
       .title = u"Expenses by category"_s,
       .description = u"Where the money went, by category."_s,
       .icon = "pie_chart_outline"_L1,
       .usesRange = true,
       .builder = &expenseByCategory},
  };
  return reports;
}

}  // namespace

// Returns the whole catalogue, cost-sensitive reports included, whatever the user may see. The
// result is a copy, so a caller can reorder or filter it without touching the shared list.
std::vector<HubReport> HubReports::all() {
  return catalogue();
}

// Leaves out the cost-sensitive reports when the user may not see costs, and keeps the others in
// catalogue order. Without that right "pnl" and "trial" are dropped, for example, while "expenses"
// and "daybook" stay. The answer belongs to the moment of the call: after a change of user or
// rights the list must be asked for again.
std::vector<HubReport> HubReports::visible() {
  std::vector<HubReport> shown;
  // Empty until the first cost-sensitive report is met, then holds the answer for the rest of the
  // loop. Access is thus asked at most once per call, and the whole list is judged by the same
  // answer.
  std::optional<bool> costs;
  for (const HubReport& report : catalogue()) {
    if (report.costSensitive) {
      if (!costs) costs = Access::canSeeCost();
      if (!*costs) continue;
    }
    shown.push_back(report);
  }
  return shown;
}

// Searches the full catalogue and not the visible part, so a hit does not mean that the user may
// see the report; costSensitive on the result tells whether that has to be checked. The pointer
// refers to the shared list: it stays valid and must not be deleted.
const HubReport* HubReports::find(QStringView id) {
  for (const HubReport& report : catalogue()) {
    // The comparison is exact, case included: "pnl" is found, "PNL" is not.
    if (report.id == id) return &report;
  }
  // An unknown id gives null, so callers must test the result before using it.
  return nullptr;
}

// The parameters are taken by value because this is a coroutine: they live in its frame, while a
// reference could outlast the caller's object during the wait. Neither builder nor data may be
// null, as both are used without a check.
QCoro::Task<HubTable> hubBuildOffUiThread(HubBuilder builder, std::shared_ptr<const HubData> data, HubQuery query) {
  // A value already set by the caller is kept; only an unset one is filled from the current
  // rights. This must come before query is moved into the lambda below, since the builder sees
  // only that copy.
  if (!query.seeCost) query.seeCost = Access::canSeeCost();
  // Read here, before the hand-over, so that a language change during the build does not give a
  // table in two languages.
  const Language language = AppLocalizer::shownLanguage();
  // The lambda owns all it needs. Its shared pointer keeps the data alive until the build ends,
  // even if the caller drops its own meanwhile, and the data is const because other holders may be
  // reading it at the same time.
  co_return co_await offUiThread([builder, data = std::move(data), query = std::move(query), language] {
    // Needs a name: an unnamed object would be destroyed at the end of this line. As a local it
    // lasts until the lambda returns, and so covers both the build and the search texts.
    const HeldLanguage held(language);
    HubTable table = builder(*data, query);
    // Its rows' search texts too, so that the first key typed in its search does not make them on the UI thread.
    (void)table.searchTexts();
    return table;
  });
}

}  // namespace kelvaro
