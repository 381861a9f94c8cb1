#pragma once

namespace kelvaro {

/// Hands memory that the program has freed back to the system. The allocator keeps freed memory for later use, so
/// without this the records of a closed store would go on counting as the program's own.
void returnFreedMemory() noexcept;

}  // namespace kelvaro
