#pragma once

#include <QObject>
#include <functional>
#include <span>
#include <vector>

#include "platform/signal.h"
#include "store/box/box_event.h"

namespace kelvaro {

/// Gathers the change events of one box and delivers them later on the event loop, never inside the call that
/// caused them: everything gathered in one turn of the loop arrives as one batch, in the order of the changes. A
/// change that nobody listened to when it happened is not kept for those who come later.
class ChangeNotifier {
public:
  ChangeNotifier() = default;
  ChangeNotifier(const ChangeNotifier&) = delete;
  ChangeNotifier& operator=(const ChangeNotifier&) = delete;
  ~ChangeNotifier();

  void notify(BoxEvent event);
  /// Whether anyone listens, so that an event is worth making.
  bool isHeard() const { return changed_.hasListeners(); }

  const Signal<std::span<const BoxEvent>>& changed() const { return changed_; }
  /// The events of one key, one call each.
  Connection watch(BoxKey key, std::function<void(const BoxEvent&)> listener) const;

  /// Drops what was not delivered yet and every listener.
  void close();

private:
  friend class HeldDeliveries;

  void schedule();
  void deliver();

  QObject context_;
  std::vector<BoxEvent> pending_;
  bool scheduled_ = false;
  Signal<std::span<const BoxEvent>> changed_;
};

/// While one lives, no box delivers its events, so that listeners never see a commit half done. They follow when
/// the last one ends. For the UI thread only, like the boxes.
class HeldDeliveries {
public:
  HeldDeliveries();
  HeldDeliveries(const HeldDeliveries&) = delete;
  HeldDeliveries& operator=(const HeldDeliveries&) = delete;
  ~HeldDeliveries();

  static bool active();

private:
  friend class ChangeNotifier;
  static void defer(ChangeNotifier* notifier);
  static void forget(ChangeNotifier* notifier);
};

}  // namespace kelvaro
