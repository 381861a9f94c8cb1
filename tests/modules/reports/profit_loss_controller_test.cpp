/*
 * A profit and loss controller is driven through its periods over a test shop, and its buckets,
 * sold phones and label are read back. Records go straight into the shop's boxes; the controller
 * works its figures out on a refresh or when the period or range changes, so a test must do one of
 * these before it reads. Money is checked as sums over the buckets, phones as ids in the order
 * shown.
 */
#include "modules/reports/profit_loss_controller.h"

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "core/expenses/expense_list.h"
#include "modules/branches/phone_location.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Noon by default keeps a date well away from midnight; tests of the range limits pass an hour of
// their own.
DateTime day(int year, int month, int date, int hour = 12) {
  return DateTime::local(year, month, date, hour);
}

// The fixture's clock stands at Monday 9 March 2026, 10:00.
class ProfitAndLoss : public testing::Test {
protected:
  // The phone is bought three days before its sale. Ids double as readable names in the expected
  // lists.
  Shared<PhoneRecord> sold(const QString& id, Rupees buy, Rupees price, DateTime on) {
    return records.phone(
        {.id = id, .buyPrice = buy, .buyDate = on.addDays(-3), .sellDate = on, .sellPrice = price, .buyer = u"Ali"_s});
  }
  void expense(const QString& id, Rupees amount, DateTime date) {
    shop.box(boxes::expenses)
        .putValue(id, ExpenseEntry{id, test::testShopId, amount, u"Rent"_s, {}, date, false}.toMap());
  }
  QStringList soldIds() const {
    QStringList ids;
    for (const auto& phone : controller.soldPhones()) ids << phone->clientId;
    return ids;
  }
  // Takes a pointer to a bucket member, so one loop can add up sales, costs or expenses over the
  // whole period.
  Rupees total(qint64 ProfitBucket::* figure) const {
    Rupees sum = 0;
    for (const ProfitBucket& slot : controller.buckets()) sum += slot.*figure;
    return sum;
  }

  test::ShopFixture shop;
  test::ShopRecords records{shop};
  Observable<QString> shopId{test::testShopId};
  ExpenseList expenses{shop.box(boxes::expenses)};
  // Declared last because it is constructed from the shop, the expense list and the shop id, which
  // must exist before it.
  ProfitLossController controller{shop.dovra, expenses, shopId};
};

