#pragma once

#include <QLatin1StringView>

#include "store/dovra_error.h"
#include "store/value.h"

namespace kelvaro {

/// Counts, for as long as it lives, one more level of values being written or read inside each other. Past
/// `maxValueNesting` it throws `DovraError` with the message, so that no value recurses without bound.
class NestingGuard {
public:
  NestingGuard(int& depth, QLatin1StringView message) : depth_(depth) {
    if (depth_ >= maxValueNesting) throw DovraError(message.toString());
    ++depth_;
  }
  ~NestingGuard() { --depth_; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

private:
  int& depth_;
};

}  // namespace kelvaro
