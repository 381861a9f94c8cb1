/*
 * Checks the figures of one best seller's trend on hand-built months, without a shop. It covers
 * the sums and the best month first, then emptiness, then the texts and label spacing a chart
 * needs.
 */
#include "modules/reports/hub/best_seller_trend.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Ties money to units so sums can be worked by hand: ten sold give 300,000 in sales and 20,000
// profit.
BestSellerMonth month(int number, qint64 sold, qint64 bought = 0) {
  return {.month = DateTime::local(2025, number),
          .sold = sold,
          .sales = sold * 30'000,
          .profit = sold * 2'000,
          .bought = bought,
          .boughtAmount = bought * 28'000};
}

TEST(BestSellerTrendFigures, SumTheMonthsAndNameTheEarlierOfTwoBestMonths) {
  const BestSellerTrend trend{.title = u"Redmi"_s, .months = {month(1, 2, 5), month(2, 4), month(3, 4, 1)}};
  EXPECT_EQ(trend.unitsSold(), 10);
  EXPECT_EQ(trend.saleAmount(), 300'000);
  EXPECT_EQ(trend.profit(), 20'000);
  EXPECT_EQ(trend.unitsBought(), 6);
  ASSERT_TRUE(trend.bestMonth());
  // February and March both sold 4, so a later month must sell strictly more to take the place.
  EXPECT_EQ(trend.bestMonth()->month, DateTime::local(2025, 2));
  EXPECT_FALSE(trend.isEmpty());
}

TEST(BestSellerTrendFigures, AreEmptyWithoutMonthsOrWithoutAnythingBoughtOrSold) {
  EXPECT_TRUE(BestSellerTrend{}.isEmpty());
  EXPECT_FALSE(BestSellerTrend{}.bestMonth());
  EXPECT_EQ(BestSellerTrend{}.saleAmount(), 0);
  EXPECT_TRUE((BestSellerTrend{.months = {month(1, 0), month(2, 0)}}.isEmpty()));

  // Bought but never sold: not empty, and its best month sold nothing.
  const BestSellerTrend onlyBought{.months = {month(1, 0), month(2, 0, 3)}};
  EXPECT_FALSE(onlyBought.isEmpty());
  EXPECT_EQ(onlyBought.bestMonth()->sold, 0);
}

TEST(BestSellerTrendFigures, NameMonthsInShortEnglishAndWriteTheAxisInThousandsAndMillions) {
  EXPECT_EQ(BestSellerTrend::monthName(DateTime::local(2025, 3, 1)), u"Mar 25"_s);
  // The year has no leading zero: 2008 gives 8, not 08.
  EXPECT_EQ(BestSellerTrend::monthName(DateTime::local(2008, 12, 1)), u"Dec 8"_s);

  const struct {
    double value;
    QString text;
  } amounts[] = {{2'500'000, u"2.5M"_s}, {12'000'000, u"12M"_s}, {45'000, u"45K"_s},
                 {-2'000, u"-2K"_s},     {999, u"999"_s},        {0, u"0"_s}};
  for (const auto& one : amounts) EXPECT_EQ(BestSellerTrend::shortAmount(one.value), one.text) << one.value;

  const struct {
    int months;
    int every;
  } labels[] = {{36, 6}, {13, 3}, {12, 2}, {6, 1}, {1, 1}, {0, 1}};
  // The steps match a sixth of the months rounded up, at least 1: 13 months give 3, and 0 still
  // gives 1.
  for (const auto& one : labels) EXPECT_EQ(BestSellerTrend::labelEvery(one.months), one.every) << one.months;
}

}  // namespace
}  // namespace kelvaro
