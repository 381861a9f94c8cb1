#include "core/services/audit_log.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/branches/branches.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/models/audit_event.h"
#include "data/models/user_model.h"
#include "data/record_indexes.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

constexpr qsizetype recentLimit = 300;

/// Counts the events of the run, so that two recorded in one microsecond still get different keys.
qint64 nextSequence() {
  static qint64 sequence = 0;
  return sequence++;
}

/// The warnings by the moment they were recorded (in microseconds since the epoch), in time order; other events give
/// no key.
const OrderedBoxIndex& warningsByTime(Box<AuditEvent>& events) {
  return events.addOrderedIndex(u"warningAt"_s, [](const AuditEvent& event) -> std::optional<IndexKey> {
    if (std::ranges::find(audit_action::warnings, event.action) == audit_action::warnings.end()) return std::nullopt;
    return IndexKey(event.at.microsecondsSinceEpoch());
  });
}

/// Up to `limit` events of the shop in the current branch (in every branch with `everyBranch`), newest first, recorded
/// from `from` (inclusive) to `until` (exclusive) in microseconds since the epoch, either open when none: read
/// backwards along the index by time, so that only the events returned, and those of other shops or branches among
/// them, are looked at.
std::vector<std::shared_ptr<const AuditEvent>> newestOf(DovraService& store, const QString& shopId,
                                                        std::optional<qint64> from, std::optional<qint64> until,
                                                        qsizetype limit, bool everyBranch = false) {
  Box<AuditEvent>& events = store.box(boxes::auditEvents);
  const auto& byTime = record_index::auditEventsByTime(events).entries();
  const OptionalText branch = Branches::currentId(store);
  auto end = until ? byTime.lower_bound(IndexKey(*until)) : byTime.end();
  const auto begin = from ? byTime.lower_bound(IndexKey(*from)) : byTime.begin();

  std::vector<std::shared_ptr<const AuditEvent>> newest;
  while (end != begin && qsizetype(newest.size()) < limit) {
    --end;
    // Events of one moment keep the order of their keys.
    for (const BoxKey& key : end->second) {
      std::shared_ptr<const AuditEvent> event = events.get(key);
      if (!event || (!everyBranch && !Branches::matches(event->branchId, branch))) continue;
      if (!shopId.isEmpty() && event->shopId != shopId) continue;
      newest.push_back(std::move(event));
      if (qsizetype(newest.size()) == limit) break;
    }
  }
  return newest;
}

}  // namespace

void AuditLog::record(const QString& action, const QString& summary, const OptionalText& entityId) {
  try {
    const AuthService& session = Services::find<AuthService>();
    const DateTime now = Clock::now();
    const QString key =
        u"au:"_s + QString::number(now.microsecondsSinceEpoch()) + u':' + QString::number(nextSequence());
    DovraService& store = Services::find<DovraService>();

    AuditEvent event;
    event.clientId = key;
    event.shopId = session.shopId().value();
    event.branchId = Branches::stamp(store);
    event.at = now;
    if (const auto& user = session.currentUser().value()) event.userName = user->name;
    event.action = action;
    event.summary = summary;
    event.entityId = entityId;
    store.box(boxes::auditEvents).put(key, std::move(event));
  } catch (...) {
    // The log must never be the reason an action fails.
  }
}

std::vector<std::shared_ptr<const AuditEvent>> AuditLog::recent(DovraService& store, const QString& shopId) {
  return newestOf(store, shopId, std::nullopt, std::nullopt, recentLimit);
}

std::vector<std::shared_ptr<const AuditEvent>> AuditLog::onDay(DovraService& store, const QString& shopId,
                                                               DateTime day) {
  const DateTime start = day.startOfDay();
  return newestOf(store, shopId, start.microsecondsSinceEpoch(), start.addDays(1).microsecondsSinceEpoch(),
                  std::numeric_limits<qsizetype>::max());
}

std::vector<std::shared_ptr<const AuditEvent>> AuditLog::warningsSince(DovraService& store, const QString& shopId,
                                                                       DateTime from) {
  Box<AuditEvent>& events = store.box(boxes::auditEvents);
  const auto& byTime = warningsByTime(events).entries();
  std::vector<std::shared_ptr<const AuditEvent>> found;
  // Newest first; events of one moment in the order of their keys, as the index by time gives them.
  const auto oldest = byTime.lower_bound(IndexKey(from.microsecondsSinceEpoch()));
  for (auto at = byTime.end(); at != oldest;) {
    --at;
    for (const BoxKey& key : at->second) {
      std::shared_ptr<const AuditEvent> event = events.get(key);
      if (event && (shopId.isEmpty() || event->shopId == shopId)) found.push_back(std::move(event));
    }
  }
  return found;
}

void AuditLog::followWarnings(Box<AuditEvent>& events) {
  warningsByTime(events);
}

}  // namespace kelvaro
