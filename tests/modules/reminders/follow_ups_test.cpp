/*
 * Follows reminders from being added to being ticked, deleted, sorted and turned into a chat link.
 * FollowUps keeps them in the reminders box, and all() lists the open ones before the done ones,
 * newest first among the open. Messages to the user land in the fixture's prompts, where the tests
 * read them. Order depends on when a reminder was created, so the tests move the clock on between
 * additions.
 */
#include "modules/reminders/follow_ups.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "platform/clock.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The reminders of the device, with the owner of "shop1" signed in.
class FollowUpsTest : public testing::Test {
protected:
  FollowUpsTest() { test::signIn(shop, test::userOf(u"owner"_s, u"owner"_s)); }

  // Moves the clock before adding, so `later` is the gap to the reminder before. Since add() only
  // reports success, the record is then looked up by its trimmed title; titles within a test must
  // differ or the wrong one may come back.
  Shared<Reminder> add(const QString& title, Duration later = Duration(0)) {
    shop.clock.advance(later);
    EXPECT_TRUE(followUps.add({.title = title}));
    for (const auto& reminder : followUps.all()) {
      if (reminder->title == title.trimmed()) return reminder;
    }
    return nullptr;
  }
  std::vector<QString> titles(const Records<Reminder>& reminders) const {
    std::vector<QString> list;
    for (const auto& reminder : reminders) list.push_back(reminder->title);
    return list;
  }

  // Declared before followUps, which is built from its box and prompts.
  test::ShopFixture shop;
  FollowUps followUps{shop.box(boxes::reminders), shop.prompts};
};

TEST_F(FollowUpsTest, ANewReminderIsStoredTrimmedAndListedAboveEveryOlderOne) {
  add(u"Call Bilal"_s);
  shop.clock.advance(std::chrono::minutes(1));
  EXPECT_TRUE(followUps.add(
      {.title = u"  Order covers  "_s, .details = u"   "_s, .customerName = u" Sana "_s, .customerPhone = u"  "_s}));
  const Shared<Reminder> newest = followUps.all().front();
  EXPECT_EQ(newest->title, u"Order covers"_s);
  // A field of nothing but spaces is stored as no value at all, while other text loses its outer
  // spaces.
  EXPECT_EQ(newest->details, std::nullopt);
  EXPECT_EQ(newest->customerName, u"Sana"_s);
  EXPECT_EQ(newest->customerPhone, std::nullopt);
  EXPECT_FALSE(newest->isCompleted);
  EXPECT_EQ(newest->createdAt, Clock::now());
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Reminder added"_s);
}

TEST_F(FollowUpsTest, ABlankTitleIsRefusedWithNothingStored) {
  EXPECT_FALSE(followUps.add({.title = u"   "_s, .details = u"Something"_s}));
  EXPECT_EQ(shop.box(boxes::reminders).length(), 0);
  EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::error);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Title is required"_s);
}

TEST_F(FollowUpsTest, DoneGoesBelowTheOpenOnesAndReopeningClearsWhenItWasDone) {
  add(u"Oldest"_s);
  add(u"Middle"_s, std::chrono::minutes(1));
  const Shared<Reminder> newest = add(u"Newest"_s, std::chrono::minutes(1));
  // Being done outweighs being newest: the reminder drops from the top to the bottom.
  followUps.toggle(*newest);
  EXPECT_EQ(titles(followUps.all()), (std::vector<QString>{u"Middle"_s, u"Oldest"_s, u"Newest"_s}));
  EXPECT_EQ(followUps.all().back()->completedAt, Clock::now());

  // Ticking again reopens it, which returns it to the top and drops its completion time. The third
  // tick, two hours later, must record the new time and not bring back the first.
  followUps.toggle(*followUps.all().back());
  EXPECT_EQ(followUps.all().front()->completedAt, std::nullopt);
  shop.clock.advance(std::chrono::hours(2));
  followUps.toggle(*followUps.all().front());
  EXPECT_EQ(followUps.all().back()->completedAt, Clock::now());
}

TEST_F(FollowUpsTest, WithoutTheRightToDeleteOneCanStillTickButNotDelete) {
  const Shared<Reminder> reminder = add(u"Call Bilal"_s);
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  // These rights include no delete right: ticking goes through, while remove leaves the record in
  // place and shows a toast.
  Access::remember(u"cashier"_s, QStringList{u"followups.view"_s, u"followups.create"_s});
  followUps.toggle(*reminder);
  EXPECT_TRUE(followUps.all().front()->isCompleted);
  followUps.remove(*followUps.all().front());
  EXPECT_EQ(followUps.all().size(), 1u);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"No access"_s);
}

TEST_F(FollowUpsTest, NameOrdersIgnoreCaseAndSpacesAndDateOrdersMixOpenAndDone) {
  const Shared<Reminder> banana = add(u"Banana"_s);
  add(u"  apple"_s, std::chrono::minutes(1));
  add(u"Cherry"_s, std::chrono::minutes(1));
  // A done reminder would come last in the usual list. The orders below must place it by name or
  // date alone.
  followUps.toggle(*banana);
  const Records<Reminder> all = followUps.all();
  // Comparing plain character codes would put "Banana" before "apple", as capitals come first
  // there.
  EXPECT_EQ(titles(sortFollowUps(all, ListSort::nameAsc)),
            (std::vector<QString>{u"apple"_s, u"Banana"_s, u"Cherry"_s}));
  EXPECT_EQ(titles(sortFollowUps(all, ListSort::nameDesc)),
            (std::vector<QString>{u"Cherry"_s, u"Banana"_s, u"apple"_s}));
  EXPECT_EQ(titles(sortFollowUps(all, ListSort::dateOldest)),
            (std::vector<QString>{u"Banana"_s, u"apple"_s, u"Cherry"_s}));
  EXPECT_EQ(titles(sortFollowUps(all, ListSort::dateNewest)),
            (std::vector<QString>{u"Cherry"_s, u"apple"_s, u"Banana"_s}));
}

TEST_F(FollowUpsTest, TheChatLinkTakesTheNumberAsWhatsAppDoesElseItsBareDigits) {
  Reminder reminder;
  reminder.title = u"Your phone is ready"_s;
  reminder.details = u"Collect it today"_s;
  // Only the phone number varies between the checks; an empty string stands for no link. Full
  // encoding turns spaces into %20 and the line break between title and details into %0A.
  const auto linkFor = [&](const OptionalText& phone) {
    reminder.customerPhone = phone;
    const std::optional<QUrl> link = FollowUps::chatLink(reminder);
    return link ? link->toString(QUrl::FullyEncoded) : QString();
  };
  // The leading 0 gives way to the country code 92, as the chat service expects an international
  // number.
  EXPECT_EQ(linkFor(u"03001234567"_s),
            u"https://wa.me/923001234567?text=Your%20phone%20is%20ready%0ACollect%20it%20today"_s);
  // This is no full phone number, so its bare digits are used as they are. "none" has no digits at
  // all and gives no link.
  EXPECT_EQ(linkFor(u"ext. 42"_s), u"https://wa.me/42?text=Your%20phone%20is%20ready%0ACollect%20it%20today"_s);
  EXPECT_EQ(linkFor(u"none"_s), QString());
  EXPECT_EQ(linkFor(std::nullopt), QString());
}

}  // namespace
}  // namespace kelvaro
