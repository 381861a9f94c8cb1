#pragma once

#include <QString>

#include "support/stand_ins.h"

namespace kelvaro::bench {

/// The busy shop of `shopId` in a store of the benchmark's own, with its owner signed in where the services find the
/// session, and the stand-ins a page or a book is made with.
struct BusyStore : BenchStore {
  explicit BusyStore(const QString& shopId);

  NoPrompts prompts;
  NoSync sync;
};

}  // namespace kelvaro::bench
