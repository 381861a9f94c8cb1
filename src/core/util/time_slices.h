#pragma once

#include <QElapsedTimer>
#include <chrono>

#include <QCoro/QCoroTask>

namespace kelvaro {

/// Cuts long work on the UI thread into short slices, so that the window keeps answering: the work asks `due`
/// between two steps and, when the slice has run its length, waits for `pause`, which lets the event loop run.
/// After the pause, anything the work holds may have changed.
class TimeSlices {
public:
  explicit TimeSlices(std::chrono::milliseconds length = std::chrono::milliseconds(8));

  bool due() const { return timer_.elapsed() >= length_.count(); }
  /// Returns on a later turn of the event loop and starts the next slice.
  QCoro::Task<> pause();

private:
  std::chrono::milliseconds length_;
  QElapsedTimer timer_;
};

}  // namespace kelvaro
