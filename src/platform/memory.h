#pragma once

namespace kelvaro {

/// Hands memory that the program has freed back to the system. The allocator keeps freed memory for later use, so
/// without this the records of a closed store would go on counting as the program's own.
void returnFreedMemory() noexcept;

/// Readies the allocator for several threads that each allocate much at once, as opening a store's boxes does. The
/// allocator gives each thread a heap of its own and grows it in small steps, and each step stops every other
/// thread that touches new memory at that moment: grown in large steps, the threads no longer wait on each other.
/// Memory that is never touched costs nothing. Blocks of up to 32 MiB come from those heaps too, so that a large list
/// made and dropped again and again reuses its memory. Once is enough; later calls do nothing.
void prepareForParallelAllocation() noexcept;

}  // namespace kelvaro
