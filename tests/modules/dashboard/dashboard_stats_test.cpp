/*
 * Computes a small shop's dashboard figures and day summary and compares them with sums done by
 * hand. The fixture fills phones, stock movements and expenses, including records that must not
 * count, and the tests gather them over different ranges. Expected numbers in every test depend on
 * that one set of records, so changing a record means working the sums out again. DaySummaryText
 * builds on the same shop and checks the text made from it.
 */
#include "modules/dashboard/dashboard_stats.h"

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "modules/dashboard/day_summary.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/sales/invoice_book.h"
#include "platform/clock.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using test::ShopFixture;
using test::testShopId;

DateTime at(int month, int day, int hour = 0) {
  return DateTime::local(2026, month, day, hour);
}

// A small shop worked out by hand; the clock stands at Monday 9 March 2026, 10:00.
class DashboardFigures : public testing::Test {
protected:
  DashboardFigures() : records(shop), invoices(shop.dovra) {
    // Only "old" and "blank" are left in stock, 20,000 + 5,000. The brand of spaces must be
    // grouped under "Unknown".
    records.phone({.id = u"old"_s, .buyPrice = 20'000, .buyDate = at(2, 1)});
    records.phone({.id = u"blank"_s, .buyPrice = 5'000, .buyDate = at(3, 5), .brand = u"  "_s});
    records.phone({.id = u"today"_s,
                   .buyPrice = 50'000,
                   .buyDate = at(3, 9, 9),
                   .sellDate = at(3, 9, 9),
                   .sellPrice = 60'000,
                   .brand = u"Apple"_s});
    // Sold without a price: it counts as a sold phone but adds neither revenue nor a loss of its
    // cost.
    records.phone({.id = u"unpriced"_s, .buyDate = at(1, 1), .sellDate = at(3, 4)});
    // 45,000 less 15,000 paid leaves 30,000 pending. The plan of "paid" is complete and no longer
    // counts as pending.
    records.phone({.id = u"qist"_s,
                   .buyPrice = 30'000,
                   .buyDate = at(1, 1),
                   .sellDate = at(2, 1),
                   .sellPrice = 45'000,
                   .qist = true,
                   .installmentPaid = 15'000});
    records.phone({.id = u"paid"_s,
                   .buyDate = at(1, 1),
                   .sellDate = at(2, 1),
                   .sellPrice = 12'000,
                   .qist = true,
                   .installmentPaid = 12'000});
    // A deleted phone never counts, and one of another shop counts only when no shop is asked for.
    records.phone({.id = u"gone"_s, .buyPrice = 99'000, .deleted = true});
    records.phone({.id = u"elsewhere"_s, .buyPrice = 7'000, .shopId = u"shop-2"_s});

    // Sales carry negative quantities: two cases bring 2,000 with a profit of 2 x 400 = 800. The
    // one returned takes back 1,000 and 400 on the day it came back.
    records.movement({.quantity = -2, .unitPrice = 1'000, .unitCost = 600, .date = at(3, 9, 8)});
    records.movement(
        {.kind = movement_kind::returnIn, .quantity = 1, .unitPrice = 1'000, .unitCost = 600, .date = at(3, 6)});
    // These kinds move stock without being sales. They are dated today, so one counted by mistake
    // would show in today's figures.
    for (const QString& kind :
         {movement_kind::purchase, movement_kind::adjust, movement_kind::returnOut, movement_kind::opening}) {
      records.movement({.kind = kind, .quantity = 5, .unitPrice = 700, .unitCost = 700, .date = at(3, 9)});
    }
    // The line total wins over quantity times price: revenue is 1,500 rather than 2,000, and
    // profit 1,500 - 2 x 500 = 500.
    records.movement({.quantity = -2, .unitPrice = 1'000, .unitCost = 500, .lineTotal = 1'500, .date = at(3, 2)});
    records.movement({.quantity = -1, .unitPrice = 9'000, .date = at(3, 9), .deleted = true});

    expense(u"e1"_s, 3'000, at(3, 9, 9));
    expense(u"e2"_s, 1'000, at(3, 2));
    expense(u"e3"_s, 500, at(3, 9), u"shop-2"_s);
    // A value that is not an expense record has to be passed over without upsetting the sum.
    shop.box(boxes::expenses).putValue(u"broken"_s, Value(u"not an expense"_s));
  }

  void expense(const QString& id, Rupees amount, DateTime date, const QString& shopId = testShopId) {
    // Stored as a plain map through putValue, the same way as the broken entry.
    shop.box(boxes::expenses).putValue(id, ExpenseEntry{id, shopId, amount, u"Rent"_s, {}, date, false}.toMap());
  }

  DashboardStats stats(const DashboardRange& range, const QString& shopId = testShopId) {
    return DashboardStats::gather(shop.dovra, invoices, shopId, range, Clock::now());
  }

  ShopFixture shop;
  test::ShopRecords records;
  InvoiceBook invoices;
};

TEST_F(DashboardFigures, TodayAndTheWeekAddUpByHand) {
  // Runs from 3 to 9 March, so the sale and the expense of 2 March lie just outside.
  const DashboardStats s = stats(DashboardRange::preset(DashboardRangePreset::last7Days, Clock::now()));

  EXPECT_EQ(s.inStockCount, 2);
  EXPECT_EQ(s.inStockCost, 25'000);
  EXPECT_EQ(s.phonesSold, 4);
  EXPECT_EQ(s.todaySoldCount, 1);
  EXPECT_EQ(s.todayRevenue, 62'000);  // the phone and two cases
  // 10,000 on the phone and 800 on the cases. Expenses are not taken off.
  EXPECT_EQ(s.todayProfit, 10'800);
  EXPECT_EQ(s.todayBoughtCount, 1);
  EXPECT_EQ(s.todayBoughtCost, 50'000);
  EXPECT_EQ(s.pendingQistPlans, 1);
  EXPECT_EQ(s.pendingQistAmount, 30'000);

  // "today" and the unpriced phone of 4 March.
  EXPECT_EQ(s.rangeSoldCount, 2);
  EXPECT_EQ(s.rangeRevenue, 61'000);  // a case came back on Friday
  // 10,800 less the 400 of the returned case.
  EXPECT_EQ(s.rangeProfit, 10'400);
  EXPECT_EQ(s.rangeBoughtCount, 2);
  EXPECT_EQ(s.rangeBoughtCost, 55'000);
  EXPECT_EQ(s.rangeExpenses, 3'000);

  EXPECT_EQ(s.stockByBrand, (std::vector<BrandStock>{{u"Samsung"_s, 20'000, 1}, {u"Unknown"_s, 5'000, 1}}));
  // The shop's six phones that are not deleted, sold ones included, newest purchase first. The
  // last three share one buying date, so their order is left unchecked.
  ASSERT_EQ(s.recentPhones.size(), 6U);
  EXPECT_EQ(s.recentPhones[0]->clientId, u"today"_s);
  EXPECT_EQ(s.recentPhones[1]->clientId, u"blank"_s);
  EXPECT_EQ(s.recentPhones[2]->clientId, u"old"_s);

  // Days without business keep their point, so index 2 is 5 March. Values follow the label as
  // sales, purchases and profit, and a return makes a day negative.
  ASSERT_EQ(s.trend.size(), 7U);
  EXPECT_EQ(s.trend.front().label, u"3 Mar"_s);
  EXPECT_EQ(s.trend[2], (TrendPoint{u"5 Mar"_s, 0, 5'000, 0}));
  EXPECT_EQ(s.trend[3], (TrendPoint{u"6 Mar"_s, -1'000, 0, -400}));
  EXPECT_EQ(s.trend.back(), (TrendPoint{u"9 Mar"_s, 62'000, 50'000, 10'800}));
}

TEST_F(DashboardFigures, WeeklyBucketsEndWithTheRange) {
  // 28 days of February and 4 of March make 32, the first length with weekly buckets. Four are
  // full and the last is cut off at the end of the range.
  const DashboardStats s = stats(DashboardRange::custom(at(2, 1), at(3, 4)));
  ASSERT_EQ(s.trend.size(), 5U);
  EXPECT_EQ(s.trend.front().label, u"1 Feb-7 Feb"_s);
  EXPECT_EQ(s.trend.back().label, u"1 Mar-4 Mar"_s);
  Rupees sales = 0;
  Rupees purchases = 0;
  Rupees profit = 0;
  for (const TrendPoint& point : s.trend) {
    sales += point.sales;
    purchases += point.purchases;
    profit += point.profit;
  }
  // Every amount must land in exactly one bucket, so the points add up to the range's own totals.
  EXPECT_EQ(sales, s.rangeRevenue);
  EXPECT_EQ(purchases, s.rangeBoughtCost);
  EXPECT_EQ(profit, s.rangeProfit);
  EXPECT_EQ(s.rangeRevenue, 45'000 + 12'000 + 1'500);
  EXPECT_EQ(s.rangeProfit, 15'000 + 2'000 + 500);

  EXPECT_EQ(stats(DashboardRange::custom(at(1, 1), at(7, 30))).trend.size(), 8U);  // 211 days: seven of 30 and one of 1
}

TEST_F(DashboardFigures, WithoutAShopEveryShopCounts) {
  // An empty shop id means all shops: "elsewhere" joins the stock, and today's expenses are 3,000
  // + 500.
  const DashboardStats s = stats(DashboardRange::preset(DashboardRangePreset::today, Clock::now()), {});
  EXPECT_EQ(s.inStockCount, 3);
  EXPECT_EQ(s.rangeExpenses, 3'500);
}

TEST(DashboardFiguresOfNothing, AreZeroWithOnePointPerBucket) {
  ShopFixture shop;
  const InvoiceBook invoices(shop.dovra);
  const DashboardStats s =
      DashboardStats::gather(shop.dovra, invoices, testShopId,
                             DashboardRange::preset(DashboardRangePreset::today, Clock::now()), Clock::now());
  EXPECT_EQ(s.trend, (std::vector<TrendPoint>{{u"9 Mar"_s}}));
  // Apart from the trend, everything must equal a freshly made DashboardStats.
  EXPECT_EQ(s, (DashboardStats{.trend = s.trend}));
}

class DaySummaryText : public DashboardFigures {
protected:
  // Grouping outlives the test, so the destructor sets it back for the tests that follow.
  DaySummaryText() { PkrFormatter::setUsesLacCrore(false); }
  ~DaySummaryText() override { PkrFormatter::setUsesLacCrore(true); }

  DaySummary summary(DateTime now, bool showsCost = true) {
    // The ledger directory is empty, so both debts read PKR 0 here whatever the records hold.
    return DaySummary::build(shop.dovra, invoices, LedgerDirectory(), testShopId, now, showsCost);
  }
};

TEST_F(DaySummaryText, TellsTheDayInElevenLines) {
  // The sold line counts phones only, but its amount includes the two cases. The net is 10,800
  // profit less 3,000 expenses.
  EXPECT_EQ(summary(Clock::now()).toText(),
            u"Kelvaro — 09/03/2026\n"
            "\n"
            "Sold: 1 phone — PKR 62,000\n"
            "Profit: PKR 10,800\n"
            "Bought: 1 phone — PKR 50,000\n"
            "Expenses: PKR 3,000\n"
            "Net for the day: PKR 7,800\n"
            "\n"
            "In stock: 2 phones (PKR 25,000 at cost)\n"
            "Customers owe you: PKR 0\n"
            "You owe suppliers: PKR 0"_s);
}

TEST_F(DaySummaryText, LeavesOutCostsAndExpensesForWhoMayNotSeeThem) {
  // Without costs, the profit, the buying amounts and the stock's cost go. The net goes too, since
  // adding the 3,000 expenses to it would give the profit away.
  EXPECT_EQ(summary(Clock::now(), false).toText(),
            u"Kelvaro — 09/03/2026\n"
            "\n"
            "Sold: 1 phone — PKR 62,000\n"
            "Bought: 1 phone\n"
            "Expenses: PKR 3,000\n"
            "\n"
            "In stock: 2 phones\n"
            "Customers owe you: PKR 0\n"
            "You owe suppliers: PKR 0"_s);
  DaySummary withoutExpenses = summary(Clock::now());
  withoutExpenses.showsExpenses = false;
  const QString text = withoutExpenses.toText();
  EXPECT_FALSE(text.contains(u"Expenses"_s)) << text.toStdString();
  EXPECT_FALSE(text.contains(u"Net for the day"_s)) << "the net would tell the expenses";
  EXPECT_TRUE(text.contains(u"Profit: PKR 10,800"_s));
}

TEST_F(DaySummaryText, AfterMidnightReportsTheNewDay) {
  // At 00:30 the summary is already about 10 March, so the sales and expenses of the 9th are gone.
  // The indexes count the blank line after the title.
  const QStringList lines = summary(at(3, 10) + std::chrono::minutes(30)).toText().split(u'\n');
  EXPECT_EQ(lines[0], u"Kelvaro — 10/03/2026"_s);
  EXPECT_EQ(lines[2], u"Sold: 0 phones — PKR 0"_s);
  EXPECT_EQ(lines[5], u"Expenses: PKR 0"_s);
}

TEST_F(DaySummaryText, ALossCarriesItsSign) {
  DaySummary loss;
  // Expenses stay at zero, so the net equals the loss. The sign stands before the currency.
  loss.profit = -1'500;
  loss.stockCount = 1;
  const QStringList lines = loss.toText().split(u'\n');
  EXPECT_EQ(lines[6], u"Net for the day: -PKR 1,500"_s);
  EXPECT_EQ(lines[8], u"In stock: 1 phone (PKR 0 at cost)"_s);
}

}  // namespace
}  // namespace kelvaro
