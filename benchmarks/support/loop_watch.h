#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <ctime>

namespace kelvaro::bench {

/// While it runs: the longest time the event loop was kept from turning, and the most of its own processor time that
/// the UI thread spent between two turns, which tells a loaded machine's pauses from ours.
class LoopWatch {
public:
  LoopWatch() {
    ticker_.setTimerType(Qt::PreciseTimer);
    ticker_.setInterval(1);
    QObject::connect(&ticker_, &QTimer::timeout, [this] { tick(); });
    ticker_.start();
    since_.start();
  }

  /// Stops watching.
  void end() {
    tick();
    ticker_.stop();
  }

  double longestMilliseconds() const { return double(longest_) / 1e6; }
  double longestWorkMilliseconds() const { return double(longestWork_) / 1e6; }

private:
  static qint64 threadTime() {
    timespec spent{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
    return qint64(spent.tv_sec) * 1'000'000'000 + spent.tv_nsec;
  }
  void tick() {
    const qint64 spent = threadTime();
    longest_ = std::max(longest_, since_.nsecsElapsed());
    longestWork_ = std::max(longestWork_, spent - spentAt_);
    since_.restart();
    spentAt_ = spent;
  }

  QTimer ticker_;
  QElapsedTimer since_;
  qint64 longest_ = 0;
  qint64 longestWork_ = 0;
  qint64 spentAt_ = threadTime();
};

}  // namespace kelvaro::bench
