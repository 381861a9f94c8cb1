#pragma once

#include <chrono>

#include <QCoro/QCoroTask>

namespace kelvaro {

/// Waits for `work` at most `limit`: true when it ended in time without an error, false when it failed or the time
/// ran out. Work that runs late is not cancelled; it goes on and its end is ignored.
QCoro::Task<bool> withinTime(QCoro::Task<> work, std::chrono::milliseconds limit);

/// Completes after `delay` on the event loop.
QCoro::Task<> waitFor(std::chrono::milliseconds delay);

}  // namespace kelvaro
