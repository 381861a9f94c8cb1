/*
 * Works out when each reminder last fell due and compares that with the time of the last look.
 * due() puts the expense settings and the custom reminders into one JSON array, asks lastTimeDue
 * for each, and reports those whose time lies after shownUntil_. It then moves shownUntil_ to now,
 * so the same time is not reported by the next look. The stored copy of that time is written only
 * when something has happened, and once more on destruction.
 */
#include "modules/reminders/reminder_schedule.h"

#include <QDateTime>

#include "core/settings/settings_keys.h"
#include "modules/settings/reminder_settings.h"
#include "platform/clock.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// A missing number becomes the fallback, and one out of range is pulled to the nearest end: an
// hour of 30 is read as 23.
qint64 numberIn(const Json& reminder, std::string_view key, qint64 fallback, qint64 least, qint64 most) {
  return std::clamp(json::number(reminder, key, fallback).value_or(fallback), least, most);
}

}  // namespace

std::optional<DateTime> lastTimeDue(const Json& reminder, DateTime now) {
  try {
    if (!reminder.is_object() || !json::boolean(reminder, "enabled", true)) return std::nullopt;
    const QString frequency = json::textOrAbsent(reminder, "frequency").value_or(u"daily"_s);
    const int hour = int(numberIn(reminder, "hour", 9, 0, 23));
    const int minute = int(numberIn(reminder, "minute", 0, 0, 59));
    const auto at = [&](QDate day) { return DateTime::local(day.year(), day.month(), day.day(), hour, minute); };
    const QDate today = now.date();
    if (frequency == u"daily") {
      const DateTime time = at(today);
      // With the hour at 9 and now at 08:00, today's time is still ahead, so yesterday at 09:00 is
      // the answer.
      return time <= now ? time : at(today.addDays(-1));
    }
    if (frequency == u"weekly") {
      const int weekday = int(numberIn(reminder, "weekday", 1, 1, 7));
      // Steps back to the latest such weekday, today included. On a Wednesday (3) with weekday 5
      // the sum is (3 - 5 + 7) % 7 = 5, so five days back to Friday. Adding 7 keeps the remainder
      // from going negative.
      const QDate day = today.addDays(-((today.dayOfWeek() - weekday + 7) % 7));
      const DateTime time = at(day);
      return time <= now ? time : at(day.addDays(-7));
    }
    if (frequency == u"monthly") {
      // Stopping at 28 makes the day exist in every month, so the date is valid and addMonths
      // keeps the same day number.
      const int monthDay = int(numberIn(reminder, "monthDay", 1, 1, 28));
      const QDate day(today.year(), today.month(), monthDay);
      const DateTime time = at(day);
      return time <= now ? time : at(day.addMonths(-1));
    }
    if (frequency == u"once") {
      const auto stored = json::textOrAbsent(reminder, "specificDate");
      if (!stored) return std::nullopt;
      QDateTime date = QDateTime::fromString(*stored, Qt::ISODateWithMs);
      if (!date.isValid()) date = QDateTime::fromString(*stored, Qt::ISODate);
      if (!date.isValid()) return std::nullopt;
      // Only the date part of the stored text counts; the time of day comes from "hour" and
      // "minute". A time still ahead falls through to the empty result.
      const DateTime time = at(date.date());
      if (time <= now) return time;
    }
  } catch (const std::exception&) {
    // A member of another kind: the reminder cannot be placed in time.
  }
  return std::nullopt;
}

ReminderSchedule::ReminderSchedule(Settings settings) : settings_(settings) {
  if (const OptionalText stored = settings_.get(setting::remindersShownUntil)) shownUntil_ = DateTime::parse(*stored);
}

ReminderSchedule::~ReminderSchedule() {
  // seen_ is set by due() alone, which also sets shownUntil_, so keep() has a value to write here.
  // Without a look, the stored time stays untouched.
  if (seen_) keep();
}

std::vector<DueReminder> ReminderSchedule::due() {
  const DateTime now = Clock::now();
  const ReminderSettings reminders(settings_);
  Json expense = Json::object();
  expense["enabled"] = reminders.expenseReminderEnabled();
  expense["hour"] = reminders.expenseReminderHour();
  expense["minute"] = reminders.expenseReminderMinute();
  expense["frequency"] = "daily";
  Json all = Json::array();
  // The expense reminder must stay first: the loop below knows it by index 0.
  all.push_back(expense);
  for (const Json& each : reminders.customReminders()) all.push_back(each);
  std::string snapshot = all.dump();

  const bool firstLook = !seen_;
  const bool changed = seen_ && *seen_ != snapshot;
  seen_ = std::move(snapshot);
  std::vector<DueReminder> found;
  // A machine that never looked, or a clock put back, starts from now.
  if (shownUntil_ && *shownUntil_ <= now) {
    for (size_t i = 0; i < all.size(); ++i) {
      const std::optional<DateTime> time = lastTimeDue(all[i], now);
      // With the last look at 08:55 and now at 09:01, a 09:00 reminder is found. The next look
      // starts from 09:01 and passes over it.
      if (!time || *time <= *shownUntil_) continue;
      if (i == 0) {
        found.push_back({.expense = true});
        continue;
      }
      found.push_back({.title = json::textOrAbsent(all[i], "title").value_or(QString()),
                       .body = json::textOrAbsent(all[i], "body").value_or(QString())});
    }
  }
  // Must be worked out before the next line overwrites shownUntil_.
  const bool moved = !shownUntil_ || *shownUntil_ > now;
  shownUntil_ = now;
  // A look that finds nothing new writes no setting, so frequent looks stay cheap.
  if (firstLook || changed || moved || !found.empty()) keep();
  return found;
}

void ReminderSchedule::keep() {
  try {
    settings_.put(setting::remindersShownUntil, OptionalText(shownUntil_->toIso8601String()));
  } catch (const std::exception&) {
    // Kept at the next look; until then a restart may show a reminder again, never lose one.
  }
}

}  // namespace kelvaro
