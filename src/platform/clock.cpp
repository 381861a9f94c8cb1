/*
 * Supplies the current local time and tells listeners when the calendar day turns. A manual time,
 * while set, takes the place of the system clock and announces its own day changes, so the timer
 * then stays silent. The timer is made when the signal is first asked for with an application
 * object in existence.
 */
#include "platform/clock.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace kelvaro {
namespace {

using namespace std::chrono_literals;

std::optional<DateTime> manualTime;

Signal<>& newDaySignal() {
  static Signal<> signal;
  return signal;
}

/// Wakes at midnight, and once a minute besides: timers stand still while the computer sleeps.
class MidnightWatch : public QTimer {
public:
  explicit MidnightWatch(QObject* parent) : QTimer(parent) {
    callOnTimeout(this, &MidnightWatch::check);
    wait();
  }

private:
  void wait() {
    const Duration untilMidnight = Clock::today().addDays(1) - Clock::now();
    // The lower bound keeps the timer from spinning at the edge of midnight. At noon the wait is
    // one minute, at 23:59:30 it is 30 seconds.
    start(std::chrono::ceil<std::chrono::milliseconds>(std::clamp<Duration>(untilMidnight, 1s, 1min)));
  }

  void check() {
    wait();
    const qint64 today = Clock::now().dayNumber();
    // The exchange comes first, so the day is recorded even when a manual time holds back the
    // notice.
    if (std::exchange(day_, today) != today && !manualTime) newDaySignal().notify();
  }

  qint64 day_ = Clock::now().dayNumber();
};

}  // namespace

DateTime Clock::now() {
  if (manualTime) return *manualTime;
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  return DateTime::fromMicroseconds(std::chrono::floor<Duration>(sinceEpoch).count());
}

const Signal<>& Clock::newDay() {
  static QPointer<MidnightWatch> watch;
  // The application owns the watch; the guarded pointer empties when it is destroyed, so a later
  // application gets a new one.
  if (!watch && qApp) watch = new MidnightWatch(qApp);
  return newDaySignal();
}

ManualClock::ManualClock(DateTime start) : replaced_(std::exchange(manualTime, start.toLocal())) {}

ManualClock::~ManualClock() {
  manualTime = replaced_;
}

void ManualClock::set(DateTime now) {
  const DateTime before = *std::exchange(manualTime, now.toLocal());
  if (!before.isSameDay(*manualTime)) newDaySignal().notify();
}

}  // namespace kelvaro
