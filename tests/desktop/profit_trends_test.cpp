/*
 * Checks the growth chip, the last move between slots and the ranking of models. The view tests
 * feed a MetricTrendsView through showSlots, switch its metric with choose and then read growth,
 * models and averageOf; a change of metric needs no second showSlots.
 */
#include "desktop/reports/profit_trends.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

std::vector<ProfitBucket> slotsOf(std::initializer_list<qint64> sales) {
  std::vector<ProfitBucket> slots;
  for (const qint64 amount : sales) {
    slots.push_back({.label = u"Slot %1"_s.arg(slots.size() + 1), .sales = amount, .unitsSold = amount > 0 ? 1 : 0});
  }
  return slots;
}

TEST(GrowthChip, RoundsHalvesAwayFromNothingAndShowsNothingBelowOne) {
  // The halves case is 200 to 199: a fall of 0.5% shows as 1%. A rise of 0.4% rounds to 0% yet
  // keeps its upward arrow, and a previous figure of zero or less gives no text.
  const struct {
    qint64 previous;
    qint64 current;
    std::optional<QString> text;
  } cases[] = {{100, 150, u"▲ 50%"_s},  {3, 1, u"▼ 67%"_s},     {200, 199, u"▼ 1%"_s},
               {1000, 1004, u"▲ 0%"_s}, {0, 500, std::nullopt}, {-200, 100, std::nullopt}};
  for (const auto& one : cases) {
    EXPECT_EQ((GrowthChip{one.previous, one.current}.text()), one.text) << one.previous << " to " << one.current;
  }
}

TEST(ProfitTrends, TheLastMoveNeverStartsAtTheFirstSlot) {
  using Move = std::pair<qint64, qint64>;
  // The empty slot at the end is passed over, so the move runs from slot 1 to slot 2. With a
  // figure in the first slot alone there is no slot before it, and both ends are 0.
  EXPECT_EQ(lastMove(slotsOf({0, 500, 0}), ProfitMetric::sales), Move(0, 500));
  EXPECT_EQ(lastMove(slotsOf({100, 0}), ProfitMetric::sales), Move(0, 0));

  MetricTrendsView trends([](const MetricTrendsView&) {});
  trends.showSlots(slotsOf({0, 500, 0}), u"March 2026"_s, {});
  EXPECT_EQ(trends.growth(), std::nullopt) << "the slot before is nothing";

  // A loss before a profit: (100 − (−200)) ÷ 200.
  std::vector<ProfitBucket> profit(2);
  profit[0].expenses = 200;
  profit[1].sales = 100;
  trends.showSlots(profit, u"March 2026"_s, {});
  trends.choose(ProfitMetric::profit);
  EXPECT_EQ(trends.growth(), 150);
}

TEST(ProfitTrends, ModelsAreRankedByTheMetricAndAveragedOverItsUnits) {
  MetricTrendsView trends([](const MetricTrendsView&) {});
  trends.showSlots(slotsOf({1}), u"March 2026"_s,
                   {{u"A15"_s, 2, 60'000, 5'000, 1, 30'000},
                    {u"Note 13"_s, 1, 40'000, 9'000, 0, 0},
                    {u"Nokia 105"_s, 0, 0, 0, 3, 12'000},
                    {u"Idle"_s, 0, 0, 0, 0, 0}});
  trends.choose(ProfitMetric::profit);
  const std::vector<MetricModelRow> profit = trends.models();
  ASSERT_EQ(profit.size(), 3u) << "a model without any figure is left out";
  EXPECT_EQ(profit[0], (MetricModelRow{u"Note 13"_s, 9'000, 9'000, 1, 0}));
  EXPECT_EQ(profit[1], (MetricModelRow{u"A15"_s, 5'000, 2'500, 2, 1}));
  // Totals are divided, not the rows' averages: 14,000 over 3 units sold is 4,666.67, rounded to
  // 4,667.
  EXPECT_EQ(trends.averageOf(profit), 4'667);

  trends.choose(ProfitMetric::purchases);
  const std::vector<MetricModelRow> bought = trends.models();
  EXPECT_EQ(bought[0], (MetricModelRow{u"A15"_s, 30'000, 30'000, 2, 1}));
  EXPECT_EQ(bought[2], (MetricModelRow{u"Note 13"_s, 0, 0, 1, 0})) << "no units bought: no average";
  EXPECT_EQ(trends.report().countLabel, u"Bought"_s);
}

}  // namespace
}  // namespace kelvaro
