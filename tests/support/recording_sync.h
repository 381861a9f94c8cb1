#pragma once

#include "core/interaction/sync_trigger.h"

namespace kelvaro::test {

/// Counts the syncs asked for; runs none.
class RecordingSync final : public SyncTrigger {
public:
  int requests = 0;

  void triggerSync() override { ++requests; }
};

}  // namespace kelvaro::test
