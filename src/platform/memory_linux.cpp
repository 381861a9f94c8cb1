#include <mutex>

#include <malloc.h>

#include "platform/memory.h"

namespace kelvaro {
namespace {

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
/// The largest of the small blocks that the allocator keeps in quick lists when freed, its usual value; none while
/// memory is let go of.
HeldOption quickListBytes(M_MXFAST, 64 * int(sizeof(size_t)) / 4, 0);

/// Blocks this large or larger are the system's own, given back the moment they are freed.
constexpr int ownMappingBytes = 1 << 20;
/// Free memory at the top of a heap beyond this is given back as soon as it is freed.
constexpr int trimBytes = 4 << 20;

/// Left to itself, the allocator raises both thresholds as large blocks are freed, up to the size of a whole heap of
/// another thread than the first; from then on such a heap keeps every byte freed at its top, which malloc_trim does
/// not reach. The threads that opened a store kept in their heaps what its records had taken long after it closed,
/// and the threads of the next store, handed other heaps, took as much again. Fixed, the thresholds let each heap
/// give its top back as it is freed.
void fixThresholds() noexcept {
  static const bool fixed = [] {
    return mallopt(M_MMAP_THRESHOLD, ownMappingBytes) == 1 && mallopt(M_TRIM_THRESHOLD, trimBytes) == 1;
  }();
  static_cast<void>(fixed);
}

}  // namespace

void returnFreedMemory() noexcept {
  fixThresholds();
  malloc_trim(0);
}

ParallelAllocation::ParallelAllocation() noexcept {
  fixThresholds();
  growthStep.hold();
}

ParallelAllocation::~ParallelAllocation() {
  growthStep.release();
}

ReleasingMemory::ReleasingMemory() noexcept {
  fixThresholds();
  quickListBytes.hold();
}

ReleasingMemory::~ReleasingMemory() {
  quickListBytes.release();
}

}  // namespace kelvaro
