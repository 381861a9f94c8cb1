#pragma once

#include <QObject>
#include <memory>

class QSystemTrayIcon;
class QTimer;

namespace kelvaro {

class ReminderSchedule;

/// Shows this machine's reminders while the window is signed in: every few seconds it asks the schedule what has
/// come due and shows it as a toast that stays until dismissed and, where the system has a notification area, as a
/// notification there. The first look, just after it is made, shows what came due while the program was closed.
class ReminderAlerts final : public QObject {
public:
  /// Does nothing without the machine's store.
  explicit ReminderAlerts(QObject* parent);
  ~ReminderAlerts() override;

  /// One look, as the timer takes it.
  void look();

private:
  std::unique_ptr<ReminderSchedule> schedule_;
  QTimer* timer_ = nullptr;
  QSystemTrayIcon* tray_ = nullptr;
};

}  // namespace kelvaro
