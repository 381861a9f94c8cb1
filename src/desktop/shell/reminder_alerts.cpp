/*
 * Polls the reminder schedule on a timer and turns whatever has come due into one toast and, where
 * the system supports it, one notification. The constructor sets up schedule and timer only when
 * the store is open; each look then builds a single title and message for both.
 */
#include "desktop/shell/reminder_alerts.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <QTimer>

#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "l10n/app_trans.h"
#include "modules/reminders/reminder_schedule.h"
#include "ui/theme/brand_mark.h"

namespace kelvaro {

namespace {

constexpr int lookEveryMs = 15'000;

}  // namespace

ReminderAlerts::ReminderAlerts(QObject* parent) : QObject(parent) {
  auto* store = Services::maybeFind<DovraService>();
  // Returning here leaves schedule_ null and no timer running; look() checks for that, as it is
  // public.
  if (!store || !store->isOpen()) return;
  schedule_ = std::make_unique<ReminderSchedule>(Settings(store->box(boxes::settings)));
  timer_ = new QTimer(this);
  timer_->setInterval(lookEveryMs);
  connect(timer_, &QTimer::timeout, this, [this] { look(); });
  timer_->start();
  // Queued rather than called directly, so the first look runs from the event loop, once this
  // constructor has returned.
  QTimer::singleShot(0, this, [this] { look(); });
}

// Defined here because unique_ptr needs the complete ReminderSchedule to delete it, and the header
// only declares that type.
ReminderAlerts::~ReminderAlerts() = default;

void ReminderAlerts::look() {
  if (!schedule_) return;
  const std::vector<DueReminder> due = schedule_->due();
  if (due.empty()) return;
  const auto titleOf = [](const DueReminder& each) {
    if (each.expense) return QString("dailyExpenseReminder"_tr);
    return each.title.isEmpty() ? QString("Reminder"_tr) : each.title;
  };
  const auto bodyOf = [](const DueReminder& each) {
    return each.expense ? QString("Time to log today's expenses."_tr) : each.body;
  };
  // Several at once are one toast, as a new toast would hide the one before.
  QString title = titleOf(due.front());
  QString message = bodyOf(due.front());
  if (due.size() > 1) {
    title = "reminders"_tr;
    // An untitled reminder and one titled Rent give "Reminder · Rent" in English; the bodies are
    // left out.
    QStringList titles;
    for (const DueReminder& each : due) titles << titleOf(each);
    message = titles.join(QStringLiteral(" · "));
  }
  try {
    appPrompts().show({.kind = ToastKind::info,
                       .title = title,
                       .message = message,
                       // A reminder stays until it is seen to, on whichever page.
                       .duration = std::chrono::milliseconds(0),
                       .action = ToastAction{"OK"_tr, [] {}}});
  } catch (const std::logic_error&) {
    // No window to show it in: the notification below still tells it.
  }
  if (!QSystemTrayIcon::isSystemTrayAvailable() || !QSystemTrayIcon::supportsMessages()) return;
  // Made at the first notification and reused after that; Qt shows a message only while the icon
  // itself is visible.
  if (!tray_) {
    tray_ = new QSystemTrayIcon(ui::programIcon(), this);
    tray_->setToolTip(QApplication::applicationName());
    tray_->show();
  }
  tray_->showMessage(title, message, QSystemTrayIcon::Information, 0);
}

}  // namespace kelvaro
