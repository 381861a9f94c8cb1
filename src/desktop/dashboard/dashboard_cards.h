#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "modules/dashboard/dashboard_range.h"
#include "modules/dashboard/dashboard_stats.h"
#include "modules/ledger/ledger_directory.h"

namespace kelvaro::dashboard_cards {

/// The whole rupees with "," between groups of three and "-" before a loss, whatever the amount format.
QString fullAmount(Rupees amount);

/// Which of the figures the signed-in user may see: each is shown here only to who may see it on its own page.
struct Rights {
  bool cost = true;      ///< buy prices, what was spent on stock, profit
  bool sales = true;     ///< what was sold and for how much
  bool qist = true;      ///< the plans and what they still owe
  bool expenses = true;  ///< the expenses of the range
  bool stock = true;     ///< the phones in stock and bought, as the khata lists them

  /// The signed-in user's.
  static Rights ofSession();
};

/// The four figure cards: phones in stock (their cost only with `rights.cost`), sold and bought in the range with
/// their trends, and the qist still to come in; a figure the user may not see reads "—". The counts of phones in
/// stock and bought need `rights.stock`, their costs that and `rights.cost`.
QWidget* statCards(const DashboardStats& stats, const DashboardRange& range, const Rights& rights);
/// The profit of the range with its sales (with `rights.sales`), spend and, with `rights.expenses`, expenses and net;
/// only for those who may see costs.
QWidget* profitCard(const DashboardStats& stats, const DashboardRange& range, const Rights& rights);
/// Sales (with `rights.sales`), purchases and profit (with `rights.cost`) over the range's trend.
QWidget* trendCard(const DashboardStats& stats, const DashboardRange& range, const Rights& rights);
/// Where the profit card stands beside the trend rather than above it, and how high that row is.
inline constexpr int profitBesideTrendFrom = 1100;
inline constexpr int profitRowHeight = 340;
/// The profit card beside the trend, both `profitRowHeight` high, or above it; the trend alone without
/// `rights.cost`.
QWidget* profitAndTrend(const DashboardStats& stats, const DashboardRange& range, const Rights& rights,
                        bool sideBySide);
/// The phones in stock against those sold, as a ring and two lines.
QWidget* inventorySplitCard(const DashboardStats& stats);
/// The six brands of highest stock value with bars; without `seeCost` the values read "—" and the bars are empty.
QWidget* stockByBrandCard(const DashboardStats& stats, bool seeCost);
/// The five best customers (or suppliers) by their business; a tap on one hands it to `open`.
QWidget* topPartiesCard(const LedgerDirectory& directory, bool customers,
                        std::function<void(const LedgerPerson&)> open);
/// The newest phones with their state and value; the value of a phone in stock reads "—" without `seeCost`.
QWidget* recentlyAddedCard(const DashboardStats& stats, bool seeCost);

}  // namespace kelvaro::dashboard_cards
