#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "platform/text.h"

namespace kelvaro {

class DovraService;
struct AuditEvent;

/// The shop's activity log: sensitive actions (cancellations, deletions, day closes, owner approvals, sales below
/// cost) with who did them, when, and in which shop and branch. Its events travel to the server with the sync.
class AuditLog {
public:
  /// Records that the signed-in user just did `action` (a noun and a verb joined by a dot, "invoice.cancel") in the
  /// current shop and branch. Best effort: when the session or the store is missing or the write fails, nothing is
  /// stored and nothing is said, so that the action itself is never affected. Never throws.
  static void record(const QString& action, const QString& summary, const OptionalText& entityId = std::nullopt);

  /// The newest 300 events of the shop (all shops when `shopId` is empty) in the current branch, newest first.
  static std::vector<std::shared_ptr<const AuditEvent>> recent(DovraService& store, const QString& shopId);
};

}  // namespace kelvaro
