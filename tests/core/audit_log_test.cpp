/*
 * Records events through AuditLog in a fixture shop whose clock moves only when told, then reads
 * them back from the auditEvents box or through recent, onDay and warningsSince. User, shop and
 * branch are not passed to record but come from the session and the selected branch, so the order
 * of signing in, selecting and recording decides what an event holds. Some tests also write to the
 * box directly or make a commit fail, to show that the queries follow the box and not only what
 * AuditLog itself wrote.
 */
#include "core/services/audit_log.h"

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class ActivityLog : public testing::Test {
protected:
  test::ShopFixture shop;

  // Reads the box itself, so what record writes is checked apart from the queries. Tests index the
  // result by order of recording.
  std::vector<std::shared_ptr<const AuditEvent>> stored() {
    std::vector<std::shared_ptr<const AuditEvent>> events;
    for (const BoxKey& key : shop.box(boxes::auditEvents).keys())
      events.push_back(shop.box(boxes::auditEvents).get(key));
    return events;
  }
};

TEST_F(ActivityLog, AnEventSaysWhoDidWhatWhenAndInWhichShopAndBranch) {
  test::signIn(shop, test::userOf(u"u1"_s, u"cashier"_s));
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  Branches::select(shop.dovra, saddar);

  AuditLog::record(audit_action::invoiceCancel, u"Cancelled INV-7"_s, u"inv7"_s);
  AuditLog::record(audit_action::dayClose, u"Closed the day"_s);

  const auto events = stored();
  ASSERT_EQ(events.size(), 2u);
  const AuditEvent& first = *events[0];
  EXPECT_EQ(first.shopId, u"shop1"_s);
  EXPECT_EQ(first.branchId, saddar);
  EXPECT_EQ(first.userName, u"u1 Khan"_s);
  // The clock has not been advanced since the fixture was made, so the time matches exactly.
  EXPECT_EQ(first.at, test::ShopFixture::startTime());
  EXPECT_EQ(first.action, audit_action::invoiceCancel);
  EXPECT_EQ(first.entityId, u"inv7"_s);
  // An entity id left out is stored as missing, not as empty text.
  EXPECT_EQ(events[1]->entityId, std::nullopt);

  // Recorded in the same microsecond, told apart by the counter.
  const QString prefix = u"au:"_s + QString::number(first.at.microsecondsSinceEpoch()) + u':';
  ASSERT_TRUE(first.clientId.startsWith(prefix));
  ASSERT_TRUE(events[1]->clientId.startsWith(prefix));
  // Only the step between the two counters is checked, not where the counter stands: if the first
  // key ends in 4, the second must end in 5.
  EXPECT_EQ(events[1]->clientId.mid(prefix.size()).toLongLong(), first.clientId.mid(prefix.size()).toLongLong() + 1);
}

TEST_F(ActivityLog, AnEventOfNobodyInTheMainBranchHasNoUserAndNoBranch) {
  // A session exists but nobody is signed in to it. The event is still stored, with user and
  // branch missing and the shop id empty.
  test::sessionOf(shop);
  AuditLog::record(u"approval.pin_removed"_s, u"Owner PIN removed"_s);

  const auto events = stored();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]->userName, std::nullopt);
  EXPECT_EQ(events[0]->branchId, std::nullopt);
  EXPECT_EQ(events[0]->shopId, QString());
}

TEST_F(ActivityLog, AFailureToRecordIsSwallowed) {
  // There is no session service yet, so the event is dropped without an exception.
  AuditLog::record(u"day.close"_s, u"no session yet"_s);
  EXPECT_TRUE(stored().empty());

  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  // The second way to fail: the session is there but the write cannot succeed. The exception must
  // stay inside record, as its callers do not expect one.
  shop.box(boxes::auditEvents).close();
  EXPECT_NO_THROW(AuditLog::record(u"day.close"_s, u"the box is gone"_s));
}

TEST_F(ActivityLog, RecentListsTheNewest300OfTheShopInTheCurrentBranch) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  // One event more than the limit of 300, a second apart: "0" is the oldest and falls out, which
  // leaves "300" at the front and "1" at the back.
  for (int i = 0; i < 301; ++i) {
    shop.clock.advance(1s);
    AuditLog::record(u"product.edit"_s, QString::number(i));
  }
  // The newest event belongs to shop2. If the limit were applied before the shop filter, shop1
  // would get only 299 events, "300" down to "2".
  test::sessionOf(shop).saveSession({.token = u"t"_s, .userId = u"u1"_s, .shopId = u"shop2"_s, .role = u"owner"_s});
  AuditLog::record(u"product.edit"_s, u"another shop"_s);

  const auto events = AuditLog::recent(shop.dovra, u"shop1"_s);
  ASSERT_EQ(events.size(), 300u);
  EXPECT_EQ(events.front()->summary, u"300"_s);
  EXPECT_EQ(events.back()->summary, u"1"_s);
  // An empty shop id lifts the shop filter but not the limit: 302 events are held, 300 come back.
  EXPECT_EQ(AuditLog::recent(shop.dovra, QString()).size(), 300u);

  // Events written before there were branches belong to the main one.
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  Branches::select(shop.dovra, branch_id::main);
  EXPECT_EQ(AuditLog::recent(shop.dovra, u"shop1"_s).size(), 300u);
  Branches::select(shop.dovra, saddar);
  EXPECT_TRUE(AuditLog::recent(shop.dovra, u"shop1"_s).empty());
}

