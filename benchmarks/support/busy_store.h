#pragma once

#include <QString>

#include "support/stand_ins.h"

namespace kelvaro::bench {

/// The busy shop of `shopId` in a store of the benchmark's own, with its owner signed in where the services find the
/// session, and the stand-ins a page or a book is made with.
struct BusyStore : BenchStore {
  explicit BusyStore(const QString& shopId);
  /// The same shop at the size of `records` in place of --records.
  BusyStore(const QString& shopId, qsizetype records);

  NoPrompts prompts;
  NoSync sync;
};

}  // namespace kelvaro::bench
