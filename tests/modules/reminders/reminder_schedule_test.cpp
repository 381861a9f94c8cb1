/*
 * Moves a manual clock forward and checks which reminders a ReminderSchedule reports as due, on
 * which dates and how many times. ReminderSettings writes the reminders, and each schedule reads
 * them through Settings over the same box. Calls to due() build on one another: the first marks a
 * starting time, and later ones report what fell due since the look before. A new schedule object
 * stands for a restart, so the time of the last look has to outlive the object that took it.
 */
#include "modules/reminders/reminder_schedule.h"

#include <gtest/gtest.h>

#include "core/settings/settings_keys.h"
#include "modules/settings/reminder_settings.h"
#include "platform/clock.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using std::chrono::hours;
using std::chrono::minutes;

class Schedule : public testing::Test {
protected:
  Settings settings() const { return Settings(shop.box(boxes::settings)); }
  // Fills in the fields of every frequency at once, so the frequency alone decides which of them
  // count. The minute is fixed at 30, so hour 9 means 09:30.
  static Json reminder(const std::string& title, const std::string& frequency, int hour) {
    return {{"title", title}, {"body", title + " now"}, {"hour", hour},
            {"minute", 30},   {"frequency", frequency}, {"weekday", 3},
            {"monthDay", 15}, {"enabled", true},        {"specificDate", "2027-01-20T00:00:00.000"}};
  }
  static QStringList titles(const std::vector<DueReminder>& due) {
    QStringList found;
    for (const DueReminder& each : due) found << (each.expense ? u"expense"_s : each.title);
    return found;
  }

  test::ShopFixture shop;
  // A Friday.
  ManualClock clock{DateTime::local(2027, 1, 1, 8, 0)};
};

TEST_F(Schedule, EachKindShowsOnceAtItsTime) {
  ReminderSettings reminders(settings());
  reminders.toggleExpenseReminder(true);
  reminders.setExpenseReminderTime(22, 0);
  reminders.addCustomReminder(reminder("Daily", "daily", 9));
  reminders.addCustomReminder(reminder("Weekly", "weekly", 10));  // Wednesdays
  reminders.addCustomReminder(reminder("Monthly", "monthly", 11));
  reminders.addCustomReminder(reminder("Once", "once", 12));
  reminders.addCustomReminder(reminder("Off", "daily", 9));
  // Counting from zero, 4 reaches the fifth reminder added, "Off".
  reminders.toggleCustomReminder(4, false);

  ReminderSchedule schedule(settings());
  EXPECT_TRUE(schedule.due().empty()) << "the first look only marks the time";

  // Day by day through the month, looking every half hour as the window would every few seconds.
  std::map<QString, std::vector<QDate>> shown;
  // Steps of 30 minutes from 08:00 land exactly on each half-past time, and the last step reaches
  // midnight of 1 February. That covers 09:30 on 1 January through 31 January, hence 31 daily
  // showings.
  while (Clock::now() < DateTime::local(2027, 2, 1)) {
    clock.advance(minutes(30));
    for (const DueReminder& each : schedule.due()) {
      shown[each.expense ? u"expense"_s : each.title].push_back(Clock::now().date());
      if (!each.expense) EXPECT_EQ(each.body, each.title + u" now"_s);
    }
  }
  EXPECT_EQ(shown[u"Daily"_s].size(), 31u);
  EXPECT_EQ(shown[u"expense"_s].size(), 31u);
  EXPECT_EQ(shown[u"Weekly"_s],
            (std::vector{QDate(2027, 1, 6), QDate(2027, 1, 13), QDate(2027, 1, 20), QDate(2027, 1, 27)}));
  EXPECT_EQ(shown[u"Monthly"_s], std::vector{QDate(2027, 1, 15)});
  EXPECT_EQ(shown[u"Once"_s], std::vector{QDate(2027, 1, 20)});
  EXPECT_FALSE(shown.contains(u"Off"_s));
}

TEST_F(Schedule, OneMissedWhileClosedShowsOnceAtTheNextStart) {
  ReminderSettings reminders(settings());
  reminders.addCustomReminder(reminder("Daily", "daily", 9));
  {
    ReminderSchedule(settings()).due();
  }

  // Closed over three mornings.
  clock.advance(hours(72));
  {
    ReminderSchedule schedule(settings());
    // The clock went from 08:00 on 1 January to 08:00 on 4 January, passing 09:30 three times, yet
    // the title comes back once.
    EXPECT_EQ(titles(schedule.due()), QStringList{u"Daily"_s});
    EXPECT_TRUE(schedule.due().empty());
  }
  EXPECT_TRUE(ReminderSchedule(settings()).due().empty()) << "shown once, not at every start";

  // Added while running, for an hour already past: it waits for tomorrow, also across a restart.
  clock.set(DateTime::local(2027, 1, 4, 12, 0));
  {
    ReminderSchedule running(settings());
    // This look also takes up the Daily of 09:30 that morning, so the empty results below speak
    // for "Late" alone.
    running.due();
    clock.advance(hours(1));
    running.due();
    reminders.addCustomReminder(reminder("Late", "daily", 12));
    clock.advance(minutes(10));
    // "Late" is set for 12:30, which lies before the look at 13:00, so at 13:10 it is already
    // behind the marked time.
    EXPECT_TRUE(running.due().empty());
  }
  clock.advance(hours(1));
  EXPECT_TRUE(ReminderSchedule(settings()).due().empty());
}

TEST_F(Schedule, UnreadableRemindersAreSkipped) {
  const DateTime now = DateTime::local(2027, 1, 1, 8, 0);
  EXPECT_EQ(lastTimeDue(reminder("x", "hourly", 7), now), std::nullopt);
  EXPECT_EQ(lastTimeDue({{"frequency", "once"}, {"specificDate", "soon"}}, now), std::nullopt);
  EXPECT_EQ(lastTimeDue({{"frequency", "once"}}, now), std::nullopt);
  EXPECT_EQ(lastTimeDue({{"hour", "nine"}}, now), std::nullopt);
  // Missing fields fall back to 09:00. At 08:00 today's has not come yet, so the latest one is
  // yesterday's.
  EXPECT_EQ(lastTimeDue(Json::object(), now), DateTime::local(2026, 12, 31, 9, 0)) << "as the card reads it";
}

TEST_F(Schedule, NewRemindersGetIdsNoOtherHolds) {
  ReminderSettings reminders(settings());
  // The clock stands still through the loop, so the time alone could not tell these five apart.
  for (int i = 0; i < 5; ++i) reminders.addCustomReminder(reminder("Same moment", "daily", 9));
  std::set<qint64> ids;
  for (const Json& each : reminders.customReminders()) ids.insert(each["id"].get<qint64>());
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_LT(*ids.rbegin(), 1000);
}

}  // namespace
}  // namespace kelvaro
