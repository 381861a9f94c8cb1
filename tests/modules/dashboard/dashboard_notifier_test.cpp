/*
 * Checks when the dashboard recomputes its figures, by counting computations, and how its range
 * and quick links are kept. Writes to the store start a delayed computation, while showing the
 * dashboard or changing the range computes at once. Hidden, it computes nothing. The layout tests
 * at the end stand apart and read the settings box through fresh DashboardLayout objects.
 */
#include "modules/dashboard/dashboard_notifier.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include "core/services/store_boxes.h"
#include "platform/clock.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using test::testShopId;

// Runs an event loop for the given time. Timers fire only while a loop runs, so merely sleeping
// would keep a delayed computation from ever happening.
void waitFor(std::chrono::milliseconds time) {
  QEventLoop wait;
  QTimer::singleShot(time, &wait, &QEventLoop::quit);
  wait.exec();
}

class DashboardNotifierTest : public testing::Test {
protected:
  DashboardNotifierTest() : records(shop), shopId(testShopId), notifier(shop.dovra, shopId, branches) {}

  test::ShopFixture shop;
  test::ShopRecords records;
  Observable<QString> shopId;
  Observable<BranchState> branches;
  // Declared last because it is built from the shop, the shop id and the branches, and must be
  // gone before them.
  DashboardStatsNotifier notifier;
};

TEST_F(DashboardNotifierTest, ABurstOfWritesIsWorkedOutOnceAfterItsLast) {
  notifier.setShown(true);
  // Showing has already computed once, so the test measures from here rather than from zero.
  const qint64 before = notifier.computations();
  // Each phone needs its own id to end up as five in stock. The loop returns to no event loop, so
  // nothing is computed yet.
  for (int i = 0; i < 5; ++i) records.phone({.id = u"p"_s + QString::number(i)});
  EXPECT_EQ(notifier.computations(), before);
  // The extra 150 ms leave room for a late timer.
  waitFor(DashboardStatsNotifier::delay + std::chrono::milliseconds(150));
  EXPECT_EQ(notifier.computations(), before + 1);
  EXPECT_EQ(notifier.stats().inStockCount, 5);
}

TEST_F(DashboardNotifierTest, ANewRangeShowsAtOnceAndNoOldOneFollows) {
  notifier.setShown(true);
  records.phone({.buyDate = Clock::now().addDays(-10)});
  waitFor(std::chrono::milliseconds(100));
  // The phone was bought ten days ago, so it is outside today's range but in stock. That it is
  // counted shows the new range was computed from the current store, with the write's own
  // computation still to come.
  notifier.setRange(DashboardRange::preset(DashboardRangePreset::today));
  EXPECT_EQ(notifier.stats().rangeBoughtCount, 0);
  EXPECT_EQ(notifier.stats().inStockCount, 1);
  const qint64 after = notifier.computations();
  waitFor(DashboardStatsNotifier::delay + std::chrono::milliseconds(150));
  // The computation the write had started must be dropped; otherwise it would raise the count
  // here.
  EXPECT_EQ(notifier.computations(), after);
}

TEST_F(DashboardNotifierTest, WorksNothingOutWhileHidden) {
  records.phone({});
  waitFor(DashboardStatsNotifier::delay + std::chrono::milliseconds(150));
  // The write while hidden is not lost: showing the dashboard computes once and finds the phone.
  EXPECT_EQ(notifier.computations(), 0);
  notifier.setShown(true);
  EXPECT_EQ(notifier.computations(), 1);
  EXPECT_EQ(notifier.stats().inStockCount, 1);
}

TEST_F(DashboardNotifierTest, TodayMovesOnAtMidnight) {
  records.phone({.buyDate = Clock::now(), .sellDate = Clock::now(), .sellPrice = 15'000});
  notifier.setRange(DashboardRange::preset(DashboardRangePreset::today));
  notifier.setShown(true);
  EXPECT_EQ(notifier.stats().rangeSoldCount, 1);

  notifier.setShown(false);
  // The day changes while the dashboard is hidden, so showing it has to renew the range before
  // computing. The sale of 9 March then falls outside both the range and today.
  shop.clock.set(DateTime::local(2026, 3, 10, 0, 20));
  notifier.setShown(true);
  EXPECT_EQ(notifier.range().end(), DateTime::local(2026, 3, 10));
  EXPECT_EQ(notifier.stats().rangeSoldCount, 0);
  EXPECT_EQ(notifier.stats().todaySoldCount, 0);

  const DashboardRange chosen = DashboardRange::custom(DateTime::local(2026, 3, 1), DateTime::local(2026, 3, 9));
  notifier.setRange(chosen);
  shop.clock.set(DateTime::local(2026, 3, 11, 9));
  notifier.refresh();
  // Chosen dates do not move with the clock, so the sale of 9 March stays inside two days later.
  EXPECT_EQ(notifier.range(), chosen);
  EXPECT_EQ(notifier.stats().rangeSoldCount, 1);
}

TEST_F(DashboardNotifierTest, ANewShopStartsFromTheLastThirtyDays) {
  notifier.setRange(DashboardRange::preset(DashboardRangePreset::today));
  shopId.set(u"shop-2"_s);
  EXPECT_EQ(notifier.range().kind(), DashboardRangePreset::last30Days);
}

TEST(DashboardLayoutTest, QuickLinksToggleAndKeepTheirStoredOrder) {
  test::ShopFixture shop;
  DashboardLayout layout(shop.dovra);
  EXPECT_EQ(layout.quickLinks(), DashboardLayout::defaultLinks);

  layout.toggleQuickLink(u"/pos"_s);
  EXPECT_FALSE(layout.quickLinks().contains(u"/pos"_s));
  // Switching a link off and on again puts it at the end, not back in its old place.
  layout.toggleQuickLink(u"/pos"_s);
  EXPECT_EQ(layout.quickLinks().back(), u"/pos"_s);
  EXPECT_EQ(DashboardLayout(shop.dovra).quickLinks(), layout.quickLinks());

  // Something other than a list falls back to the defaults, and a list keeps its texts and drops
  // the number. An empty list is a valid choice and stays empty.
  shop.box(boxes::settings).put(DashboardLayout::settingName, Value(u"/pos"_s));
  EXPECT_EQ(DashboardLayout(shop.dovra).quickLinks(), DashboardLayout::defaultLinks);
  shop.box(boxes::settings).put(DashboardLayout::settingName, Value(ValueList{Value(u"/pos"_s), Value(qint64(3))}));
  EXPECT_EQ(DashboardLayout(shop.dovra).quickLinks(), QStringList{u"/pos"_s});
  shop.box(boxes::settings).put(DashboardLayout::settingName, Value(ValueList{}));
  EXPECT_TRUE(DashboardLayout(shop.dovra).quickLinks().isEmpty());
}

}  // namespace
}  // namespace kelvaro
