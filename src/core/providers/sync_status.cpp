/*
 * Turns the sync service's separate observables into one snapshot, and derives the colour and the
 * text of the sync line from it.
 */
#include "core/providers/sync_status.h"

#include "core/sync/sync_service.h"
#include "l10n/app_trans.h"

namespace kelvaro {

SyncStatus::Tone SyncStatus::tone() const {
  // An error outranks the count: with an error and 0 pending the tone is failed, not synced.
  if (lastError) return Tone::failed;
  return pendingCount <= 0 ? Tone::synced : Tone::pending;
}

QString SyncStatus::label() const {
  // Running comes first, so a retry after an error reads "Syncing…" while tone() still gives
  // failed.
  if (isSyncing) return "Syncing…"_tr;
  if (lastError) return "Sync failed"_tr;
  if (pendingCount <= 0) return lastSyncAt ? "Synced"_tr : "Not synced yet"_tr;
  return "pendingCountLabel"_tr.trParams({{"count", pendingCount}});
}

SyncStatusWatch::SyncStatusWatch(const SyncService& sync) : sync_(sync) {
  rebuild();
  const auto listen = [this](const Signal<>& signal) { connections_.push_back(signal.connect([this] { rebuild(); })); };
  listen(sync.isSyncing().changed());
  listen(sync.pendingCount().changed());
  // The failed count is not part of the snapshot; its change only triggers a rebuild.
  listen(sync.failedCount().changed());
  listen(sync.lastError().changed());
  listen(sync.lastSyncAt().changed());
}

void SyncStatusWatch::rebuild() {
  value_ = {.isSyncing = sync_.isSyncing().value(),
            .pendingCount = sync_.pendingCount().value(),
            .lastError = sync_.lastError().value(),
            .lastSyncAt = sync_.lastSyncAt().value()};
  changed_.notify();
}

}  // namespace kelvaro
