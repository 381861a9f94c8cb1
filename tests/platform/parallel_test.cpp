/*
 * Checks that parallel loops call the work once for each index, and that exceptions thrown on
 * worker threads reach the caller. Each call writes only to its own element or variable, so the
 * tests need no lock, and results are read after the parallel call has returned.
 */
#include "platform/parallel.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

TEST(Parallel, CallsTheWorkOnceForEachPlaceWhateverTheThreads) {
  for (const size_t threads : {1, 3, 64}) {
    for (const size_t count : {0, 1, 2, 1000}) {
      std::vector<int> calls(count);
      forEachInParallel(count, [&](size_t i) { ++calls[i]; }, threads);
      // Counting the ones finds both a skipped and a repeated call; with a count of 0 nothing may
      // be called.
      EXPECT_EQ(std::ranges::count(calls, 1), std::ptrdiff_t(count)) << threads << " threads, " << count << " calls";
    }
  }
}

TEST(Parallel, RethrowsTheFirstFailureOnceEveryCallIsOver) {
  std::vector<int> calls(100);
  EXPECT_THROW(forEachInParallel(
                   calls.size(),
                   [&](size_t i) {
                     ++calls[i];
                     if (i == 10) throw std::runtime_error("disk");
                   },
                   4),
               std::runtime_error);
  EXPECT_EQ(calls[10], 1);
  // Calls not yet begun when index 10 fails may be skipped, so 0 is allowed, but never 2.
  EXPECT_TRUE(std::ranges::all_of(calls, [](int n) { return n <= 1; }));
}

TEST(Parallel, BothRunTheFirstOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id first;
  std::thread::id second;
  bothInParallel([&] { first = std::this_thread::get_id(); }, [&] { second = std::this_thread::get_id(); });
  EXPECT_EQ(first, caller);
  EXPECT_NE(second, caller);

  // The second one's failure comes back even when the first succeeds, and the first one's wins when both fail.
  EXPECT_THROW(bothInParallel([] {}, [] { throw std::runtime_error("second"); }), std::runtime_error);
  try {
    // The two exception types are unrelated, so the catch below takes only the first one's.
    bothInParallel([] { throw std::logic_error("first"); }, [] { throw std::runtime_error("second"); });
    FAIL() << "nothing was thrown";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "first");
  }
}

}  // namespace
}  // namespace kelvaro
