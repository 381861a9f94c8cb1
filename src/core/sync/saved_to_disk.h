#pragma once

#include <chrono>

#include <QCoro/QCoroTask>

#include "core/util/signal_wait.h"
#include "store/dovra.h"

namespace kelvaro {

/// Returns once no commit of the store is on its way to the disk, so that what is read next for the server is what
/// a crash would keep: a sale that the disk then failed to keep must never reach it.
inline QCoro::Task<> savedToDisk(const Dovra* dovra) {
  while (dovra->isSaving()) co_await sleepFor(std::chrono::milliseconds(1));
}

}  // namespace kelvaro
