#include "core/format/date_formatter.h"

#include "l10n/app_localizer.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Written by hand: QDateTime and QLocale take microseconds for what this does in a few hundred nanoseconds.

struct CalendarDay {
  int year = 0, month = 0, day = 0;
};

CalendarDay calendarDayOf(DateTime time) {
  CalendarDay day;
  time.toLocal().date().getDate(&day.year, &day.month, &day.day);
  return day;
}

void appendTwoDigits(QString& text, int number) {
  text += QChar(u'0' + number / 10 % 10);
  text += QChar(u'0' + number % 10);
}

void appendYear(QString& text, int year) {
  if (year < 0 || year > 9999) {
    text += QString::number(year);
    return;
  }
  appendTwoDigits(text, year / 100);
  appendTwoDigits(text, year % 100);
}

QString numeric(DateTime time, bool fullYear) {
  const auto [year, month, day] = calendarDayOf(time);
  QString text;
  text.reserve(10);
  appendTwoDigits(text, day);
  text += u'/';
  appendTwoDigits(text, month);
  text += u'/';
  if (fullYear)
    appendYear(text, year);
  else
    appendTwoDigits(text, (year % 100 + 100) % 100);
  return text;
}

}  // namespace

QString DateFormatter::toDisplay(DateTime time) {
  return numeric(time, true);
}

QString DateFormatter::toShort(DateTime time) {
  return numeric(time, false);
}

QString DateFormatter::toFull(DateTime time) {
  const auto [year, month, day] = calendarDayOf(time);
  const QString name = AppLocalizer::monthShort(month);
  QString text;
  text.reserve(name.size() + 8);
  appendTwoDigits(text, day);
  text += u' ';
  text += name;
  text += u' ';
  appendYear(text, year);
  return text;
}

QString DateFormatter::toDayMonth(DateTime time) {
  const auto [year, month, day] = calendarDayOf(time);
  return QString::number(day) + u' ' + AppLocalizer::monthShort(month);
}

QString DateFormatter::toDayMonthYear(DateTime time) {
  const auto [year, month, day] = calendarDayOf(time);
  return QString::number(day) + u' ' + AppLocalizer::monthShort(month) + u' ' + QString::number(year);
}

QString DateFormatter::range(DateTime from, DateTime to) {
  if (from.toLocal().isSameDay(to.toLocal())) return toFull(from);
  return toFull(from) + u" to "_s + toFull(to);
}

QString DateFormatter::printed() {
  const DateTime now = Clock::now().toLocal();
  const int hour = now.hour();
  QString text = u"Printed "_s + toFull(now) + u", "_s;
  appendTwoDigits(text, hour % 12 == 0 ? 12 : hour % 12);
  text += u':';
  appendTwoDigits(text, now.minute());
  text += hour < 12 ? u" AM"_s : u" PM"_s;
  return text;
}

}  // namespace kelvaro
