#include <malloc.h>

#include "platform/memory.h"

namespace kelvaro {

void returnFreedMemory() noexcept {
  _heapmin();
}

}  // namespace kelvaro
