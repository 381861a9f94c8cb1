/*
 * Checks the reminder settings through the settings box: defaults and clock text first, then a run
 * of changes read back by a second ReminderSettings, which shows that they were stored and not
 * just held in the object.
 */
#include "modules/settings/reminder_settings.h"

#include <gtest/gtest.h>

#include "core/settings/settings_keys.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class Reminders : public testing::Test {
protected:
  Settings settings() const { return Settings(shop.box(boxes::settings)); }
  // Carries no id, so an id found later was given when the reminder was added.
  static Json reminder(const std::string& title) {
    return {{"title", title}, {"hour", 9}, {"minute", 0}, {"frequency", "daily"}, {"enabled", true}};
  }

  test::ShopFixture shop;
};

// Hours 0 and 12 are the edge cases: both read as 12, one AM and one PM, while 13 becomes 1.
// Minutes are padded to two digits, so 5 reads as 05.
TEST_F(Reminders, TimesReadOnATwelveHourClock) {
  for (const auto& [hour, minute, text] :
       {std::tuple{0, 0, u"12:00 AM"_s}, std::tuple{7, 5, u"7:05 AM"_s}, std::tuple{12, 0, u"12:00 PM"_s},
        std::tuple{13, 0, u"1:00 PM"_s}, std::tuple{22, 30, u"10:30 PM"_s}}) {
    EXPECT_EQ(ReminderSettings::timeText(hour, minute), text);
  }
}

TEST_F(Reminders, AFreshMachineHasTheExpenseReminderOffAtTenAndNoOwnReminders) {
  const ReminderSettings fresh(settings());
  EXPECT_FALSE(fresh.expenseReminderEnabled());
  EXPECT_EQ(fresh.expenseReminderHour(), 22);
  EXPECT_EQ(fresh.expenseReminderMinute(), 0);
  EXPECT_TRUE(fresh.customReminders().empty());

  shop.box(boxes::settings).putValue(u"custom_reminders"_s, u"not json"_s);
  EXPECT_TRUE(ReminderSettings(settings()).customReminders().empty()) << "an unreadable list reads as empty";
}

TEST_F(Reminders, EveryChangeIsKeptAndAnEditKeepsItsId) {
  ReminderSettings reminders(settings());
  reminders.toggleExpenseReminder(true);
  reminders.setExpenseReminderTime(7, 5);
  for (const std::string title : {"First", "Second", "Third"}) reminders.addCustomReminder(reminder(title));
  // Taken before the edit, whose replacement has no id of its own; the stored one must be kept.
  const Json id = reminders.customReminders()[1]["id"];
  reminders.toggleCustomReminder(1, false);
  reminders.updateCustomReminder(1, reminder("Second, edited"));
  // Deleted last because it shifts the indexes: "Second, edited" moves from 1 to 0 and "Third"
  // from 2 to 1.
  reminders.deleteCustomReminder(0);

  const ReminderSettings reopened(settings());
  EXPECT_TRUE(reopened.expenseReminderEnabled());
  EXPECT_EQ(reopened.expenseReminderHour(), 7);
  EXPECT_EQ(reopened.expenseReminderMinute(), 5);
  ASSERT_EQ(reopened.customReminders().size(), 2u);
  EXPECT_EQ(reopened.customReminders()[0]["title"], "Second, edited");
  EXPECT_EQ(reopened.customReminders()[0]["id"], id);
  // The reminder was switched off before the edit, and the edit's own enabled value wins.
  EXPECT_EQ(reopened.customReminders()[0]["enabled"], true);
  EXPECT_EQ(reopened.customReminders()[1]["title"], "Third");
}

}  // namespace
}  // namespace kelvaro
