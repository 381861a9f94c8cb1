/*
 * Checks that locking a shop's books refuses dates up to and including the chosen day, and that
 * unlocking keeps the stored row. The lock is one row per shop in the shopExtras box, found
 * through DateLock::idFor, so setting, clearing and setting again all work on the same row.
 */
#include "modules/accounting/date_lock.h"

#include <gtest/gtest.h>

#include "support/recording_sync.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

class DateLockTest : public testing::Test {
protected:
  // Comes before lock, which is initialised from it.
  test::ShopFixture shop;
  test::RecordingSync sync;
  DateLock lock{shop.dovra};
  const QString shopId = u"shop-1"_s;
};

TEST_F(DateLockTest, TheLockedDayIsRefusedWholeAndTheNextIsOpen) {
  // The time of day is dropped: locked at 18:45, the day is still refused at 23:59, and the next
  // opens at midnight.
  lock.set(shopId, DateTime::local(2025, 3, 10, 18, 45), &sync);
  EXPECT_EQ(lock.lockedThrough(shopId), DateTime::local(2025, 3, 10));
  // One change asks for one sync. The sync argument may be left out, as in the next test.
  EXPECT_EQ(sync.requests, 1);

  const struct {
    DateTime date;
    bool locked;
  } cases[] = {
      {DateTime::local(2025, 3, 10, 23, 59), true},
      {DateTime::local(2025, 3, 11), false},
      {DateTime::local(2025, 1, 1), true},
  };
  for (const auto& c : cases) EXPECT_EQ(lock.isLocked(shopId, c.date), c.locked) << c.date.toIsoDate().toStdString();
  // Another shop's books stay open even for a date long before the lock.
  EXPECT_FALSE(lock.isLocked(u"shop-2"_s, DateTime::local(2025, 1, 1)));

  const Result<> refused = lock.check(shopId, DateTime::local(2025, 3, 1));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().title, u"Books locked"_s);
  EXPECT_EQ(refused.error().message,
            u"The books are locked up to 10/03/2025. To change this, the owner can unlock them in Reports, "
            u"Statements, Unlock, or use a date after 10/03/2025."_s);
  EXPECT_TRUE(lock.check(shopId, DateTime::local(2025, 3, 11)));
}

TEST_F(DateLockTest, ClearingKeepsTheRowAndLockingAgainRevivesIt) {
  lock.set(shopId, DateTime::local(2025, 3, 10));
  const DateTime created = shop.box(boxes::shopExtras).get(DateLock::idFor(shopId))->createdAt;
  // Moves the clock on, so a row created anew would carry a different createdAt than the one
  // compared below.
  shop.clock.advance(std::chrono::hours(2));
  lock.set(shopId, std::nullopt);
  const auto cleared = shop.box(boxes::shopExtras).get(DateLock::idFor(shopId));
  // Clearing marks the row deleted and empties its date instead of removing it, and a deleted row
  // locks nothing.
  EXPECT_TRUE(cleared->isDeleted);
  EXPECT_EQ(cleared->date, std::nullopt);
  EXPECT_FALSE(lock.isLocked(shopId, DateTime::local(2000, 1, 1)));

  lock.set(shopId, DateTime::local(2025, 4, 1));
  const auto revived = shop.box(boxes::shopExtras).get(DateLock::idFor(shopId));
  EXPECT_FALSE(revived->isDeleted);
  // The same row comes back into use with its first creation time.
  EXPECT_EQ(revived->createdAt, created);
  EXPECT_EQ(revived->kind, u"datelock"_s);
}

}  // namespace
}  // namespace kelvaro
