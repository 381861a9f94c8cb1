#pragma once

#include <optional>

#include "platform/date_time.h"
#include "platform/signal.h"

namespace kelvaro {

/// Where "now" comes from: the system's clock, unless a `ManualClock` stands in for it.
class Clock {
public:
  /// The present moment, in local time.
  static DateTime now();
  static DateTime today() { return now().startOfDay(); }

  /// Notifies when the calendar day has changed: at midnight, after sleep, or because someone set the clock.
  static const Signal<>& newDay();
};

/// While it lives, time stands still unless it is moved. For tests and for generating sample shops.
class ManualClock {
public:
  explicit ManualClock(DateTime start);
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;
  ~ManualClock();

  /// Notifies `Clock::newDay` when the move changes the day.
  void set(DateTime now);
  void advance(Duration by) { set(Clock::now() + by); }

private:
  std::optional<DateTime> replaced_;
};

}  // namespace kelvaro
