#include <malloc.h>

#include "platform/memory.h"

namespace kelvaro {

void returnFreedMemory() noexcept {
  _heapmin();
}

// Left to the system's heap.
ParallelAllocation::ParallelAllocation() noexcept = default;
ParallelAllocation::~ParallelAllocation() = default;
ReleasingMemory::ReleasingMemory() noexcept = default;
ReleasingMemory::~ReleasingMemory() = default;

}  // namespace kelvaro
