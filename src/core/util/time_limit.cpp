/*
 * Races a piece of work against a one-shot timer through a shared outcome that the first to finish
 * settles. The waiting coroutine reads the answer at once if it is already there, and is otherwise
 * resumed by whoever decides.
 */
#include "core/util/time_limit.h"

#include <QTimer>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

namespace kelvaro {

namespace {

// Whichever of the work and the timer comes first decides; the other finds it decided.
struct Outcome {
  std::optional<bool> value;
  std::coroutine_handle<> waiter;

  void decide(bool inTime) {
    if (value) return;
    value = inTime;
    // The handle is cleared before resuming, so that it can be used only once.
    if (const auto handle = std::exchange(waiter, {})) handle.resume();
  }
};

struct OutcomeAwaiter {
  std::shared_ptr<Outcome> outcome;
  bool await_ready() const noexcept { return outcome->value.has_value(); }
  void await_suspend(std::coroutine_handle<> handle) noexcept { outcome->waiter = handle; }
  bool await_resume() const noexcept { return *outcome->value; }
};

QCoro::Task<> watch(QCoro::Task<> work, std::shared_ptr<Outcome> outcome) {
  try {
    co_await std::move(work);
    outcome->decide(true);
  } catch (...) {
    // Work that fails within the limit gives the same false as work that is late.
    outcome->decide(false);
  }
}

}  // namespace

QCoro::Task<bool> withinTime(QCoro::Task<> work, std::chrono::milliseconds limit) {
  auto outcome = std::make_shared<Outcome>();
  // The timer holds its own share of the outcome, because it still fires after the work has won.
  QTimer::singleShot(limit, [outcome] { outcome->decide(false); });
  watch(std::move(work), outcome);
  co_return co_await OutcomeAwaiter{outcome};
}

QCoro::Task<> waitFor(std::chrono::milliseconds delay) {
  auto outcome = std::make_shared<Outcome>();
  QTimer::singleShot(delay, [outcome] { outcome->decide(true); });
  co_await OutcomeAwaiter{outcome};
}

}  // namespace kelvaro
