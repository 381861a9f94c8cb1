#pragma once

#include <QString>
#include <vector>

#include "core/settings/settings.h"
#include "data/json.h"
#include "platform/signal.h"

namespace kelvaro {

/// The reminders this machine keeps: one daily expense reminder, on or off at a time of day, and the user's own
/// reminders, each a JSON object ("id", "title", "body", "hour", "minute", "frequency", "weekday", "monthDay",
/// "specificDate", "enabled"). Every change is stored at once in "settings"; `ReminderSchedule` tells when one is
/// due. UI thread only.
class ReminderSettings {
public:
  /// Reads what is stored; an unreadable list of reminders reads as empty, and the next change replaces it.
  explicit ReminderSettings(Settings settings);

  bool expenseReminderEnabled() const { return expenseEnabled_; }
  int expenseReminderHour() const { return expenseHour_; }
  int expenseReminderMinute() const { return expenseMinute_; }
  /// In the order shown.
  const std::vector<Json>& customReminders() const { return custom_; }

  void toggleExpenseReminder(bool enabled);
  void setExpenseReminderTime(int hour, int minute);
  /// Appends a copy with a new "id": the time now in milliseconds, modulo 1000, or the next one up (round to 0)
  /// that no other reminder holds; past a thousand reminders, one above the highest.
  void addCustomReminder(Json reminder);
  /// Replaces the reminder at `index` by a copy that keeps its "id" (the index, when it had none). Nothing for an
  /// index out of range.
  void updateCustomReminder(size_t index, Json reminder);
  void deleteCustomReminder(size_t index);
  void toggleCustomReminder(size_t index, bool enabled);

  /// After each change.
  const Signal<>& changed() const { return changed_; }

  /// "7:05 AM": the hour on a 12-hour clock, the minute in two digits, "AM" before noon.
  static QString timeText(int hour, int minute);

private:
  void saveCustom(std::vector<Json> reminders);

  Settings settings_;
  bool expenseEnabled_;
  int expenseHour_;
  int expenseMinute_;
  std::vector<Json> custom_;
  Signal<> changed_;
};

}  // namespace kelvaro
