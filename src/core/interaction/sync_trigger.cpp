/*
 * Passes sync requests to the one installed trigger, which it does not own.
 */
#include "core/interaction/sync_trigger.h"

namespace kelvaro {

namespace {

SyncTrigger* installed = nullptr;

}  // namespace

void requestSync() {
  if (installed) installed->triggerSync();
}

void installSyncTrigger(SyncTrigger* trigger) {
  installed = trigger;
}

}  // namespace kelvaro
