#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <coroutine>

#include <QCoro/QCoroTask>

namespace kelvaro {

/// `co_await nextSignal(sender, &Sender::signal)` returns after the sender's next emission of `signal`, on a later
/// turn of the event loop, so that the sender has finished emitting before the waiting coroutine goes on (and may,
/// for instance, destroy it). The wait belongs to the awaiting coroutine: when that coroutine is destroyed while it
/// waits, or the sender is, it is never resumed.
template <typename Sender, typename Signal>
class NextSignal {
public:
  NextSignal(const Sender* sender, Signal signal) : sender_(sender), signal_(signal) {}
  NextSignal(const NextSignal&) = delete;
  NextSignal& operator=(const NextSignal&) = delete;
  ~NextSignal() = default;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> waiting) {
    QObject::connect(
        sender_, signal_, &ends_, [waiting] { waiting.resume(); },
        Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
  }
  void await_resume() const noexcept {}

private:
  const Sender* sender_;
  Signal signal_;
  QObject ends_;  // the connection's context: it and any resumption already queued go with the awaiter
};

template <typename Sender, typename Signal>
NextSignal<Sender, Signal> nextSignal(const Sender* sender, Signal signal) {
  return {sender, signal};
}

/// Returns after `wait` has passed, on a later turn of the event loop even for no wait at all.
inline QCoro::Task<> sleepFor(std::chrono::milliseconds wait) {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(wait);
  co_await nextSignal(&timer, &QTimer::timeout);
}

}  // namespace kelvaro
