#include "core/util/time_slices.h"

#include "core/util/signal_wait.h"

namespace kelvaro {

TimeSlices::TimeSlices(std::chrono::milliseconds length) : length_(length) {
  timer_.start();
}

QCoro::Task<> TimeSlices::pause() {
  co_await sleepFor(std::chrono::milliseconds(0));
  timer_.restart();
}

}  // namespace kelvaro