// Profits run 8,500, 8,000 and 1,000, with the unpriced phone at the end. The phone of February,
// the deleted one and the other shop's must leave no trace in the list or the sums.
TEST_F(ProfitAndLoss, ThisMonthCountsItsPhonesAccessoriesAndExpensesTheMostProfitableFirst) {
  sold(u"small"_s, 20'000, 21'000, day(2026, 3, 2));
  sold(u"big"_s, 30'000, 38'000, day(2026, 3, 8));
  sold(u"february"_s, 30'000, 90'000, day(2026, 2, 27));
  sold(u"best"_s, 1'000, 9'500, day(2026, 3, 3));
  records.phone({.id = u"unpriced"_s, .buyDate = day(2026, 3, 1), .sellDate = day(2026, 3, 4)});
  records.phone({.id = u"gone"_s, .sellDate = day(2026, 3, 4), .sellPrice = 50'000, .deleted = true});
  records.movement(
      {.kind = movement_kind::sale, .quantity = -2, .unitPrice = 1'500, .unitCost = 900, .date = day(2026, 3, 5)});
  expense(u"rent"_s, 4'000, day(2026, 3, 1));
  // Another shop's phone.
  records.phone({.id = u"elsewhere"_s, .sellDate = day(2026, 3, 4), .sellPrice = 5, .shopId = u"shop-2"_s});

  controller.refresh();
  EXPECT_EQ(controller.period(), ProfitLossPeriod::month);
  EXPECT_EQ(controller.periodLabel(), u"March 2026"_s);
  ASSERT_EQ(controller.buckets().size(), 4u);
  EXPECT_EQ(soldIds(), (QStringList{u"best"_s, u"big"_s, u"small"_s, u"unpriced"_s}))
      << "a phone without a sell price makes nothing";
  EXPECT_EQ(total(&ProfitBucket::sales), 21'000 + 38'000 + 9'500 + 3'000);
  // The 10,000 belongs to the unpriced phone: it brings in no sales, yet its cost is counted. The
  // accessories cost 2 x 900 = 1,800.
  EXPECT_EQ(total(&ProfitBucket::costOfSales), 20'000 + 30'000 + 1'000 + 10'000 + 1'800);
  EXPECT_EQ(total(&ProfitBucket::expenses), 4'000);
  EXPECT_EQ(controller.buckets()[1].unitsSold, 1) << "the 8th is the second week's";
}

// The sales at midnight on 10 January and at 23:00 on 20 March sit just inside the limits; the
// other two phones and the expense fall outside.
TEST_F(ProfitAndLoss, ALongCustomRangeKeepsItsMonthsButNotTheDaysOutsideIt) {
  sold(u"5 Jan"_s, 10'000, 12'000, day(2026, 1, 5));
  sold(u"10 Jan"_s, 10'000, 13'000, day(2026, 1, 10, 0));
  sold(u"20 Mar"_s, 10'000, 14'000, day(2026, 3, 20, 23));
  sold(u"25 Mar"_s, 10'000, 15'000, day(2026, 3, 25));
  expense(u"early"_s, 700, day(2026, 1, 9));

  controller.setCustomRange(QDate(2026, 1, 10), QDate(2026, 3, 20));
  EXPECT_EQ(controller.period(), ProfitLossPeriod::custom);
  ASSERT_EQ(controller.buckets().size(), 3u);
  EXPECT_EQ(controller.buckets().front().label, u"Jan"_s);
  // The first bucket is cut to the chosen day rather than starting on 1 January. The last one ends
  // at midnight after 20 March, so its end is exclusive and the whole last day counts.
  EXPECT_EQ(controller.buckets().front().start, DateTime::local(2026, 1, 10));
  EXPECT_EQ(controller.buckets().back().end, DateTime::local(2026, 3, 21));
  EXPECT_EQ(soldIds(), (QStringList{u"20 Mar"_s, u"10 Jan"_s}));
  // 13,000 + 14,000 = 27,000. The bucket for January must not bring back the phone of the 5th.
  EXPECT_EQ(total(&ProfitBucket::sales), 27'000);
  EXPECT_EQ(total(&ProfitBucket::expenses), 0);
  EXPECT_EQ(controller.periodLabel(), u"10 Jan - 20 Mar"_s);
}

// The expense of 2023 is older than the first sale, so it sets the start: 2023 to 2026 makes four
// yearly buckets, with the sale of 2024 in the second.
TEST_F(ProfitAndLoss, AllTimeStartsInTheYearOfTheEarliestRecordCounted) {
  sold(u"first"_s, 10'000, 12'000, day(2024, 6, 1));
  expense(u"rent"_s, 2'000, day(2023, 6, 1));
  controller.setPeriod(ProfitLossPeriod::all);
  ASSERT_EQ(controller.buckets().size(), 4u);
  EXPECT_EQ(controller.periodLabel(), u"2023 – 2026"_s);
  EXPECT_EQ(controller.buckets().front().expenses, 2'000) << "the year before the first sale stays in";
  EXPECT_EQ(controller.buckets()[1].sales, 12'000);

  shop.box(boxes::expenses).remove(u"rent"_s);
  shop.box(boxes::phones).remove(u"first"_s);
  // With both records removed no earlier year is left, and the range falls back to the current
  // year alone.
  controller.refresh();
  ASSERT_EQ(controller.buckets().size(), 1u);
  EXPECT_EQ(controller.periodLabel(), u"2026"_s);
}

// Selecting no branch shows the phones of both, the larger profit first: 6,000 before 1,000. A
// refresh follows each selection so that the figures are worked out for the new branch.
TEST_F(ProfitAndLoss, FollowsTheBranchShown) {
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  sold(u"main"_s, 10'000, 11'000, day(2026, 3, 3));
  sold(u"saddar"_s, 10'000, 16'000, day(2026, 3, 4));
  PhoneLocation::place(shop.dovra, test::testShopId, u"saddar"_s, saddar);
  records.movement({.kind = movement_kind::sale, .quantity = -1, .unitPrice = 800, .date = day(2026, 3, 5)});

  Branches::select(shop.dovra, std::nullopt);
  controller.refresh();
  EXPECT_EQ(soldIds(), (QStringList{u"saddar"_s, u"main"_s}));
  Branches::select(shop.dovra, saddar);
  controller.refresh();
  EXPECT_EQ(soldIds(), (QStringList{u"saddar"_s}));
  EXPECT_EQ(total(&ProfitBucket::sales), 16'000) << "the accessory was sold in the main branch";
}

// The sale is added after the refresh, so it shows whether a period change reads the shop again.
// Setting the month already shown does nothing and the list stays empty; changing to the week
// works it out anew and finds the phone. A caller that wants fresh figures for the same period
// must use refresh.
TEST_F(ProfitAndLoss, ChoosingThePeriodShownWorksNothingOutAgain) {
  controller.refresh();
  sold(u"late"_s, 10'000, 12'000, day(2026, 3, 9, 9));
  controller.setPeriod(ProfitLossPeriod::month);
  EXPECT_TRUE(controller.soldPhones().empty());
  controller.setPeriod(ProfitLossPeriod::week);
  EXPECT_EQ(soldIds(), (QStringList{u"late"_s}));
  // The clock's day is a Monday, so the week runs from that day to Sunday the 15th. This label has
  // an en dash, while the custom range's has a hyphen.
  EXPECT_EQ(controller.periodLabel(), u"9 Mar – 15 Mar"_s);
}

}  // namespace
}  // namespace kelvaro
