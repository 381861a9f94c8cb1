#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/json.h"
#include "modules/settings/reminder_settings.h"
#include "platform/signal.h"

namespace kelvaro {

class UserPrompts;

namespace ui {
class PartHolder;
}

/// The page of "/settings/notifications": the daily expense reminder with its time, and the user's own reminders,
/// each added and edited in a sheet, switched on or off, or deleted at once. They are kept on this machine.
class RemindersScreen final : public QWidget {
public:
  explicit RemindersScreen(UserPrompts& prompts);

  ReminderSettings& settings() { return settings_; }
  /// Opens the sheet for a new reminder, or for the one at `index`, and stores what it gives.
  QCoro::Task<> edit(std::optional<size_t> index);

  /// The sheet of one reminder, over `over`: the map to store, or none when it was closed without submitting.
  static QCoro::Task<std::optional<Json>> askReminder(QWidget* over, UserPrompts* prompts, Json start, bool isNew);

private:
  void rebuild();
  void queueRebuild();
  /// Runs a change of the reminders; a failed write is told, and the cards go back to what is stored.
  void store(const std::function<void()>& change);
  QWidget* expenseCard();
  QWidget* reminderCard(size_t index, const Json& reminder);

  UserPrompts& prompts_;
  ReminderSettings settings_;
  ui::PartHolder* content_;
  bool rebuildQueued_ = false;
  Connection changed_;
};

}  // namespace kelvaro
