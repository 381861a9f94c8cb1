#pragma once

namespace kelvaro::test {

/// Whether this build runs under AddressSanitizer, whose allocator keeps freed memory and whose checks make long
/// runs several times slower.
constexpr bool underAddressSanitizer() {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

}  // namespace kelvaro::test
