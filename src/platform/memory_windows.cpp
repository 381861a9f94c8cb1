#include <malloc.h>

#include "platform/memory.h"

namespace kelvaro {

void returnFreedMemory() noexcept {
  _heapmin();
}

void prepareForParallelAllocation() noexcept {
  // Left to the system's heap.
}

}  // namespace kelvaro
