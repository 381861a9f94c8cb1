/*
 * Checks how sales are credited to salesmen and what commission they earn. assign() ties a phone
 * or invoice id to a name in the side records, setRate() keeps a rate per name, and report() joins
 * both with the sales of a period. Names are matched without regard to case throughout, so tests
 * spell them differently on purpose.
 */
#include "modules/sales/salesmen.h"

#include <gmock/gmock.h>

#include "support/recording_sync.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;
using testing::ElementsAre;

DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

class SalesmenTest : public testing::Test {
protected:
  ShopFixture shop;
  test::ShopRecords records{shop};
  test::RecordingSync sync;
  Salesmen salesmen{shop.dovra, test::testShopId, sync};
};

TEST_F(SalesmenTest, ASalesmanIsKnownByTheNameInAnyCase) {
  salesmen.assign(u"phone-1"_s, u"  Ziv "_s);
  salesmen.setRate(u"ziv"_s, 250);
  // The row is stored under "sm:" and the sale's id. Its text keeps the trimmed name as typed, and
  // its key holds the lower-case form used for matching.
  const auto row = shop.box(boxes::shopExtras).get(u"sm:phone-1"_s);
  EXPECT_EQ(row->text, u"Ziv"_s);
  EXPECT_EQ(row->key, u"ziv"_s);
  EXPECT_EQ(salesmen.salesmanOf(u"phone-1"_s), u"Ziv"_s);
  EXPECT_EQ(salesmen.rateBps(u"ZIV"_s), 250);
  // One request for the assignment and one for the rate.
  EXPECT_EQ(sync.requests, 2);

  salesmen.assign(u"phone-1"_s, u" "_s);  // a blank name changes nothing
  EXPECT_EQ(salesmen.salesmanOf(u"phone-1"_s), u"Ziv"_s);
  salesmen.assign(u"phone-1"_s, u"Bilal"_s);
  EXPECT_EQ(salesmen.salesmanOf(u"phone-1"_s), u"Bilal"_s);
  salesmen.setRate(u"Bilal"_s, -50);
  // A negative rate is stored as zero.
  EXPECT_EQ(salesmen.rateBps(u"bilal"_s), 0);
  EXPECT_EQ(salesmen.salesmanOf(u"nothing"_s), std::nullopt);
}

TEST_F(SalesmenTest, CommissionIsARateOfTheProfit) {
  // The rate is in hundredths of a percent: 12'345 × 250 / 10'000 is 308.6, rounded to 309. A loss
  // earns nothing instead of a negative commission.
  EXPECT_EQ((SalesmanRow{.rateBps = 250, .profit = 12'345}).commission(), 309);
  EXPECT_EQ((SalesmanRow{.rateBps = 250, .profit = -1'000}).commission(), 0);
  EXPECT_EQ((SalesmanRow{.rateBps = 150, .profit = 100}).commission(), 2);  // 1.5 rounds away from zero
}

TEST_F(SalesmenTest, TheTypedNameComesFirstThenTheUsersThenEveryoneAssigned) {
  for (const auto& [id, name, role] :
       {std::tuple(u"u1"_s, u"Bilal"_s, u"cashier"_s), std::tuple(u"u2"_s, u"Ziv"_s, u"owner"_s),
        std::tuple(u"u3"_s, u"Asad"_s, u"cashier"_s)}) {
    UserModel user;
    user.id = id;
    user.shopId = test::testShopId;
    user.name = name;
    user.role = role;
    // Asad is inactive and so is missing from both lists below.
    user.isActive = id != u"u3"_s;
    shop.box(boxes::users).put(id, user);
  }
  salesmen.assign(u"i1"_s, u"Hamid"_s);
  salesmen.assign(u"i2"_s, u"BILAL"_s);
  // The typed name is trimmed but keeps its own spelling, and stands in for the user Ziv. "BILAL"
  // adds no second entry beside the user Bilal.
  EXPECT_THAT(salesmen.candidates(u" ziv"_s), ElementsAre(u"ziv"_s, u"Bilal"_s, u"Hamid"_s));
  EXPECT_THAT(salesmen.candidates(std::nullopt), ElementsAre(u"Ziv"_s, u"Bilal"_s, u"Hamid"_s));
}

TEST_F(SalesmenTest, TheReportCountsTheDaysWholeAndOnlySalesStillStanding) {
  const DateTime from = day(-6);
  const DateTime to = day(-1);
  const auto sold = [&](const QString& id, DateTime when, const QString& salesman, bool deleted = false) {
    records.phone({.id = id, .buyPrice = 10'000, .sellDate = when, .sellPrice = 12'000, .deleted = deleted});
    salesmen.assign(id, salesman);
  };
  // The period runs to the end of day(-1), although `to` itself is a time within the test's days:
  // 23:59 counts and the midnight after it does not. At the other end the first midnight of
  // day(-6) counts.
  sold(u"last-minute"_s, day(-1).startOfDay() + std::chrono::minutes(23 * 60 + 59), u"Ziv"_s);
  sold(u"next-day"_s, day(0).startOfDay(), u"Ziv"_s);
  sold(u"first-day"_s, day(-6).startOfDay(), u"ziv"_s);
  sold(u"deleted"_s, day(-2), u"Ziv"_s, true);
  sold(u"other"_s, day(-2), u"Bilal"_s);
  records.phone({.id = u"unassigned"_s, .sellDate = day(-2), .sellPrice = 99'000});

  // Two pieces sold at 1'500 and bought at 1'200 give 3'000 in sales and 600 in profit, credited
  // through the invoice with the same bill.
  records.movement({.quantity = -2, .unitPrice = 1'500, .unitCost = 1'200, .bill = u"b1"_s});
  records.invoice({.id = u"with-bill"_s, .date = day(-3), .bill = u"b1"_s});
  salesmen.assign(u"with-bill"_s, u"Bilal"_s);
  // Without a bill there are no goods to count, so its total of 50'000 adds nothing to Bilal's
  // sales.
  records.invoice({.id = u"no-bill"_s, .date = day(-3), .total = 50'000});
  salesmen.assign(u"no-bill"_s, u"Bilal"_s);
  // Shares bill b1 with the live invoice; counting it would double the 3'000.
  records.invoice({.id = u"cancelled"_s, .date = day(-3), .bill = u"b1"_s, .cancelled = true});
  salesmen.assign(u"cancelled"_s, u"Bilal"_s);
  salesmen.setRate(u"Ziv"_s, 1'000);

  const std::vector<SalesmanRow> rows = salesmen.report(from, to);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].name, u"ziv"_s);  // as written on the first of its sales met
  EXPECT_EQ(rows[0].phones, 2);
  EXPECT_EQ(rows[0].sales, 24'000);
  EXPECT_EQ(rows[0].profit, 4'000);
  EXPECT_EQ(rows[0].commission(), 400);
  EXPECT_EQ(rows[1].name, u"Bilal"_s);
  // Goods on a bill raise the sales and profit but not the count of phones.
  EXPECT_EQ(rows[1].phones, 1);
  EXPECT_EQ(rows[1].sales, 12'000 + 3'000);
  EXPECT_EQ(rows[1].profit, 2'000 + 600);
}

}  // namespace
}  // namespace kelvaro
