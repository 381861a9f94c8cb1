#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

namespace kelvaro {

/// At most this many threads share one job unless asked otherwise. The work such sharing pays for waits
/// mostly for memory, which a few threads already overlap well; and while other programs keep the cores busy, each
/// thread more is one more that the whole may have to wait for.
inline size_t sharedThreads() {
  return std::min(4u, std::max(1u, std::thread::hardware_concurrency()));
}

/// Calls `work(i)` once for each i in [0, count), spread over `threads` threads, and returns when every call has
/// returned; the calling thread takes its share. The calls must be pure: each may read what the caller holds and
/// write only its own results. The first exception thrown is rethrown here, once all calls are over; the calls not
/// yet begun by then are left out.
template <class Work>
void forEachInParallel(size_t count, const Work& work, size_t threads = sharedThreads()) {
  std::atomic<size_t> next = 0;
  std::exception_ptr error;
  std::atomic_flag failed;
  const auto run = [&] {
    for (size_t i; !failed.test() && (i = next++) < count;) {
      try {
        work(i);
      } catch (...) {
        if (!failed.test_and_set()) error = std::current_exception();
      }
    }
  };
  {
    std::vector<std::jthread> workers;
    const size_t others = std::min(count, std::max<size_t>(threads, 1)) - (count > 0 ? 1 : 0);
    workers.reserve(others);
    for (size_t i = 0; i < others; ++i) workers.emplace_back(run);
    run();
  }
  if (error) std::rethrow_exception(error);
}

/// Empties each of `lists` at once, one on each of a few threads, and returns when all are empty: letting go of many
/// records touches each of them, and the threads overlap the waits for memory. Given the largest first, the last one
/// begun is a small one.
template <class... Lists>
void emptyInParallel(Lists&... lists) {
  const std::array<std::function<void()>, sizeof...(Lists)> empties = {
      std::function<void()>([&lists] { lists = {}; })...};
  forEachInParallel(empties.size(), [&](size_t at) { empties[at](); });
}

/// Runs `first` on the calling thread and `second` on a thread of its own at the same time, and returns when both
/// have; `second` must be pure, as for `forEachInParallel`. An exception of either is rethrown here once both are
/// over, `first`'s when both threw.
template <class First, class Second>
void bothInParallel(const First& first, const Second& second) {
  std::exception_ptr firstError;
  std::exception_ptr secondError;
  {
    const std::jthread beside([&] {
      try {
        second();
      } catch (...) {
        secondError = std::current_exception();
      }
    });
    try {
      first();
    } catch (...) {
      firstError = std::current_exception();
    }
  }
  if (firstError) std::rethrow_exception(firstError);
  if (secondError) std::rethrow_exception(secondError);
}

}  // namespace kelvaro
