#include <cstdint>
#include <mutex>
#include <new>

#include <malloc.h>
#include <sys/mman.h>

#include "platform/memory.h"

#if defined(__SANITIZE_ADDRESS__)
#define KELVARO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELVARO_LEAK_CHECKED 1
#endif
#endif
#ifdef KELVARO_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace kelvaro {
namespace {

/// The leak checker reads only the memory that the allocator gave: what is kept in pages straight from the system,
/// as a box's records are, would leave everything that they hold unseen, and told as lost.
void watchForLeaks([[maybe_unused]] void* pages, [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef KELVARO_LEAK_CHECKED
  __lsan_register_root_region(pages, bytes);
#endif
}

void stopWatchingForLeaks([[maybe_unused]] void* pages, [[maybe_unused]] std::size_t bytes) noexcept {
#ifdef KELVARO_LEAK_CHECKED
  __lsan_unregister_root_region(pages, bytes);
#endif
}

/// An option of the allocator set to another value while any holder of it lives, and back once the last has gone.
class HeldOption {
public:
  HeldOption(int option, int usual, int held) : option_(option), usual_(usual), held_(held) {}

  void hold() noexcept {
    const std::scoped_lock lock(mutex_);
    if (holders_++ == 0) mallopt(option_, held_);
  }
  void release() noexcept {
    const std::scoped_lock lock(mutex_);
    if (--holders_ == 0) mallopt(option_, usual_);
  }

private:
  const int option_;
  const int usual_;
  const int held_;
  std::mutex mutex_;
  int holders_ = 0;
};

/// While threads allocate at once a heap grows in large steps; otherwise in the allocator's usual steps, which are
/// also what it keeps free at the top of a heap. Kept after the threads had gone, the large step would stay at the
/// top of every heap as memory never given back.
HeldOption growthStep(M_TOP_PAD, 128 << 10, 32 << 20);
/// While memory is let go of, each block freed joins its neighbours at once instead of waiting in the allocator's
/// quick lists of small blocks (at most this large otherwise, its usual value) for the next time they are sorted out.
HeldOption quickListBytes(M_MXFAST, 64 * int(sizeof(size_t)) / 4, 0);
/// While memory is let go of, the free top of every heap beyond a small margin goes back to the system as it is freed.
/// Left to itself, the allocator raises this threshold as large blocks are freed, up to the size of a whole heap of
/// another thread than the first, and from then on such a heap keeps every byte freed at its top, which malloc_trim
/// does not reach: the threads that opened a store kept in their heaps what its records had taken long after it
/// closed, and the threads of the next store, handed other heaps, took as much again. Otherwise it stays where the
/// allocator's own raising ends, so that memory that comes and goes is kept for the next use as before.
constexpr int usualTrimBytes = 64 << 20;
HeldOption trimBytes(M_TRIM_THRESHOLD, usualTrimBytes, 4 << 20);

/// Setting any option of the allocator stops it from raising, as it otherwise does, the size from which a block is
/// mapped on its own and the free top from which a heap is cut back: a list of a few hundred kilobytes would then be
/// mapped, or cut back from the top of the heap once freed, and faulted in page by page again each time it is made,
/// as a keystroke's list of matches is. Both are set once, where the allocator's own raising ends.
void keepLargeBlocksInHeaps() noexcept {
  static const bool kept = mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1 && mallopt(M_TRIM_THRESHOLD, usualTrimBytes) == 1;
  static_cast<void>(kept);
}

/// What a piece of `bytes` takes: whole large pages from `largePageBytes` on, whole pages below.
std::size_t mappedBytes(std::size_t bytes) {
  const std::size_t unit = bytes >= largePageBytes ? largePageBytes : std::size_t(4096);
  return (bytes + unit - 1) / unit * unit;
}

void* mapped(std::size_t bytes) {
  void* pages = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) throw std::bad_alloc();
  return pages;
}

}  // namespace

void* allocatePages(std::size_t bytes) {
  bytes = mappedBytes(bytes);
  if (bytes < largePageBytes) {
    void* pages = mapped(bytes);
    watchForLeaks(pages, bytes);
    return pages;
  }
  // Only a large page's worth that starts on its bound can be one: mapped with a large page to spare, and cut to it.
  auto* spare = static_cast<char*>(mapped(bytes + largePageBytes));
  const auto start = (reinterpret_cast<std::uintptr_t>(spare) + largePageBytes - 1) & ~(largePageBytes - 1);
  char* const pages = spare + (start - reinterpret_cast<std::uintptr_t>(spare));
  if (pages != spare) munmap(spare, std::size_t(pages - spare));
  if (const std::size_t after = std::size_t(spare + bytes + largePageBytes - (pages + bytes))) {
    munmap(pages + bytes, after);
  }
  // Without large pages the piece is backed by the usual ones, which is all that the advice's failure means.
  madvise(pages, bytes, MADV_HUGEPAGE);
  watchForLeaks(pages, bytes);
  return pages;
}

void freePages(void* pages, std::size_t bytes) noexcept {
  bytes = mappedBytes(bytes);
  stopWatchingForLeaks(pages, bytes);
  munmap(pages, bytes);
}

void returnFreedMemory() noexcept {
  malloc_trim(0);
}

ParallelAllocation::ParallelAllocation() noexcept {
  keepLargeBlocksInHeaps();
  growthStep.hold();
}

ParallelAllocation::~ParallelAllocation() {
  growthStep.release();
}

ReleasingMemory::ReleasingMemory() noexcept {
  keepLargeBlocksInHeaps();
  quickListBytes.hold();
  trimBytes.hold();
}

ReleasingMemory::~ReleasingMemory() {
  trimBytes.release();
  quickListBytes.release();
}

}  // namespace kelvaro
