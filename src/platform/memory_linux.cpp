#include <malloc.h>

#include "platform/memory.h"

namespace kelvaro {

void returnFreedMemory() noexcept {
  malloc_trim(0);
}

void prepareForParallelAllocation() noexcept {
  static const bool prepared = [] {
    constexpr int growthBytes = 32 << 20;
    return mallopt(M_TOP_PAD, growthBytes) == 1;
  }();
  static_cast<void>(prepared);
}

}  // namespace kelvaro
