#include "core/services/audit_log.h"

#include <algorithm>

#include "core/branches/branches.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "data/models/audit_event.h"
#include "data/models/user_model.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

constexpr qsizetype recentLimit = 300;

/// Counts the events of the run, so that two recorded in one microsecond still get different keys.
qint64 nextSequence() {
  static qint64 sequence = 0;
  return sequence++;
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
  struct Candidate {
    const AuditEvent* event;
    qsizetype order;
  };
  const auto& events = store.box(boxes::auditEvents);
  std::vector<Candidate> candidates;
  for (const AuditEvent& event :
       Branches::inCurrent(store, events.values(), [](const AuditEvent& e) { return e.branchId; })) {
    if (shopId.isEmpty() || event.shopId == shopId) candidates.push_back({&event, qsizetype(candidates.size())});
  }

  // Only the newest few are ever shown: order those, not the whole log.
  const auto newest = candidates.begin() + std::min(recentLimit, qsizetype(candidates.size()));
  std::partial_sort(candidates.begin(), newest, candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.event->at != b.event->at ? a.event->at > b.event->at : a.order < b.order;
  });

  std::vector<std::shared_ptr<const AuditEvent>> result;
  result.reserve(size_t(newest - candidates.begin()));
  for (auto candidate = candidates.begin(); candidate != newest; ++candidate) {
    std::shared_ptr<const AuditEvent> shared = events.get(candidate->event->clientId);
    result.push_back(shared.get() == candidate->event ? std::move(shared)
                                                      : std::make_shared<const AuditEvent>(*candidate->event));
  }
  return result;
}

}  // namespace kelvaro
