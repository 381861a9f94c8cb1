#include <QFile>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "platform/memory.h"
#include "platform/parallel.h"
#include "support/sanitizers.h"

namespace kelvaro {
namespace {

/// What this process holds in memory now, in megabytes.
double residentMegabytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
  }
  return 0;
}

// A store's life in small: records of many small sizes read on several threads, each into a heap of its own, and
// let go of on other threads. Every heap must give back what it took, each time, or the next store comes on top.
TEST(Memory, WhatThreadsAllocatedTogetherGoesBackToTheSystemOnceLetGo) {
  if (test::underAddressSanitizer()) GTEST_SKIP() << "the sanitizer's allocator keeps freed memory by design";
  constexpr size_t threads = 6;
  constexpr size_t blocksEach = 60'000;
  const double start = residentMegabytes();
  ASSERT_GT(start, 0);
  for (int round = 0; round < 3; ++round) {
    std::vector<std::vector<std::unique_ptr<char[]>>> blocks(threads);
    {
      const ParallelAllocation allocating;
      forEachInParallel(
          threads,
          [&](size_t thread) {
            blocks[thread].reserve(blocksEach);
            for (size_t i = 0; i < blocksEach; ++i) {
              const size_t size = i % 16 == 0 ? 1'500 : 24 + i % 5 * 24;
              auto& block = blocks[thread].emplace_back(std::make_unique<char[]>(size));
              block[size - 1] = 1;
            }
          },
          threads);
    }
    const double held = residentMegabytes() - start;
    ASSERT_GT(held, 40) << "round " << round;
    {
      const ReleasingMemory releasing;
      forEachInParallel(
          threads, [&](size_t thread) { std::vector<std::unique_ptr<char[]>>().swap(blocks[thread]); }, 2);
    }
    returnFreedMemory();
    EXPECT_LT(residentMegabytes() - start, held / 4) << "round " << round << ", " << held << " MB held before";
  }
}

// A list of a few megabytes made and dropped again and again once a store has opened, as a keystroke's matches are:
// its memory is used again, not handed back to the system and faulted in page by page at the next key.
TEST(Memory, ALargeListMadeAgainAndAgainReusesItsMemory) {
  if (test::underAddressSanitizer()) GTEST_SKIP() << "the sanitizer's allocator keeps its own heaps";
  {
    const ParallelAllocation opening;
  }
  constexpr size_t size = 8 << 20;
  const auto makeList = [] {
    const auto list = std::make_unique<char[]>(size);
    std::memset(list.get(), 1, size);
    asm volatile("" : : "r"(list.get()) : "memory");  // the list is made and written, not left out
  };
  const auto pageFaults = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
  };
  makeList();
  const long before = pageFaults();
  for (int i = 0; i < 20; ++i) makeList();
  EXPECT_LT(pageFaults() - before, long(size / 4096)) << "fewer faults than one list has pages, over twenty lists";
}

}  // namespace
}  // namespace kelvaro
