/*
 * Checks two reports worked out from a list of phones: the best-selling models of a period and the
 * unsold phones that have waited longest. Period and present moment are passed in, so fixed dates
 * give the same figures on every run.
 */
#include "core/util/stock_insights_report.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using Phones = std::vector<std::shared_ptr<const PhoneRecord>>;

// The sale date and the price are independent: a date without a price is a sale whose price is
// unknown. The default cost of 20,000 is what the expected profit rests on.
std::shared_ptr<const PhoneRecord> phone(QString brand, QString model, DateTime bought,
                                         std::optional<DateTime> sold = std::nullopt,
                                         std::optional<Rupees> price = std::nullopt, Rupees cost = 20'000) {
  auto made = std::make_shared<PhoneRecord>();
  made->brand = std::move(brand);
  made->model = std::move(model);
  made->buyDate = bought;
  made->buyPrice = cost;
  made->sellDate = sold;
  made->sellPrice = price;
  return made;
}

TEST(StockInsightsReport, BestSellersGroupModelsInAnyCaseAndAverageWholeDays) {
  const DateTime from = DateTime::local(2026, 3, 1);
  const DateTime to = DateTime::local(2026, 3, 31, 23, 59, 59);
  const DateTime bought = DateTime::local(2026, 3, 2, 12);
  const Phones phones = {
      phone(u"Samsung"_s, u"A15"_s, bought, bought.addDays(1), 25'000),
      phone(u"SAMSUNG"_s, u"a15"_s, bought, bought.addDays(2) + std::chrono::hours(5), 19'000),
      phone(u"Samsung"_s, u"A15"_s, bought.addDays(4), bought.addDays(2), std::nullopt),  // sold before it was bought
      phone(u"Vivo"_s, u"Y21"_s, bought, to, 30'000),
      phone(u"Vivo"_s, u"Y21"_s, bought, to + std::chrono::microseconds(1), 30'000),
      phone(u"Tecno"_s, u"Spark"_s, bought),
  };
  // The end of the period is included: the Vivo sold exactly at `to` counts, the one sold a
  // microsecond later does not. The unsold Tecno gives no row.
  const std::vector<BestSellerRow> rows = StockInsightsReport::bestSellers(phones, from, to);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].brand, u"Samsung"_s);
  EXPECT_EQ(rows[0].units, 3);
  EXPECT_EQ(rows[0].revenue, 44'000);
  // 25,000 - 20,000 = 5,000 and 19,000 - 20,000 = -1,000 make 4,000.
  EXPECT_EQ(rows[0].profit, 4'000);  // one sold at a loss, one without a price
  // Whole days are 1, 2 (the five hours are dropped) and 2 for the reversed dates, whose sign is
  // ignored: 5 / 3 = 1.67, rounded to one decimal.
  EXPECT_DOUBLE_EQ(rows[0].avgDays, 1.7);
  EXPECT_EQ(rows[1].units, 1);
}

TEST(StockInsightsReport, SlowMoversHaveWaitedWholeDays) {
  const DateTime now = DateTime::local(2026, 5, 1, 12);
  const Phones phones = {
      phone(u"A"_s, u"1"_s, now - std::chrono::hours(59 * 24 + 23)),
      phone(u"B"_s, u"2"_s, now - std::chrono::hours(60 * 24)),
      phone(u"C"_s, u"3"_s, now - std::chrono::hours(90 * 24)),
      phone(u"D"_s, u"4"_s, now - std::chrono::hours(90 * 24), now),
  };
  // The limit is included and compared in whole days: 59 days and 23 hours are 59 and stay out,
  // exactly 60 is in. The phone sold at `now` is out, and the longest wait comes first.
  const std::vector<SlowMoverRow> rows = StockInsightsReport::slowMoving(phones, 60, now);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].phone->brand, u"C"_s);
  EXPECT_EQ(rows[0].days, 90);
  EXPECT_EQ(rows[1].days, 60);
  EXPECT_TRUE(StockInsightsReport::slowMoving({}, 0, now).empty());
}

}  // namespace
}  // namespace kelvaro
