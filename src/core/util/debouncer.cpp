#include "core/util/debouncer.h"

#include <utility>

namespace kelvaro {

Debouncer::Debouncer() {
  timer_.setSingleShot(true);
  // A coarse timer may fire up to 5% early, which would run the action before the burst has paused for 300 ms.
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setInterval(delay);
  QObject::connect(&timer_, &QTimer::timeout, [this] { run(); });
}

void Debouncer::call(std::function<void()> action) {
  action_ = std::move(action);
  timer_.start();
}

void Debouncer::dispose() {
  timer_.stop();
  action_ = nullptr;
}

void Debouncer::run() {
  // The action may dispose of the debouncer's owner, and so of the debouncer: nothing of it is touched afterwards.
  const auto action = std::exchange(action_, nullptr);
  if (action) action();
}

}  // namespace kelvaro
