/*
 * Queues events and hands them over as one batch from a zero-delay timer. A timer that fires
 * during a hold leaves the events queued and lists its notifier, which the end of the last hold
 * schedules again. The hold count and the list are unlocked globals shared by all notifiers.
 */
#include "store/box/change_notifier.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace kelvaro {
namespace {

int holds = 0;
std::vector<ChangeNotifier*> deferred;

}  // namespace

ChangeNotifier::~ChangeNotifier() {
  // The list holds raw pointers, so one left behind would dangle when the last hold ends.
  HeldDeliveries::forget(this);
}

void ChangeNotifier::notify(BoxEvent event) {
  // Nobody who listens later hears of what happened before: so nobody listening costs nothing.
  if (!changed_.hasListeners()) return;
  pending_.push_back(std::move(event));
  schedule();
}

Connection ChangeNotifier::watch(BoxKey key, std::function<void(const BoxEvent&)> listener) const {
  return changed_.connect([key = std::move(key), listener = std::move(listener)](std::span<const BoxEvent> events) {
    for (const BoxEvent& event : events) {
      if (event.key == key) listener(event);
    }
  });
}

void ChangeNotifier::close() {
  pending_.clear();
  changed_.disconnectAll();
}

void ChangeNotifier::schedule() {
  if (std::exchange(scheduled_, true)) return;
  QTimer::singleShot(0, &context_, [this] { deliver(); });
}

void ChangeNotifier::deliver() {
  scheduled_ = false;
  if (HeldDeliveries::active()) {
    HeldDeliveries::defer(this);
    return;
  }
  // A listener may cause new events, which then go into the next batch.
  const std::vector<BoxEvent> batch = std::exchange(pending_, {});
  // Empty when `close` ran after the timer was started.
  if (!batch.empty()) changed_.notify(std::span<const BoxEvent>(batch));
}

HeldDeliveries::HeldDeliveries() {
  ++holds;
}

HeldDeliveries::~HeldDeliveries() {
  if (--holds > 0) return;
  for (ChangeNotifier* notifier : std::exchange(deferred, {})) notifier->schedule();
}

bool HeldDeliveries::active() {
  return holds > 0;
}

void HeldDeliveries::defer(ChangeNotifier* notifier) {
  // A notifier can come twice in one hold, as events after its first deferral start another timer.
  if (std::ranges::find(deferred, notifier) == deferred.end()) deferred.push_back(notifier);
}

void HeldDeliveries::forget(ChangeNotifier* notifier) {
  std::erase(deferred, notifier);
}

}  // namespace kelvaro
