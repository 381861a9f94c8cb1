#include "core/util/time_slices.h"

#include <QCoro/QCoroTimer>

namespace kelvaro {

TimeSlices::TimeSlices(std::chrono::milliseconds length) : length_(length) {
  timer_.start();
}

QCoro::Task<> TimeSlices::pause() {
  co_await QCoro::sleepFor(std::chrono::milliseconds(0));
  timer_.restart();
}

}  // namespace kelvaro
