#include "core/util/time_slices.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <deque>

namespace kelvaro {

/// The paused slices of the UI thread, oldest first, and the timer that lets one of them go on at each turn.
class SliceTurns {
public:
  static SliceTurns& get() {
    static SliceTurns turns;
    return turns;
  }

  void wait(TimeSlices::Turn* turn) {
    waiting_.push_back(turn);
    turn->queued_ = true;
    start();
  }
  void leave(TimeSlices::Turn* turn) { std::erase(waiting_, turn); }

private:
  void start() {
    // Made anew for each application, which tests make more than one of in turn.
    if (!timer_) {
      timer_ = new QTimer(QCoreApplication::instance());
      timer_->setSingleShot(true);
      QObject::connect(timer_, &QTimer::timeout, [this] { next(); });
    }
    if (!timer_->isActive()) timer_->start(0);
  }
  void next() {
    if (waiting_.empty()) return;
    TimeSlices::Turn* turn = waiting_.front();
    waiting_.pop_front();
    turn->queued_ = false;
    turn->waiting_.resume();
    // Started anew once the slice has run: started before it, the timer would fall due ahead of every timer that came
    // due during the slice, and the next slice would take the window's turn right after this one.
    if (!waiting_.empty() && timer_) timer_->start(0);
  }

  std::deque<TimeSlices::Turn*> waiting_;
  QPointer<QTimer> timer_;
};

TimeSlices::Turn::~Turn() {
  if (queued_) SliceTurns::get().leave(this);
}

void TimeSlices::Turn::await_suspend(std::coroutine_handle<> waiting) {
  waiting_ = waiting;
  SliceTurns::get().wait(this);
}

TimeSlices::TimeSlices(std::chrono::milliseconds length) : length_(length) {
  timer_.start();
}

QCoro::Task<> TimeSlices::pause() {
  co_await turn();
  timer_.restart();
}

}  // namespace kelvaro
