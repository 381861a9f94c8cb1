/*
 * Numbers the months in one unbroken run, so that a plan's dates are consecutive integers and
 * counting them is subtraction. The wanted day is kept as given and held into a month only when a
 * date is built or compared, so a due day of 31 returns to the 31st after a shorter month.
 */
#include "modules/schedule/monthly_schedule.h"

#include <algorithm>

namespace kelvaro {

namespace {

qint64 monthIndexOf(const QDate& date) {
  return qint64(date.year()) * 12 + date.month() - 1;
}

// Division in C++ rounds towards zero; rounding down keeps the month within 1 to 12 for a negative
// index too: −1 gives year −1, month 12.
qint64 floorDivide(qint64 a, qint64 b) {
  return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0);
}

/// The due day held into the month with this index, as a day of that month.
int clampedDay(qint64 monthIndex, qint64 day) {
  const qint64 year = floorDivide(monthIndex, 12);
  const int month = int(monthIndex - year * 12) + 1;
  return int(std::clamp<qint64>(day, 1, daysInMonth(int(year), month)));
}

DateTime dateIn(qint64 monthIndex, qint64 day) {
  const qint64 year = floorDivide(monthIndex, 12);
  return DateTime::local(int(year), int(monthIndex - year * 12) + 1, clampedDay(monthIndex, day));
}

}  // namespace

DateTime clampedDayIn(int year, int month, qint64 day) {
  return dateIn(qint64(year) * 12 + month - 1, day);
}

MonthlySchedule::MonthlySchedule(DateTime start, qint64 dayOfMonth, qint64 count) {
  if (dayOfMonth < 1 || count < 1) return;
  day_ = dayOfMonth;
  count_ = count;
  const QDate first = start.date();
  firstMonth_ = monthIndexOf(first);
  // The held day is compared, not the wanted one: a plan for day 31 that starts on 29 February
  // 2024 finds its due day already reached and begins on 31 March.
  if (clampedDay(firstMonth_, day_) <= first.day()) ++firstMonth_;
}

DateTime MonthlySchedule::at(qint64 index) const {
  return dateIn(firstMonth_ + index, day_);
}

std::vector<DateTime> MonthlySchedule::dates() const {
  std::vector<DateTime> dates;
  dates.reserve(size_t(count_));
  for (qint64 index = 0; index < count_; ++index) dates.push_back(at(index));
  return dates;
}

qint64 MonthlySchedule::countUpTo(DateTime day, bool strictly) const {
  if (count_ == 0) return 0;
  const QDate date = day.date();
  const qint64 month = monthIndexOf(date);
  const qint64 monthsBefore = month - firstMonth_;
  if (monthsBefore < 0) return 0;
  const int due = clampedDay(month, day_);
  const bool thisMonthCounts = strictly ? due < date.day() : due <= date.day();
  // Each earlier month of the plan adds one date. With a first date of 31 March and `day` 30
  // April, that is 1, plus April's own when not `strictly`, so 2.
  return std::min(count_, monthsBefore + (thisMonthCounts ? 1 : 0));
}

qint64 MonthlySchedule::countBefore(DateTime day) const {
  return countUpTo(day, true);
}

qint64 MonthlySchedule::countBetween(DateTime from, DateTime to) const {
  return std::max<qint64>(0, countUpTo(to, false) - countUpTo(from, true));
}

std::optional<DateTime> MonthlySchedule::firstOnOrAfter(DateTime day) const {
  // The number of dates passed is also the index of the next one.
  const qint64 passed = countBefore(day);
  if (passed >= count_) return std::nullopt;
  return at(passed);
}

std::optional<DateTime> MonthlySchedule::nextOnOrAfter(qint64 dayOfMonth, DateTime from) {
  if (dayOfMonth < 1) return std::nullopt;
  const QDate date = from.date();
  const qint64 month = monthIndexOf(date);
  return dateIn(clampedDay(month, dayOfMonth) >= date.day() ? month : month + 1, dayOfMonth);
}

qint64 MonthlySchedule::occurrencesBetween(qint64 dayOfMonth, DateTime from, DateTime to) {
  if (dayOfMonth < 1 || to.dayNumber() < from.dayNumber()) return 0;
  const QDate first = from.date();
  const QDate last = to.date();
  const qint64 firstMonth = monthIndexOf(first);
  const qint64 lastMonth = monthIndexOf(last);
  const bool firstCounts = clampedDay(firstMonth, dayOfMonth) >= first.day();
  const bool lastCounts = clampedDay(lastMonth, dayOfMonth) <= last.day();
  if (firstMonth == lastMonth) return firstCounts && lastCounts ? 1 : 0;
  // Months strictly between the two ends count whole. For day 15 from 20 January to 15 March:
  // February gives 1, January 0 and March 1, so 2.
  return lastMonth - firstMonth - 1 + (firstCounts ? 1 : 0) + (lastCounts ? 1 : 0);
}

}  // namespace kelvaro
