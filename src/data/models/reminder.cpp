#include "data/models/reminder.h"

#include "data/models/record_schema.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using schema::field;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  static const auto table = schema::table<Reminder>(
      field(0, &Reminder::id), field(1, &Reminder::title), field(2, &Reminder::details),
      field(3, &Reminder::isCompleted), field(4, &Reminder::createdAt), field(5, &Reminder::completedAt),
      field(6, &Reminder::customerName), field(7, &Reminder::customerPhone));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> Reminder::adapter() {
  return schema::adapterOf<Reminder>(fields());
}

QString Reminder::messageText() const {
  const OptionalText trimmed = trimmedOrNone(details);
  return trimmed ? title + u'\n' + *trimmed : title;
}

OptionalText Reminder::digits() const {
  QString digits = digitsOf(orEmpty(customerPhone));
  if (digits.isEmpty()) return std::nullopt;
  return digits;
}

void Reminder::toggleComplete() {
  isCompleted = !isCompleted;
  completedAt = isCompleted ? std::optional(Clock::now()) : std::nullopt;
}

}  // namespace kelvaro
