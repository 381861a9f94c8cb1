#pragma once

#include <QString>
#include <optional>

#include "platform/date_time.h"
#include "platform/observable.h"
#include "platform/signal.h"
#include "platform/text.h"

namespace kelvaro {

class SyncService;

/// What the sidebar's sync line shows: the sync service's figures, taken together.
struct SyncStatus {
  bool isSyncing = false;
  qint64 pendingCount = 0;
  OptionalText lastError;
  std::optional<DateTime> lastSyncAt;

  /// The line's colour: an error, everything sent, or changes waiting.
  enum class Tone { failed, synced, pending };
  Tone tone() const;
  /// "Syncing…", "Sync failed", "Not synced yet", "Synced" or "@count pending", translated.
  QString label() const;
  /// A tap starts a sync, except while one runs.
  bool canStartSync() const { return !isSyncing; }

  friend bool operator==(const SyncStatus&, const SyncStatus&) = default;
};

/// The sync status of a sync service, kept current: rebuilt on every change of its syncing flag, pending count,
/// failed count, last error and last sync time. `changed` tells of every rebuild, also one that found the same
/// values. It must not outlive the service.
class SyncStatusWatch {
public:
  explicit SyncStatusWatch(const SyncService& sync);
  SyncStatusWatch(const SyncStatusWatch&) = delete;
  SyncStatusWatch& operator=(const SyncStatusWatch&) = delete;

  const SyncStatus& value() const { return value_; }
  const Signal<>& changed() const { return changed_; }

private:
  void rebuild();

  const SyncService& sync_;
  SyncStatus value_;
  Signal<> changed_;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
