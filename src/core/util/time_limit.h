#pragma once

#include <QTimer>
#include <chrono>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include <QCoro/QCoroTask>

namespace kelvaro {

namespace detail {

/// Resumes the one coroutine waiting on it when first opened.
class OpenOnce {
public:
  void open() {
    if (std::exchange(open_, true)) return;
    if (const auto waiting = std::exchange(waiting_, {})) waiting.resume();
  }
  bool await_ready() const noexcept { return open_; }
  void await_suspend(std::coroutine_handle<> waiting) { waiting_ = waiting; }
  void await_resume() const noexcept {}

private:
  bool open_ = false;
  std::coroutine_handle<> waiting_;
};

template <class T>
struct Race {
  OpenOnce gate;
  std::optional<T> value;
  std::exception_ptr failure;
};

}  // namespace detail

/// Waits for `task` at most `limit`: its value, or none once the limit has passed. The task is not stopped; a value
/// or failure of it that comes later is dropped. A failure within the limit is thrown.
template <class T>
QCoro::Task<std::optional<T>> withinTimeLimit(QCoro::Task<T> task, std::chrono::milliseconds limit) {
  auto race = std::make_shared<detail::Race<T>>();
  [](QCoro::Task<T> running, std::shared_ptr<detail::Race<T>> shared) -> QCoro::Task<> {
    try {
      shared->value.emplace(co_await std::move(running));
    } catch (...) {
      shared->failure = std::current_exception();
    }
    shared->gate.open();
  }(std::move(task), race);

  if (!race->gate.await_ready()) {
    QTimer timer;
    timer.setSingleShot(true);
    // Opened from a later turn of the loop, not from inside the timer that goes with this frame.
    QObject::connect(&timer, &QTimer::timeout, [race] { QTimer::singleShot(0, [race] { race->gate.open(); }); });
    timer.start(limit);
    co_await race->gate;
  }
  if (race->failure) std::rethrow_exception(race->failure);
  co_return std::move(race->value);
}

/// The same for a task without a value: whether it ended within the limit.
inline QCoro::Task<bool> withinTimeLimit(QCoro::Task<> task, std::chrono::milliseconds limit) {
  const auto ended = co_await withinTimeLimit(
      [](QCoro::Task<> running) -> QCoro::Task<bool> {
        co_await std::move(running);
        co_return true;
      }(std::move(task)),
      limit);
  co_return ended.has_value();
}

}  // namespace kelvaro
