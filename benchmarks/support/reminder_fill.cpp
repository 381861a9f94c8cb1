/*
 * Makes the reminders in memory and stores them with one putAll. Every field follows from the
 * running number n through remainders, so no random numbers are needed.
 */
#include "support/reminder_fill.h"

#include <vector>

#include "core/services/dovra_service.h"
#include "data/models/reminder.h"
#include "support/busy_shop.h"

namespace kelvaro::bench {

using namespace Qt::StringLiterals;

void fillReminders(DovraService& dovra, qsizetype records) {
  // Fewer than 50 records give no reminders.
  const qsizetype count = records / 50;
  const DateTime start = DateTime::local(2025, 1, 1, 9);
  std::vector<std::pair<BoxKey, Reminder>> reminders;
  reminders.reserve(size_t(count));
  for (qsizetype n = 0; n < count; ++n) {
    Reminder reminder;
    reminder.id = busyId("reminder", n);
    reminder.title = u"Call about qist %1"_s.arg(n);
    if (n % 3 == 0) reminder.details = u"Second instalment, due on the %1th"_s.arg(n % 28 + 1);
    // Every fifth reminder has no customer. For the others n = 42 gives the phone 03000000042,
    // padded to seven digits after the prefix.
    if (n % 5 != 4) {
      reminder.customerName = u"Customer %1"_s.arg(n % 5'000);
      reminder.customerPhone = u"0300%1"_s.arg(n % 10'000'000, 7, 10, QChar(u'0'));
    }
    reminder.createdAt = start.addDays(n % 400) + std::chrono::minutes(n % 600);
    // With n = 4 the reminder is made on 5 January at 9:04 and completed on 7 January at 9:04.
    if (n % 3 == 1) {
      reminder.isCompleted = true;
      reminder.completedAt = reminder.createdAt.addDays(2);
    }
    reminders.emplace_back(BoxKey(n), std::move(reminder));
  }
  dovra.box(boxes::reminders).putAll(std::move(reminders));
}

}  // namespace kelvaro::bench
