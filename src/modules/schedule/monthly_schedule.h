#pragma once

#include <optional>
#include <vector>

#include "platform/date_time.h"

namespace kelvaro {

/// A day of the month placed into one month: `day` held between 1 and the month's last day, so that a due day of
/// 31 falls on 28 or 29 February and on the 30th of a 30-day month. Local midnight.
DateTime clampedDayIn(int year, int month, qint64 day);

/// The due dates of a plan paid once a month on one day of the month, counted by arithmetic: no list is built to
/// answer how many fall in a range. Every date is a local midnight; every question compares calendar days.
///
/// The dates are `count` months in a row, on `dayOfMonth` held into each month. The first falls in the month of
/// `start` when that month's due day lies after start's calendar day, else in the next month: a plan never falls
/// due on the day it begins.
class MonthlySchedule {
public:
  /// No dates when `dayOfMonth` or `count` is below 1.
  MonthlySchedule(DateTime start, qint64 dayOfMonth, qint64 count);

  qint64 size() const { return count_; }
  bool isEmpty() const { return count_ == 0; }

  /// The date with this index, from 0; `index` must be below `size()`.
  DateTime at(qint64 index) const;
  /// Every date, earliest first. Only for showing them: the questions below need no list.
  std::vector<DateTime> dates() const;

  /// How many dates fall on a calendar day before that of `day`.
  qint64 countBefore(DateTime day) const;
  /// How many fall on the calendar days from `from` to `to`, both included; 0 when `to` comes first.
  qint64 countBetween(DateTime from, DateTime to) const;
  /// The first date on or after the calendar day of `day`, or none when all have passed.
  std::optional<DateTime> firstOnOrAfter(DateTime day) const;

  /// The due day of every month, with no beginning or end: the first on or after the calendar day of `from`.
  /// None when `dayOfMonth` is below 1.
  static std::optional<DateTime> nextOnOrAfter(qint64 dayOfMonth, DateTime from);
  /// How many months have their due day within the calendar days from `from` to `to`, both included.
  static qint64 occurrencesBetween(qint64 dayOfMonth, DateTime from, DateTime to);

private:
  /// Dates on a calendar day at or before `day` (or before it, when `strictly`).
  qint64 countUpTo(DateTime day, bool strictly) const;

  qint64 day_ = 0;
  qint64 count_ = 0;
  qint64 firstMonth_ = 0;  ///< Year × 12 + month − 1 of the first date.
};

}  // namespace kelvaro
