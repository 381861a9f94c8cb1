#pragma once

#include <QDate>
#include <QString>
#include <chrono>
#include <compare>
#include <optional>

namespace kelvaro {

using Duration = std::chrono::microseconds;

/// A point in time, to the microsecond, held either in local time or in UTC. Times compare by instant; the calendar
/// and clock fields are those of the zone in which the time is held.
class DateTime {
public:
  /// The furthest that a time may lie from 1970, either way: 100,000,000 days.
  static constexpr qint64 maxMilliseconds = 8'640'000'000'000'000;

  /// The start of 1970, held in local time.
  constexpr DateTime() = default;

  static constexpr DateTime fromMicroseconds(qint64 sinceEpoch, bool isUtc = false) { return {sinceEpoch, isUtc}; }
  static constexpr DateTime fromMilliseconds(qint64 sinceEpoch, bool isUtc = false) {
    return {sinceEpoch * 1000, isUtc};
  }

  /// Fields beyond their range roll over: month 13 is next January, and day 0 the last day of the month before.
  static DateTime local(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0);
  static DateTime utc(int year, int month = 1, int day = 1, int hour = 0, int minute = 0, int second = 0);

  /// Local midnight of the date.
  static DateTime fromDate(QDate date) { return local(date.year(), date.month(), date.day()); }

  /// Reads ISO 8601. A text without a zone is a local time; one with a zone is that instant, held in UTC.
  static std::optional<DateTime> parse(QStringView text);

  constexpr qint64 microsecondsSinceEpoch() const { return microseconds_; }
  qint64 millisecondsSinceEpoch() const;
  constexpr bool isUtc() const { return isUtc_; }
  constexpr DateTime toLocal() const { return {microseconds_, false}; }
  constexpr DateTime toUtc() const { return {microseconds_, true}; }

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;
  /// The whole seconds since the calendar day's midnight, as the time's clock shows them: hour, minute and second in
  /// one reading.
  int secondOfDay() const;
  /// 1 for Monday to 7 for Sunday.
  int weekday() const;
  QDate date() const;

  /// The calendar day, counted from 1 January 1970: the cheap way to compare or subtract days.
  qint64 dayNumber() const;
  bool isSameDay(DateTime other) const { return dayNumber() == other.dayNumber(); }

  /// Local midnight of this calendar day.
  DateTime startOfDay() const;

  /// The same time of day, so many calendar days later.
  DateTime addDays(qint64 days) const;

  /// "2026-03-09T14:05:00.000", with three more digits when there are microseconds and "Z" when held in UTC.
  QString toIso8601String() const;
  /// "2026-03-09".
  QString toIsoDate() const;

  friend constexpr bool operator==(DateTime a, DateTime b) { return a.microseconds_ == b.microseconds_; }
  friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.microseconds_ <=> b.microseconds_; }
  friend constexpr Duration operator-(DateTime a, DateTime b) { return Duration(a.microseconds_ - b.microseconds_); }
  friend constexpr DateTime operator+(DateTime a, Duration d) { return {a.microseconds_ + d.count(), a.isUtc_}; }
  friend constexpr DateTime operator-(DateTime a, Duration d) { return a + -d; }

private:
  constexpr DateTime(qint64 microseconds, bool isUtc) : microseconds_(microseconds), isUtc_(isUtc) {}

  /// A "wall time" is what a clock in the time's zone shows, as microseconds since its own 1970.
  static DateTime fromWallTime(qint64 wallTime, bool isUtc);
  qint64 wallTime() const;

  qint64 microseconds_ = 0;
  bool isUtc_ = false;
};

/// The number of days of a month; months beyond 1 to 12 roll over.
int daysInMonth(int year, int month);

}  // namespace kelvaro
