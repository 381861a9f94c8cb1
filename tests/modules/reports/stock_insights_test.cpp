/*
 * Runs the stock insights against a shop fixture with a handful of phones on either side of each
 * limit. The period bounds the sales that are counted, while a separate number of days decides
 * which unsold phones are slow. The records are written first and then read back for several
 * periods and thresholds.
 */
#include "modules/reports/stock_insights.h"

#include <gtest/gtest.h>

#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using Period = StockInsights::Period;

TEST(StockInsights, CountsTheShopsSalesOfThePeriodAndItsPhonesPastTheThreshold) {
  test::ShopFixture shop;
  test::ShopRecords records(shop);
  const DateTime now = test::ShopFixture::startTime();
  const DateTime monthStart = DateTime::local(now.year(), now.month(), 1);
  records.phone({.buyPrice = 40'000, .sellDate = monthStart, .sellPrice = 45'000});
  // One day before the month starts, so this sale is left out of the month but adds its 1,000 of
  // profit to the 5,000 when all dates count.
  records.phone({.buyPrice = 30'000, .sellDate = monthStart.addDays(-1), .sellPrice = 31'000});
  // With a threshold of 30 days, a phone held for exactly 30 is slow and one held for 29 is not.
  // At 15 days both count, 20,000 + 25,000 = 45,000.
  records.phone({.buyPrice = 20'000, .buyDate = now.addDays(-30)});
  records.phone({.buyPrice = 25'000, .buyDate = now.addDays(-29)});
  records.phone({.buyPrice = 99'000, .buyDate = now.addDays(-90), .shopId = u"shop-2"_s});

  const StockInsights month = StockInsights::of(shop.dovra, test::testShopId, Period::month, 30, now);
  EXPECT_EQ(month.unitsSold, 1) << "the sale at 00:00 on the 1st counts for this month";
  EXPECT_EQ(month.profit, 5'000);
  ASSERT_EQ(month.slowMovers.size(), 1u);
  EXPECT_EQ(month.tiedUp, 20'000);

  const StockInsights all = StockInsights::of(shop.dovra, test::testShopId, Period::all, 15, now);
  EXPECT_EQ(all.unitsSold, 2);
  EXPECT_EQ(all.profit, 6'000);
  EXPECT_EQ(all.tiedUp, 45'000);
  EXPECT_EQ(StockInsights::of(shop.dovra, test::testShopId, Period::all, 90, now).tiedUp, 0);
  EXPECT_EQ(StockInsights::of(shop.dovra, QString(), Period::all, 90, now).tiedUp, 99'000) << "every shop's phones";
}

TEST(StockInsights, TheWeekIsSixDaysBackAtTheSameHour) {
  // An hour in the afternoon shows the difference between periods: the week keeps 15:30, while
  // month and year go back to midnight of their first day. All dates start at a fixed day in 2000.
  const DateTime now = DateTime::local(2026, 3, 9, 15, 30);
  EXPECT_EQ(StockInsights::startOf(Period::week, now), DateTime::local(2026, 3, 3, 15, 30));
  EXPECT_EQ(StockInsights::startOf(Period::month, now), DateTime::local(2026, 3, 1));
  EXPECT_EQ(StockInsights::startOf(Period::year, now), DateTime::local(2026, 1, 1));
  EXPECT_EQ(StockInsights::startOf(Period::all, now), DateTime::local(2000, 1, 1));
}

}  // namespace
}  // namespace kelvaro
