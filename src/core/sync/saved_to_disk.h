#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/util/signal_wait.h"
#include "store/dovra.h"

namespace kelvaro {

/// Returns once no commit of the store is on its way to the disk, so that what is read next for the server is what
/// a crash would keep: a sale that the disk then failed to keep must never reach it.
inline QCoro::Task<> savedToDisk(const Dovra* dovra) {
  while (dovra->isSaving()) co_await sleepFor(std::chrono::milliseconds(1));
}

/// Commits `work` as `Dovra::commitAside` does, once no commit is on its way to the disk any more, and returns once
/// its writes are there too: the event loop turns meanwhile, rather than the UI thread waiting for the disk. Throws
/// what `work` threw, or the error for which the commit was taken back. What the caller compared before the call still
/// holds when `work` runs only if it awaited `savedToDisk` before comparing: nothing else starts a commit until the
/// event loop turns.
template <class Work>
QCoro::Task<> committedAside(Dovra* dovra, Work work) {
  co_await savedToDisk(dovra);
  auto told = std::make_shared<std::optional<std::exception_ptr>>();
  dovra->commitAside(std::move(work), [told](std::exception_ptr error) { *told = error; });
  while (!told->has_value()) co_await sleepFor(std::chrono::milliseconds(1));
  if (**told) std::rethrow_exception(**told);
}

}  // namespace kelvaro
