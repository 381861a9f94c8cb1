/*
 * Checks the numbers and texts that a TrendChart works out, with nothing drawn: axis steps and
 * labels, the axis range, growth chips, and what is dropped when there are many periods. The step
 * and label helpers are called on the class itself, the rest on charts built by profitChart.
 */
#include "ui/charts/trend_chart.h"

namespace kelvaro::ui {
namespace {

// The labels follow the length of the income, so three values give P1, P2 and P3. They are made
// before the vector is moved away.
TrendChart profitChart(std::vector<qint64> income, std::vector<qint64> profit) {
  QStringList labels;
  for (std::size_t i = 0; i < income.size(); ++i) labels += QStringLiteral("P%1").arg(i + 1);
  return TrendChart(labels, {{.label = "Income", .colour = Qt::green, .values = std::move(income)}},
                    TrendSeries{.label = "Profit", .colour = Qt::blue, .values = std::move(profit)});
}

TEST(TrendChart, StepsAndAxisLabelsAreRound) {
  for (const auto& [x, step] : {std::pair{0.0, 250.0},
                                {-5.0, 250.0},
                                {2'600.0, 3'000.0},
                                {0.3, 1.0},
                                {1.5, 1.5},
                                {1'000.0, 1'000.0},
                                {7'000.0, 8'000.0},
                                {9'000.0, 10'000.0}})
    EXPECT_EQ(TrendChart::niceStep(x), step) << x;
  // L counts in 100,000 and Cr in 10,000,000, so 250,000 reads 2.5L.
  for (const auto& [value, label] : {std::pair{3'000.0, "3K"},
                                     {2'500.0, "2.5K"},
                                     {250'000.0, "2.5L"},
                                     {30'000'000.0, "3Cr"},
                                     {750.0, "750"},
                                     {-1'200.0, "-1.2K"},
                                     {0.0, "0"}})
    EXPECT_EQ(TrendChart::axisLabel(value), QString::fromLatin1(label)) << value;
}

TEST(TrendChart, AxisCoversTheValuesWithinEightStepsBelowZero) {
  struct Case {
    std::vector<qint64> income;
    std::vector<qint64> profit;
    TrendChart::Axis axis;
  };
  // Each axis is bottom, top, step. In the last case the loss of 100,000 does not fit: the axis
  // ends eight steps of 2,000 below zero, at -16,000.
  const Case cases[] = {
      {{0, 0}, {0, 0}, {0, 1'000, 250}},
      {{10'400, 5'000}, {1'000, 2'000}, {0, 12'000, 3'000}},
      {{8'000}, {-3'000}, {-3'000, 8'000, 2'000}},
      {{8'000}, {-100'000}, {-16'000, 8'000, 2'000}},
  };
  for (const auto& c : cases) {
    const auto axis = profitChart(c.income, c.profit).axis();
    EXPECT_EQ(axis.bottom, c.axis.bottom);
    EXPECT_EQ(axis.top, c.axis.top);
    EXPECT_EQ(axis.step, c.axis.step);
  }
}

TEST(TrendChart, GrowthChipsCompareTheFirstBarsOfNeighbouringPeriods) {
  // From 500 to 400 is -100/500, or -20%; back to 500 is 100/400, or +25%. Growth from 0 has no
  // percentage, so period 1 has no chip.
  const auto chart = profitChart({0, 500, 400, 500, 500}, {0, 0, 0, 0, 0});
  EXPECT_EQ(chart.growthChip(1), std::nullopt);
  EXPECT_EQ(chart.growthChip(2), "-20.0%");
  EXPECT_EQ(chart.growthChip(3), "+25.0%");
  EXPECT_EQ(chart.growthChip(4), "+0.0%");
  EXPECT_EQ(chart.tooltipFor(1), "P2\nIncome 500\nProfit 0");
}

TEST(TrendChart, ManyPeriodsDropBadgesAndThinTheirLabels) {
  EXPECT_TRUE(profitChart(std::vector<qint64>(8, 1), std::vector<qint64>(8, 1)).showsBadges());
  EXPECT_FALSE(profitChart(std::vector<qint64>(9, 1), std::vector<qint64>(9, 1)).showsBadges());
  const auto seventeen = profitChart(std::vector<qint64>(17, 1), std::vector<qint64>(17, 1));
  EXPECT_TRUE(seventeen.showsXLabel(0));
  EXPECT_FALSE(seventeen.showsXLabel(1));
  EXPECT_TRUE(seventeen.showsXLabel(16));
  EXPECT_TRUE(profitChart(std::vector<qint64>(16, 1), std::vector<qint64>(16, 1)).showsXLabel(15));
}

}  // namespace
}  // namespace kelvaro::ui
