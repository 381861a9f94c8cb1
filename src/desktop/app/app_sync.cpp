/*
 * Looks the sync service up at each call, so one registered later is found by the next call.
 */
#include "desktop/app/app_sync.h"

#include "core/services/services.h"
#include "core/sync/sync_service.h"

namespace kelvaro {

namespace {

class NoSync final : public SyncTrigger {
public:
  void triggerSync() override {}
};

}  // namespace

SyncTrigger& appSync() {
  static NoSync none;
  if (auto* sync = Services::maybeFind<SyncService>()) return *sync;
  return none;
}

}  // namespace kelvaro
