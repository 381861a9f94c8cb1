#pragma once

#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "data/json.h"
#include "platform/date_time.h"

namespace kelvaro {

/// The last time at or before `now` that a reminder falls on: a custom reminder as stored (its "frequency",
/// "hour", "minute", "weekday", "monthDay" and "specificDate", missing members read as the cards read them), none
/// for one that is off, has no time before `now`, or whose frequency or date cannot be read.
std::optional<DateTime> lastTimeDue(const Json& reminder, DateTime now);

/// A reminder whose time has come.
struct DueReminder {
  /// True for the daily expense reminder, which has no texts of its own; the caller words it.
  bool expense = false;
  QString title;
  QString body;
};

/// Tells which of this machine's reminders have come due, each once, by the program's clock. It keeps in "settings"
/// the time up to which it has shown them, so that one that came due while the program was closed is shown once at
/// the next start, and one added or switched on for an hour already past waits for its next time. The first look on
/// a machine that never looked shows nothing. UI thread only.
class ReminderSchedule {
public:
  explicit ReminderSchedule(Settings settings);
  /// Keeps the time looked up to.
  ~ReminderSchedule();
  ReminderSchedule(const ReminderSchedule&) = delete;
  ReminderSchedule& operator=(const ReminderSchedule&) = delete;

  /// The reminders whose time came after the last look and no later than now: the expense reminder first, then the
  /// custom ones in list order, each once however many of its times went by.
  std::vector<DueReminder> due();

private:
  /// Stores the time looked up to; a failed write keeps the older time, so at worst a reminder shows again.
  void keep();

  Settings settings_;
  std::optional<DateTime> shownUntil_;
  /// The reminders as the last look found them: a change stores the time looked up to at once.
  std::optional<std::string> seen_;
};

}  // namespace kelvaro
