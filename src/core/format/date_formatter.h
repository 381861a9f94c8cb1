#pragma once

#include <QString>

#include "platform/date_time.h"

namespace kelvaro {

/// Dates as the shop writes them: day first, in the ordinary digits, in local time (a time held in UTC is shown as
/// the local clock read it). Month names follow the shown language, so they are English under a `ForcedEnglish`.
class DateFormatter {
public:
  /// "05/03/2025".
  static QString toDisplay(DateTime time);
  /// "05/03/25".
  static QString toShort(DateTime time);
  /// "05 Mar 2025"; "05 March 2025" in Roman Urdu.
  static QString toFull(DateTime time);
  /// "5 Mar".
  static QString toDayMonth(DateTime time);
  /// "5 Mar 2025": the day without a leading zero, as a register's rows write it.
  static QString toDayMonthYear(DateTime time);
  /// `toFull` of `from` alone when both fall on one calendar day, else "01 Mar 2025 to 02 Mar 2025".
  static QString range(DateTime from, DateTime to);
  /// "Printed 05 Mar 2025, 04:07 PM", at the clock's now. "Printed" and "to" stay English, as documents need.
  static QString printed();
};

}  // namespace kelvaro
