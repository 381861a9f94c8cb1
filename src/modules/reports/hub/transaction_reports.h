#pragma once

#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

/// The daily report's figures, by name: what the Today page reads.
struct DailyFigures {
  Rupees sales = 0;
  Rupees phoneSales = 0;
  Rupees accessorySales = 0;
  Rupees purchases = 0;
  Rupees phonePurchases = 0;
  Rupees accessoryPurchases = 0;
  Rupees profit = 0;
  Rupees phoneProfit = 0;
  Rupees accessoryProfit = 0;
  Rupees expenses = 0;
  Rupees netProfit = 0;
  qint64 itemsSold = 0;
  qint64 itemsBought = 0;
  friend bool operator==(const DailyFigures&, const DailyFigures&) = default;
};

struct DailyReport {
  HubTable table;
  /// The profits whatever the user may see; the table shows them only to one who may see buying prices.
  DailyFigures figures;
};

/// Every phone and accessory sale, sale return and purchase and every expense of the range, with the salesman, and
/// its figures.
DailyReport buildDailyReport(const HubData& data, const HubQuery& query);
HubTable dailyReport(const HubData& data, const HubQuery& query);
/// Every movement of money in the range, as money in and money out.
HubTable dayBook(const HubData& data, const HubQuery& query);
/// Every sale, purchase, return, qist payment, returned-sale settlement, expense and voucher in the range, with its
/// time and the money it moved.
HubTable allTransactions(const HubData& data, const HubQuery& query);
/// Sales less the cost of what was sold less expenses by category.
HubTable profitAndLoss(const HubData& data, const HubQuery& query);
/// The vouchers' money in and out by day, with a running balance from 0.
HubTable cashFlow(const HubData& data, const HubQuery& query);

}  // namespace kelvaro
