/*
 * Converts between instants, counted in microseconds from 1970, and calendar fields, ISO 8601 text
 * and local clock readings. Fields become a day number, then a wall time, and fromWallTime turns
 * that into an instant; the getters go the other way through wallTime. Local offsets come from a
 * cache per thread, which both directions share. Signed counts are divided rounding down, so the
 * same arithmetic holds before 1970.
 */
#include "platform/date_time.h"

#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <limits>

#include "platform/text.h"

namespace kelvaro {
namespace {

constexpr qint64 perSecond = 1'000'000;
constexpr qint64 perMinute = 60 * perSecond;
constexpr qint64 perHour = 60 * perMinute;
constexpr qint64 perDay = 24 * perHour;
constexpr qint64 maxDays = DateTime::maxMilliseconds / (perDay / 1000);

// Rounds towards minus infinity where C++ rounds towards zero; `b` must be positive. For a = -1
// and b = 1000 the quotient is -1 and floorRemainder gives 999, so a remainder is never negative.
constexpr qint64 floorDivide(qint64 a, qint64 b) {
  return a / b - (a % b < 0 ? 1 : 0);
}

constexpr qint64 floorRemainder(qint64 a, qint64 b) {
  return a - floorDivide(a, b) * b;
}

// The calendar repeats every 400 years. Working within one cycle keeps std::chrono's 16-bit years from overflowing.
constexpr qint64 yearsPerCycle = 400;
constexpr qint64 daysPerCycle = 146'097;

struct CivilDate {
  int year, month, day;
};

CivilDate civilDateOf(qint64 dayNumber) {
  using namespace std::chrono;
  // Day -1 becomes day 146,096 of the cycle, 31 December 2369, and the quotient of -1 takes 400
  // years off again: 1969.
  const year_month_day date{sys_days(days(floorRemainder(dayNumber, daysPerCycle)))};
  return {int(int(date.year()) + floorDivide(dayNumber, daysPerCycle) * yearsPerCycle), int(unsigned(date.month())),
          int(unsigned(date.day()))};
}

qint64 dayNumberOf(qint64 year, qint64 month, qint64 day) {
  // Month 13 adds a year and becomes month 1; month 0 takes one off and becomes month 12. The day
  // is simply added at the end, so 30 February 2026 comes out as 2 March.
  year += floorDivide(month - 1, 12);
  const std::chrono::sys_days first =
      std::chrono::year(int(floorRemainder(year, yearsPerCycle))) / int(floorRemainder(month - 1, 12) + 1) / 1;
  return first.time_since_epoch().count() + floorDivide(year, yearsPerCycle) * daysPerCycle + day - 1;
}

qint64 wallTimeOf(qint64 dayNumber, qint64 hour, qint64 minute, qint64 second) {
  // The clamp keeps the product inside 64 bits: 100,000,000 days are 8.64e18 microseconds, and the
  // limit is about 9.22e18.
  return std::clamp(dayNumber, -maxDays, maxDays) * perDay + hour * perHour + minute * perMinute + second * perSecond;
}

qint64 systemOffsetAt(qint64 instant) {
  return QDateTime::fromSecsSinceEpoch(floorDivide(instant, perSecond)).offsetFromUtc() * perSecond;
}

/// Asking the system takes microseconds, so its answer is kept for each day on which the clocks do not change.
qint64 localOffsetAt(qint64 instant) {
  struct Known {
    qint64 day = std::numeric_limits<qint64>::min();
    std::optional<qint64> steadyOffset;
  };
  thread_local std::array<Known, 4096> cache;

  const qint64 day = floorDivide(instant, perDay);
  // Days that lie 4096 apart share a slot, and the later request evicts the earlier. The initial
  // day is one that no instant can yield, so an unused slot never matches.
  Known& known = cache[floorRemainder(day, std::ssize(cache))];
  if (known.day != day) {
    const qint64 offset = systemOffsetAt(day * perDay);
    // Days here are UTC days. Where the offsets at both ends differ, none is stored, and each
    // instant of that day goes to the system.
    known = {day, offset == systemOffsetAt((day + 1) * perDay) ? std::optional(offset) : std::nullopt};
  }
  return known.steadyOffset ? *known.steadyOffset : systemOffsetAt(instant);
}

QString padded(qint64 number, int width) {
  return QString::number(number).rightJustified(width, u'0');
}

QString yearText(int year) {
  if (year >= 0 && year <= 9999) return padded(year, 4);
  return (year < 0 ? u'-' : u'+') + padded(std::abs(year), std::abs(year) > 9999 ? 6 : 4);
}

}  // namespace

DateTime DateTime::local(int year, int month, int day, int hour, int minute, int second) {
  return fromWallTime(wallTimeOf(dayNumberOf(year, month, day), hour, minute, second), false);
}

DateTime DateTime::utc(int year, int month, int day, int hour, int minute, int second) {
  return fromWallTime(wallTimeOf(dayNumberOf(year, month, day), hour, minute, second), true);
}

std::optional<DateTime> DateTime::parse(QStringView text) {
  static const QRegularExpression iso8601(
      uR"(\A([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
      uR"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
      uR"(( ?[zZ]| ?([+-])(\d\d)(?::?(\d\d))?)?)?\z)"_s);
  enum Group { Year = 1, Month, Day, Hour, Minute, Second, Fraction, Zone, ZoneSign, ZoneHour, ZoneMinute };

  const auto match = iso8601.match(text);
  if (!match.hasMatch()) return std::nullopt;
  // A group that took no part reads as an empty text and so as 0, which lets a shorter time such
  // as "14" mean 14:00:00.
  const auto number = [&](Group group) { return match.capturedView(group).toLongLong(); };

  const qint64 dayNumber = dayNumberOf(number(Year), number(Month), number(Day));
  // Checked here because wallTimeOf would quietly clamp the day instead.
  if (std::abs(dayNumber) > maxDays) return std::nullopt;
  const qint64 zone =
      (number(ZoneHour) * perHour + number(ZoneMinute) * perMinute) * (match.capturedView(ZoneSign) == u"-" ? -1 : 1);
  // Padded or cut to six digits, the fraction is whole microseconds: "5" becomes 500000.
  const qint64 fraction = match.captured(Fraction).leftJustified(6, u'0', true).toLongLong();
  const DateTime time = fromWallTime(
      wallTimeOf(dayNumber, number(Hour), number(Minute), number(Second)) + fraction - zone, match.hasCaptured(Zone));
  // The time of day and the zone can still carry a time on the last allowed day past the limit.
  if (std::abs(time.millisecondsSinceEpoch()) > maxMilliseconds) return std::nullopt;
  return time;
}

qint64 DateTime::millisecondsSinceEpoch() const {
  return floorDivide(microseconds_, 1000);
}

int DateTime::year() const {
  return civilDateOf(dayNumber()).year;
}

int DateTime::month() const {
  return civilDateOf(dayNumber()).month;
}

int DateTime::day() const {
  return civilDateOf(dayNumber()).day;
}

int DateTime::hour() const {
  return int(floorRemainder(wallTime(), perDay) / perHour);
}

int DateTime::minute() const {
  return int(floorRemainder(wallTime(), perHour) / perMinute);
}

int DateTime::second() const {
  return int(floorRemainder(wallTime(), perMinute) / perSecond);
}

int DateTime::secondOfDay() const {
  return int(floorRemainder(wallTime(), perDay) / perSecond);
}

int DateTime::weekday() const {
  return int(floorRemainder(dayNumber() + 3, 7)) + 1;  // 1970 began on a Thursday.
}

QDate DateTime::date() const {
  constexpr qint64 julianDayOf1970 = 2'440'588;
  return QDate::fromJulianDay(julianDayOf1970 + dayNumber());
}

qint64 DateTime::dayNumber() const {
  return floorDivide(wallTime(), perDay);
}

DateTime DateTime::startOfDay() const {
  return fromWallTime(dayNumber() * perDay, false);
}

DateTime DateTime::addDays(qint64 days) const {
  const qint64 target = dayNumber() + std::clamp(days, -2 * maxDays, 2 * maxDays);
  // Adding to the wall time rather than to the instant keeps 09:00 at 09:00 across a change of the
  // clocks.
  return fromWallTime(wallTimeOf(target, 0, 0, 0) + floorRemainder(wallTime(), perDay), isUtc_);
}

QString DateTime::toIso8601String() const {
  const qint64 fraction = floorRemainder(microseconds_, perSecond);
  return toIsoDate() + u'T' + padded(hour(), 2) + u':' + padded(minute(), 2) + u':' + padded(second(), 2) + u'.' +
         (fraction % 1000 == 0 ? padded(fraction / 1000, 3) : padded(fraction, 6)) + (isUtc_ ? u"Z"_s : QString());
}

QString DateTime::toIsoDate() const {
  const CivilDate date = civilDateOf(dayNumber());
  return yearText(date.year) + u'-' + padded(date.month, 2) + u'-' + padded(date.day, 2);
}

DateTime DateTime::fromWallTime(qint64 wallTime, bool isUtc) {
  if (isUtc) return {wallTime, true};
  // Around a change of the clocks, a repeated time is its first occurrence and a skipped one moves forward.
  const qint64 before = localOffsetAt(wallTime - perDay);
  const qint64 after = localOffsetAt(wallTime - before);
  // Take clocks going from +1 to +2 at 02:00. For 02:30, `before` is +1 and `after` is +2, but
  // 00:30 UTC still has +1, so `before` is kept and the result shows as 03:30.
  const bool changed = after != before && localOffsetAt(wallTime - after) == after;
  return {wallTime - (changed ? after : before), false};
}

qint64 DateTime::wallTime() const {
  return isUtc_ ? microseconds_ : microseconds_ + localOffsetAt(microseconds_);
}

int daysInMonth(int year, int month) {
  return int(dayNumberOf(year, qint64(month) + 1, 1) - dayNumberOf(year, month, 1));
}

}  // namespace kelvaro
