/*
 * Keeps the reminders in memory beside their stored form, which the constructor reads once. Each
 * change builds the new value aside, writes it, takes it into the members and then calls
 * `changed_.notify()`, so a listener reads the new state. The changes to the user's own reminders
 * share `saveCustom`, which does these last three steps for the whole list.
 */
#include "modules/settings/reminder_settings.h"

#include <set>

#include "core/settings/settings_keys.h"
#include "platform/clock.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// An hour or minute stored out of range is brought to the nearest bound in memory only: 27 reads
// as 23. The clamp works on the 64-bit value, before the cast to `int` could cut it.
ReminderSettings::ReminderSettings(Settings settings)
    : settings_(settings),
      expenseEnabled_(settings_.get(setting::expenseReminderEnabled)),
      expenseHour_(int(std::clamp<qint64>(settings_.get(setting::expenseReminderHour), 0, 23))),
      expenseMinute_(int(std::clamp<qint64>(settings_.get(setting::expenseReminderMinute), 0, 59))) {
  try {
    const Json stored = settings_.get(setting::customReminders);
    if (stored.is_array()) {
      for (const Json& each : stored) {
        // Elements that are not objects are passed over, and the next `saveCustom` stores the list
        // without them.
        if (each.is_object()) custom_.push_back(each);
      }
    }
  } catch (const std::exception&) {
    custom_.clear();
  }
}

// Each change is written before it is taken: a write that throws leaves the reminders as they are stored.
void ReminderSettings::toggleExpenseReminder(bool enabled) {
  settings_.put(setting::expenseReminderEnabled, enabled);
  expenseEnabled_ = enabled;
  changed_.notify();
}

void ReminderSettings::setExpenseReminderTime(int hour, int minute) {
  const int clampedHour = std::clamp(hour, 0, 23);
  const int clampedMinute = std::clamp(minute, 0, 59);
  // The hour and the minute together, so that a failure keeps neither.
  settings_.box().putAllValues(
      {{setting::expenseReminderHour.name, detail::SettingForm<qint64>::write(clampedHour)},
       {setting::expenseReminderMinute.name, detail::SettingForm<qint64>::write(clampedMinute)}});
  expenseHour_ = clampedHour;
  expenseMinute_ = clampedMinute;
  changed_.notify();
}

void ReminderSettings::addCustomReminder(Json reminder) {
  // The time's last three digits, moved on past any that another reminder holds: two added in the same
  // millisecond of different seconds would otherwise share one.
  std::set<qint64> taken;
  for (const Json& each : custom_) {
    if (const Json& id = json::member(each, "id"); id.is_number_integer()) taken.insert(id.get<qint64>());
  }
  qint64 id = Clock::now().millisecondsSinceEpoch() % 1000;
  // With 998, 999 and 0 taken and the clock at 998, the steps go 999, 0, 1 and stop at 1.
  for (int tries = 0; tries < 1000 && taken.contains(id); ++tries) id = (id + 1) % 1000;
  // Reached with a taken id only when 0 to 999 are all held. The set is ordered, so `rbegin` is
  // the highest: 999 gives 1000.
  if (taken.contains(id)) id = *taken.rbegin() + 1;
  reminder["id"] = id;
  std::vector<Json> reminders = custom_;
  reminders.push_back(std::move(reminder));
  saveCustom(std::move(reminders));
}

void ReminderSettings::updateCustomReminder(size_t index, Json reminder) {
  if (index >= custom_.size()) return;
  const Json& old = custom_[index];
  reminder["id"] = old.contains("id") ? old["id"] : Json(qint64(index));
  std::vector<Json> reminders = custom_;
  reminders[index] = std::move(reminder);
  saveCustom(std::move(reminders));
}

void ReminderSettings::deleteCustomReminder(size_t index) {
  if (index >= custom_.size()) return;
  std::vector<Json> reminders = custom_;
  reminders.erase(reminders.begin() + qsizetype(index));
  saveCustom(std::move(reminders));
}

void ReminderSettings::toggleCustomReminder(size_t index, bool enabled) {
  if (index >= custom_.size()) return;
  // Works on a copy, because `custom_` must stay as stored until the write has succeeded.
  std::vector<Json> reminders = custom_;
  reminders[index]["enabled"] = enabled;
  saveCustom(std::move(reminders));
}

void ReminderSettings::saveCustom(std::vector<Json> reminders) {
  Json stored = Json::array();
  for (const Json& each : reminders) stored.push_back(each);
  settings_.put(setting::customReminders, stored);
  custom_ = std::move(reminders);
  changed_.notify();
}

QString ReminderSettings::timeText(int hour, int minute) {
  // Hours 0 and 12 both leave 0 and are shown as 12: 0:05 gives "12:05 AM" and 13:05 gives "1:05
  // PM".
  const int twelve = hour % 12 == 0 ? 12 : hour % 12;
  return u"%1:%2 %3"_s.arg(twelve).arg(minute, 2, 10, QChar(u'0')).arg(hour < 12 ? u"AM"_s : u"PM"_s);
}

}  // namespace kelvaro
