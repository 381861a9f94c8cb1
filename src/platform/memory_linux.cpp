#include <malloc.h>

#include "platform/memory.h"

namespace kelvaro {

void returnFreedMemory() noexcept {
  malloc_trim(0);
}

}  // namespace kelvaro
