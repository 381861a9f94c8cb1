#pragma once

#include <cstddef>

namespace kelvaro {

/// Memory straight from the system, for a pool that carves many small blocks out of few large ones: `bytes` of it,
/// zeroed, touched into being page by page, and none of it the allocator's, so that `freePages` hands it back at
/// once. A piece of `largePageBytes` or more is backed by the system's large pages where it has them, each of which
/// costs one fault where the usual pages would cost 512; it then starts on such a page and takes whole ones. Throws
/// `std::bad_alloc` when the system has no more.
void* allocatePages(std::size_t bytes);
/// Gives back a piece that `allocatePages` gave, with the same `bytes`.
void freePages(void* pages, std::size_t bytes) noexcept;
inline constexpr std::size_t largePageBytes = std::size_t(2) << 20;

/// Hands memory that the program has freed back to the system. The allocator keeps freed memory for later use, so
/// without this the records of a closed store, or the books of a shop signed out of, would go on counting as the
/// program's own.
void returnFreedMemory() noexcept;

/// Readies the allocator, for as long as it lives, for several threads that each allocate much at once, as opening a
/// store's boxes does. The allocator gives each thread a heap of its own and grows it in small steps, and each step
/// stops every other thread that touches new memory at that moment: grown in large steps, the threads no longer wait
/// on each other. Memory that is never touched costs nothing. One may live inside another, on any thread; once the
/// last has gone, the heaps grow, and keep free memory at their tops, in the usual small steps again. From the first
/// one on, blocks of up to 32 MiB come from the heaps too, so that a large list made and dropped again and again
/// reuses its memory.
class ParallelAllocation {
public:
  ParallelAllocation() noexcept;
  ~ParallelAllocation();
  ParallelAllocation(const ParallelAllocation&) = delete;
  ParallelAllocation& operator=(const ParallelAllocation&) = delete;
};

/// Lets go of memory, for as long as it lives, the way that hands it back soonest: each block freed joins its
/// neighbours at once, instead of waiting in the allocator's quick lists of small blocks for the next time they are
/// sorted out. Meant for many blocks let go of together, such as a closing store's records, on any thread: each heap
/// then gives back its free top as it grows, and `returnFreedMemory` has nothing left to sort out. Memory that comes
/// and goes meanwhile costs more, so it should live no longer than the letting go. One may live inside another.
class ReleasingMemory {
public:
  ReleasingMemory() noexcept;
  ~ReleasingMemory();
  ReleasingMemory(const ReleasingMemory&) = delete;
  ReleasingMemory& operator=(const ReleasingMemory&) = delete;
};

}  // namespace kelvaro
