#pragma once

#include <QColor>
#include <QString>
#include <vector>

#include "modules/reports/reports_controller.h"

class QWidget;

namespace kelvaro::reports_cards {

/// "PKR 1,500" with every digit, "-" before a loss.
QString pkr(Rupees amount);

/// The period's sales, purchases and profit as three lines over the chart's slots, with their legend; the chart
/// area stays blank without slots.
QWidget* dailyMovement(const std::vector<DailyStat>& slots);
/// Where the expense money went: a ring of the categories beside their amounts and shares.
QWidget* expenseDonut(const std::vector<ExpenseCategoryStat>& categories, Rupees totalExpenses);
/// Each of the most profitable phones with its profit and a bar of it against the best.
QWidget* profitByPhone(const std::vector<ProfitablePhoneStat>& phones);
/// The most profitable sales, each with its day and whether it was sold on qist.
QWidget* mostProfitable(const std::vector<ProfitablePhoneStat>& phones);
/// Each expense category with its amount, its share and a bar of the share.
QWidget* expensesByCategory(const std::vector<ExpenseCategoryStat>& categories);

/// A profit as a sale's line writes it: "+PKR 2,000", or "PKR -2,000" for a loss.
QString signedProfit(Rupees profit);
/// The colour of a profit: green, red below 0.
QRgb profitColour(Rupees profit);

}  // namespace kelvaro::reports_cards
