/*
 * Checks the summary of the week ahead: cheques and dues to settle, money that is safe to spend,
 * risky events of the past week, and the strip that shows them. The first two tests pass lists
 * straight to TodaySummary::build, which isolates its date limits. The last one fills a store and
 * compares the full gather with the lighter gatherMoney, which must agree on the amounts.
 */
#include "modules/dashboard/today_summary.h"

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "core/services/store_boxes.h"
#include "data/models/party_type.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/warranty/warranty_book.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/stock_shop.h"

namespace kelvaro {
namespace {

// Monday 9 March 2026, 10:00; the week runs to Monday 16 March.
DateTime mondayMorning() {
  return DateTime::local(2026, 3, 9, 10);
}

// Received and pending unless told otherwise, so a test names only what differs.
Cheque cheque(Rupees amount, DateTime date, const QString& direction = cheque_direction::received,
              const QString& status = cheque_status::pending) {
  Cheque c;
  c.amount = amount;
  c.chequeDate = date;
  c.direction = direction;
  c.status = status;
  return c;
}

DueRow due(const QString& partyType, Rupees amount, DateTime date) {
  DueRow row;
  row.partyType = partyType;
  row.amount = amount;
  row.dueDate = date;
  return row;
}

AuditEvent event(const QString& action, DateTime at) {
  AuditEvent e;
  e.action = action;
  e.at = at;
  e.summary = action;
  return e;
}

TEST(TodaySummaryTest, TheWeekAheadCountsEverythingDueByItsEnd) {
  // The amounts double from cheque to cheque, so a wrong total tells which ones were counted.
  const Cheque cheques[] = {
      cheque(1'000, DateTime::local(2026, 3, 16, 18)),  // seven days ahead
      cheque(2'000, DateTime::local(2026, 3, 17)),      // eight: not yet
      cheque(4'000, DateTime::local(2026, 2, 9)),       // last month, and overdue
      cheque(8'000, DateTime::local(2026, 3, 10), cheque_direction::issued),
      cheque(16'000, DateTime::local(2026, 3, 1), cheque_direction::received, cheque_status::cleared),
  };
  // The list holds pointers into the array above, which must therefore outlive it and stay where
  // it is.
  std::vector<const Cheque*> chequeList;
  for (const Cheque& c : cheques) chequeList.push_back(&c);
  const std::vector<DueRow> dues = {
      due(party_type::supplier, 300, DateTime::local(2026, 3, 2)),
      due(party_type::supplier, 500, mondayMorning().startOfDay()),
      due(party_type::customer, 700, DateTime::local(2026, 3, 12)),
      due(party_type::customer, 900, DateTime::local(2026, 4, 12)),
  };

  const TodaySummary s = TodaySummary::build({}, 10'000, chequeList, dues, 2, mondayMorning(), 5'000, 1);
  // 1,000 + 4,000: the seventh day counts to its end, overdue cheques still wait to be banked, and
  // the cleared one is done.
  EXPECT_EQ(s.chequesToBank, 5'000);
  EXPECT_EQ(s.chequesToPay, 8'000);
  // A number of cheques, unlike payablesOverdue, which is an amount.
  EXPECT_EQ(s.chequesOverdue, 1);
  // 300 overdue plus 500 due today. What is due today is not yet overdue, so only the 300 appears
  // below.
  EXPECT_EQ(s.payablesThisWeek, 800);
  EXPECT_EQ(s.payablesOverdue, 300);
  EXPECT_EQ(s.receivablesThisWeek, 700);
  // Comes to 6,200. Cheques to bank count as money, but the 700 customers owe does not.
  EXPECT_EQ(s.safeToSpend(), 10'000 + 5'000 - 800 - 8'000);
  EXPECT_TRUE(TodayStrip::warns(s));

  PkrFormatter::setUsesLacCrore(false);
  // Supplier dues and issued cheques together, 800 + 8,000.
  EXPECT_EQ(TodayStrip::message(s), u"PKR 8,800 to pay this week"_s);
  TodaySummary broke = s;
  broke.cashOnHand = -2'000;
  // Cash below zero takes the place of the payment message, although 8,800 is still to be paid.
  EXPECT_EQ(TodayStrip::message(broke),
            u"Cash & bank is below zero: PKR -2,000 — set the opening balance in Accounts"_s);
  EXPECT_EQ(TodayStrip::message(TodaySummary{.cashOnHand = 100}), u"Nothing to pay this week"_s);
  EXPECT_FALSE(TodayStrip::warns(TodaySummary{.cashOnHand = 100}));
  // The checks since the grouping was turned off are all EXPECT, which do not leave the test, so
  // this line is reached even when one fails.
  PkrFormatter::setUsesLacCrore(true);
}

TEST(TodaySummaryTest, AlertsAreTheRiskyEventsOfTheLastSevenDaysNewestFirst) {
  // The window opens at midnight seven days back, not at 10:00: an event at that very midnight is
  // out, and one a second later is in.
  const DateTime weekAgo = DateTime::local(2026, 3, 2);
  const AuditEvent events[] = {
      event(u"phone.delete"_s, weekAgo),
      event(u"phone.delete"_s, weekAgo + std::chrono::seconds(1)),
      event(u"voucher.edit"_s, mondayMorning()),
      event(u"sale.below_cost"_s, mondayMorning()),
  };
  std::vector<const AuditEvent*> list;
  for (const AuditEvent& e : events) list.push_back(&e);
  const TodaySummary s = TodaySummary::build(list, 0, {}, {}, 0, mondayMorning(), 0, 0);
  ASSERT_EQ(s.alerts.size(), 2U);
  // The events go in oldest first, so the newest coming out on top shows the sorting. The voucher
  // edit is just as recent but not a kind that alerts.
  EXPECT_EQ(s.alerts[0].action, u"sale.below_cost"_s);
  EXPECT_EQ(s.alerts[1].at, weekAgo + std::chrono::seconds(1));
}

TEST(TodaySummaryTest, TheStripClosedLateComesBackAfterMidnight) {
  test::ShopFixture shop;
  // The day key has no leading zeros, so the padded date stored at the end of this test does not
  // count as today's dismissal.
  EXPECT_EQ(TodayStrip::dayKey(DateTime::local(2026, 1, 5, 9)), u"2026-1-5"_s);
  TodayStrip::dismiss(shop.dovra, DateTime::local(2026, 3, 9, 23, 59));
  // Checked for 10:00 of the day it was closed at 23:59: the day decides, not the hour.
  EXPECT_TRUE(TodayStrip::dismissedToday(shop.dovra, mondayMorning()));
  EXPECT_FALSE(TodayStrip::dismissedToday(shop.dovra, DateTime::local(2026, 3, 10, 0, 1)));
  shop.box(boxes::settings).put(TodayStrip::dismissKey, Value(u"2026-03-09"_s));
  EXPECT_FALSE(TodayStrip::dismissedToday(shop.dovra, mondayMorning()));
}

TEST(TodaySummaryTest, GatheredFromTheStoreItCountsOnlyTheShopsOwnRecords) {
  test::ShopFixture shop;
  test::ShopRecords records(shop);
  // Bought on credit from a supplier, with no plan: the rest is due today.
  records.phone({.buyPrice = 40'000, .seller = u"Ali Traders"_s, .sellerPhone = u"03001234567"_s, .credit = 15'000});
  test::putProduct(shop, {.name = u"Cable"_s, .shopId = test::testShopId});
  test::putProduct(shop, {.name = u"Elsewhere"_s, .shopId = u"shop-2"_s});
  // Each cheque, and each event further down, is stored once for this shop and once for another. A
  // missing shop filter would double the totals.
  for (const auto& [id, shopId] : {std::pair{u"c1"_s, test::testShopId}, std::pair{u"c2"_s, u"shop-2"_s}}) {
    Cheque received = cheque(5'000, DateTime::local(2026, 3, 12));
    received.clientId = id;
    received.shopId = shopId;
    shop.box(boxes::cheques).put(id, received);
  }
  for (const auto& [id, shopId] : {std::pair{u"e1"_s, test::testShopId}, std::pair{u"e2"_s, u"shop-2"_s}}) {
    AuditEvent deleted = event(u"phone.delete"_s, DateTime::local(2026, 3, 8));
    deleted.clientId = id;
    deleted.shopId = shopId;
    shop.box(boxes::auditEvents).put(id, deleted);
  }
  const Observable<QString> shopId{test::testShopId};
  const LedgerDirectoryNotifier ledger(shop.dovra, shopId);

  const TodaySummary summary = TodaySummary::gather(shop.dovra, test::testShopId, *ledger.directory(),
                                                    WarrantyBook(shop.dovra, test::testShopId), 2'000, mondayMorning());
  EXPECT_EQ(summary.cashOnHand, 2'000);
  // The unpaid 15,000 of the purchase, not its price of 40,000.
  EXPECT_EQ(summary.payablesThisWeek, 15'000);
  EXPECT_EQ(summary.payablesOverdue, 0);
  EXPECT_EQ(summary.chequesToBank, 5'000);
  EXPECT_EQ(summary.lowStockCount, 1);
  ASSERT_EQ(summary.alerts.size(), 1U);
  // Comes to -8,000: a shortfall is shown as it is, not raised to zero.
  EXPECT_EQ(summary.safeToSpend(), 2'000 + 5'000 - 15'000);

  // The strip's lighter gathering agrees on every amount it shows and leaves the rest alone.
  const TodaySummary money =
      TodaySummary::gatherMoney(shop.dovra, test::testShopId, *ledger.directory(), 2'000, mondayMorning());
  EXPECT_EQ(money.safeToSpend(), summary.safeToSpend());
  EXPECT_EQ(money.payablesOverdue, summary.payablesOverdue);
  EXPECT_EQ(money.chequesOverdue, summary.chequesOverdue);
  EXPECT_EQ(TodayStrip::message(money), TodayStrip::message(summary));
  // Zero here although the shop has one product low, because gatherMoney does not look at stock or
  // events.
  EXPECT_EQ(money.lowStockCount, 0);
  EXPECT_TRUE(money.alerts.empty());
}

}  // namespace
}  // namespace kelvaro