TEST_F(ActivityLog, ADaysEventsComeNewestFirstAsTheBoxHoldsThemThroughSyncAndRollBack) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  // Taken before the clock moves. The hour added below must stay within the same day for the
  // expected lists to hold.
  const DateTime yesterday = Clock::now().addDays(-1);
  AuditLog::record(u"day.close"_s, u"today 1"_s);
  shop.clock.advance(1h);
  AuditLog::record(u"day.close"_s, u"today 2"_s);
  AuditLog::record(u"day.close"_s, u"today 3, the same moment"_s);
  const auto summaries = [&](DateTime day) {
    QStringList found;
    for (const auto& event : AuditLog::onDay(shop.dovra, u"shop1"_s, day)) found.append(event->summary);
    return found;
  };
  // Newest moment first, but events of the same moment keep the order they were recorded in, so
  // "today 2" comes before "today 3".
  EXPECT_EQ(summaries(Clock::now()), (QStringList{u"today 2"_s, u"today 3, the same moment"_s, u"today 1"_s}));
  EXPECT_TRUE(summaries(yesterday).empty());

  // Pulled from another computer: an older event of this shop, one of another shop, and one changed to another day.
  Box<AuditEvent>& box = shop.box(boxes::auditEvents);
  const auto pulled = [](QString key, QString shopId, DateTime at, QString summary) {
    AuditEvent event;
    event.clientId = std::move(key);
    event.shopId = std::move(shopId);
    event.at = at;
    event.summary = std::move(summary);
    return std::pair{BoxKey(event.clientId), event};
  };
  // Written past AuditLog, so the index has to learn of it from the box. Yesterday's start plus
  // one day is exactly the midnight that begins today, and that moment counts as today. The shop2
  // event also falls on today and must be left out.
  box.putAll({pulled(u"au:other"_s, u"shop1"_s, yesterday.startOfDay().addDays(1), u"at midnight"_s),
              pulled(u"au:shop2"_s, u"shop2"_s, yesterday.addDays(1), u"another shop"_s),
              pulled(u"au:late"_s, u"shop1"_s, yesterday, u"yesterday"_s)});
  EXPECT_EQ(summaries(Clock::now()).last(), u"at midnight"_s);
  EXPECT_EQ(summaries(yesterday), QStringList{u"yesterday"_s});
  EXPECT_EQ(AuditLog::recent(shop.dovra, u"shop1"_s).back()->summary, u"yesterday"_s);
  // Three recorded and three pulled, the one of shop2 included.
  EXPECT_EQ(AuditLog::recent(shop.dovra, QString()).size(), 6u);

  // Moving an event to another day must take it out of the day it was listed under.
  box.update(u"au:late"_s, [&](AuditEvent& event) { event.at = yesterday.addDays(-1); });
  EXPECT_TRUE(summaries(yesterday).empty());

  // A commit that fails leaves the index as the box is.
  EXPECT_THROW(shop.dovra.dovra().commit([&] {
    AuditLog::record(u"day.close"_s, u"rolled back"_s);
    throw std::runtime_error("the disk is gone");
  }),
               std::runtime_error);
  // Four are left: the three recorded today and the one at midnight.
  EXPECT_EQ(summaries(Clock::now()).size(), 4);
  EXPECT_EQ(AuditLog::recent(shop.dovra, u"shop1"_s).front()->summary, u"today 2"_s);
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// Unlike recent, warningsSince ignores the selected branch: Saddar is selected, yet the warning of
// the main branch is listed too.
TEST_F(ActivityLog, WarningsSinceListsTheShopsWarningsInEveryBranchFromAMomentOnNewestFirst) {
  test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
  const DateTime start = Clock::now();
  AuditLog::record(u"phone.delete"_s, u"before"_s);
  shop.clock.advance(1s);
  AuditLog::record(u"phone.delete"_s, u"main"_s);
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  Branches::select(shop.dovra, saddar);
  shop.clock.advance(1s);
  AuditLog::record(u"invoice.cancel"_s, u"Saddar"_s);
  AuditLog::record(u"day.close"_s, u"not a warning"_s);
  test::sessionOf(shop).saveSession({.token = u"t"_s, .userId = u"u1"_s, .shopId = u"shop2"_s, .role = u"owner"_s});
  AuditLog::record(u"phone.delete"_s, u"another shop"_s);

  const auto summaries = [&] {
    QStringList found;
    // The bound is inclusive: "main" was recorded at exactly start + 1s and is listed, "before" at
    // start is not.
    for (const auto& event : AuditLog::warningsSince(shop.dovra, u"shop1"_s, start + 1s)) found.append(event->summary);
    return found;
  };
  EXPECT_EQ(summaries(), (QStringList{u"Saddar"_s, u"main"_s}));

  // The index made by the first call follows what is recorded after it.
  test::sessionOf(shop).saveSession({.token = u"t"_s, .userId = u"u1"_s, .shopId = u"shop1"_s, .role = u"owner"_s});
  shop.clock.advance(1s);
  AuditLog::record(u"sale.below_cost"_s, u"later"_s);
  AuditLog::record(u"product.create"_s, u"not a warning either"_s);
  EXPECT_EQ(summaries(), (QStringList{u"later"_s, u"Saddar"_s, u"main"_s}));
}

}  // namespace
}  // namespace kelvaro
