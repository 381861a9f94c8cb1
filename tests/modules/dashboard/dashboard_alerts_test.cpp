/*
 * Feeds small hand-made stocks to DashboardAlerts and checks which products and phones raise an
 * alert, how the alert is worded and how long a closed one stays away. The fixture writes through
 * the shop's boxes, the finders lowStock and deadStock read those records back, and the rows they
 * return go on to the functions that build title and message. Number grouping in PkrFormatter is
 * shared by the whole program, so a test that turns it off turns it on again.
 */
#include "modules/dashboard/dashboard_alerts.h"

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "core/services/store_boxes.h"
#include "platform/clock.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using test::testShopId;

class DashboardAlertsTest : public testing::Test {
protected:
  DashboardAlertsTest() : records(shop) {}

  // The name doubles as client id and box key, so the movement below finds its product. The
  // product itself carries no count: stock comes from the movement, and an onHand of 0 writes
  // none, which leaves a product that was never moved. A negative onHand gives stock below zero.
  void product(const QString& name, qint64 reorderLevel, qint64 onHand) {
    Product product;
    product.clientId = name;
    product.shopId = testShopId;
    product.name = name;
    product.reorderLevel = reorderLevel;
    shop.box(boxes::products).put(name, product);
    if (onHand != 0) {
      records.movement({.product = name, .kind = movement_kind::adjust, .quantity = onHand});
    }
  }

  // Declared before records, which is built from it and must be destroyed first.
  test::ShopFixture shop;
  test::ShopRecords records;
};

TEST_F(DashboardAlertsTest, LowStockNamesTheEmptiestFirst) {
  product(u"Plenty"_s, 0, 5);
  product(u"Empty"_s, 0, 0);
  product(u"AtLevel"_s, 5, 5);
  product(u"AboveLevel"_s, 5, 6);
  product(u"LastOne"_s, 5, 1);
  product(u"Owed"_s, 0, -1);

  // Stock at or under the reorder level counts as low: 5 of 5 is in, 6 of 5 is out, and 0 counts
  // even at level 0. The order runs from least stock up: -1, 0, 1, 5.
  const std::vector<StockLevel> low = DashboardAlerts::lowStock(shop.dovra, testShopId);
  QStringList names;
  for (const StockLevel& level : low) names << level.product->name;
  EXPECT_EQ(names, (QStringList{u"Owed"_s, u"Empty"_s, u"LastOne"_s, u"AtLevel"_s}));
  // Out of stock means zero or less, here Owed and Empty. The message names the first three of the
  // four and marks the rest with an ellipsis.
  EXPECT_EQ(DashboardAlerts::lowStockAlert(low),
            (DashboardAlert{u"4 items are low on stock"_s, u"2 are out of stock · Owed, Empty, LastOne…"_s}));

  // AtLevel alone still has 5 pieces, so the out-of-stock part drops out of the message.
  EXPECT_EQ(DashboardAlerts::lowStockAlert({low[3]}), (DashboardAlert{u"1 item is low on stock"_s, u"AtLevel"_s}));
  EXPECT_EQ(DashboardAlerts::lowStockAlert({}), std::nullopt);
}

TEST_F(DashboardAlertsTest, DeadStockCountsWholeDaysOfUnsoldPhones) {
  const DateTime now = Clock::now();
  // Counted in hours, so "old" is exactly 60 days old and just qualifies, while "nearly", one hour
  // younger, has only 59 whole days. The other three are old enough but returned, sold or deleted.
  const DateTime sixtyDays = now - std::chrono::hours(24 * 60);
  records.phone({.id = u"old"_s, .buyPrice = 25'000, .buyDate = sixtyDays});
  records.phone({.id = u"nearly"_s, .buyDate = sixtyDays + std::chrono::hours(1)});
  records.phone({.id = u"returned"_s, .buyDate = sixtyDays, .returned = true});
  records.phone({.id = u"sold"_s, .buyDate = sixtyDays, .sellDate = now, .sellPrice = 1});
  records.phone({.id = u"deleted"_s, .buyDate = sixtyDays, .deleted = true});

  const std::vector<SlowMoverRow> dead = DashboardAlerts::deadStock(shop.dovra, testShopId, now);
  ASSERT_EQ(dead.size(), 1U);
  EXPECT_EQ(dead[0].phone->clientId, u"old"_s);

  PkrFormatter::setUsesLacCrore(false);
  EXPECT_EQ(DashboardAlerts::deadStockAlert(dead, true),
            (DashboardAlert{u"1 phone unsold for 60+ days"_s,
                            u"PKR 25,000 tied up at cost · oldest 60 days. Consider a discount or returning them to "
                            "the supplier."_s}));
  PkrFormatter::setUsesLacCrore(true);
  // The same row given twice is enough to reach the plural. With costs hidden a dash stands in for
  // the amount.
  const std::optional<DashboardAlert> hidden = DashboardAlerts::deadStockAlert({dead[0], dead[0]}, false);
  ASSERT_TRUE(hidden);
  EXPECT_EQ(hidden->title, u"2 phones unsold for 60+ days"_s);
  EXPECT_TRUE(hidden->message.startsWith(u"PKR — tied up"_s));
}

TEST_F(DashboardAlertsTest, AClosedAlertReturnsOnTheNextDay) {
  const DateTime lateEvening = DateTime::local(2026, 3, 9, 23, 59);
  DashboardAlerts::dismiss(shop.dovra, DashboardAlerts::lowStockKey, lateEvening);
  // The check is made for midnight at the start of the day, earlier than the dismissal itself:
  // only the calendar day counts, not the time passed.
  EXPECT_TRUE(DashboardAlerts::dismissedToday(shop.dovra, DashboardAlerts::lowStockKey, DateTime::local(2026, 3, 9)));
  EXPECT_FALSE(DashboardAlerts::dismissedToday(shop.dovra, DashboardAlerts::deadStockKey, lateEvening));
  // Two minutes after the dismissal, but already the next day.
  EXPECT_FALSE(
      DashboardAlerts::dismissedToday(shop.dovra, DashboardAlerts::lowStockKey, DateTime::local(2026, 3, 10, 0, 1)));

  // A stored value in another form, unpadded text or a number, does not count as dismissed, so the
  // alert shows.
  shop.box(boxes::settings).put(DashboardAlerts::deadStockKey, Value(u"2026-3-9"_s));
  EXPECT_FALSE(DashboardAlerts::dismissedToday(shop.dovra, DashboardAlerts::deadStockKey, lateEvening));
  shop.box(boxes::settings).put(DashboardAlerts::deadStockKey, Value(qint64(20260309)));
  EXPECT_FALSE(DashboardAlerts::dismissedToday(shop.dovra, DashboardAlerts::deadStockKey, lateEvening));
}

}  // namespace
}  // namespace kelvaro
