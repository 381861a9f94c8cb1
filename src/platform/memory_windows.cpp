#include <windows.h>

#include <new>

#include <malloc.h>

#include "platform/memory.h"

namespace kelvaro {

// Large pages need a right that a shop's account does not hold: the usual pages back every piece.
void* allocatePages(std::size_t bytes) {
  void* pages = VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!pages) throw std::bad_alloc();
  return pages;
}

void freePages(void* pages, std::size_t) noexcept {
  VirtualFree(pages, 0, MEM_RELEASE);
}

void returnFreedMemory() noexcept {
  _heapmin();
}

// Left to the system's heap.
ParallelAllocation::ParallelAllocation() noexcept = default;
ParallelAllocation::~ParallelAllocation() = default;
ReleasingMemory::ReleasingMemory() noexcept = default;
ReleasingMemory::~ReleasingMemory() = default;

}  // namespace kelvaro
