#pragma once

#include <QTimer>
#include <chrono>
#include <functional>

namespace kelvaro {

/// Runs an action once a burst of calls has paused: 300 ms after the last call, on the UI thread's event loop.
/// Controllers use it to reload once after a burst of record changes.
class Debouncer {
public:
  static constexpr std::chrono::milliseconds delay{300};

  Debouncer();
  Debouncer(const Debouncer&) = delete;
  Debouncer& operator=(const Debouncer&) = delete;

  /// Forgets the action waiting, if any, and runs this one after the delay unless another call comes first.
  void call(std::function<void()> action);
  /// Forgets the action waiting, if any, so that it never runs. A later `call` starts afresh.
  void dispose();
  bool isPending() const { return timer_.isActive(); }

private:
  void run();

  QTimer timer_;
  std::function<void()> action_;
};

}  // namespace kelvaro
