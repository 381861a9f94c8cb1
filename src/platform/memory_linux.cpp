#include <malloc.h>

#include "platform/memory.h"

namespace kelvaro {

void returnFreedMemory() noexcept {
  malloc_trim(0);
}

void prepareForParallelAllocation() noexcept {
  static const bool prepared = [] {
    constexpr int growthBytes = 32 << 20;
    // Setting the growth stops the allocator from raising its bar for blocks of their own as it otherwise does: a
    // list of a few hundred kilobytes would then be mapped, faulted in page by page and unmapped again each time,
    // as a keystroke's list of matches is. The bar is set where the allocator would raise it to.
    constexpr int ownBlockFrom = 32 << 20;
    return mallopt(M_TOP_PAD, growthBytes) == 1 && mallopt(M_MMAP_THRESHOLD, ownBlockFrom) == 1;
  }();
  static_cast<void>(prepared);
}

}  // namespace kelvaro
