#pragma once

#include <QElapsedTimer>
#include <chrono>
#include <coroutine>

#include <QCoro/QCoroTask>

namespace kelvaro {

/// Cuts long work on the UI thread into short slices, so that the window keeps answering: the work asks `due`
/// between two steps and, when the slice has run its length, waits for `pause`, which lets the event loop run.
/// After the pause, anything the work holds may have changed.
///
/// The slices of all the work on the thread take turns: at each turn of the event loop one paused slice goes on, the
/// one that has waited longest, so that several jobs that pause together never add up into one long stretch.
class TimeSlices {
public:
  /// Half a frame by default: the rest of the turn (painting, the events that the slice set off) must fit beside it.
  explicit TimeSlices(std::chrono::milliseconds length = std::chrono::milliseconds(4));

  bool due() const { return timer_.elapsed() >= length_.count(); }
  /// Returns on a later turn of the event loop and starts the next slice.
  QCoro::Task<> pause();

  /// `co_await TimeSlices::turn()` returns on a later turn of the event loop, in which no other slice goes on. The
  /// wait belongs to the awaiting coroutine: destroyed while it waits, it is never resumed.
  class Turn {
  public:
    Turn() = default;
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    ~Turn();

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting);
    void await_resume() const noexcept {}

  private:
    friend class SliceTurns;
    std::coroutine_handle<> waiting_;
    bool queued_ = false;
  };
  static Turn turn() { return {}; }

private:
  std::chrono::milliseconds length_;
  QElapsedTimer timer_;
};

}  // namespace kelvaro
