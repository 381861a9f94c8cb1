#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kelvaro {

/// Keeps a listener attached to a `Signal` for as long as it lives. Either of the two may go first.
class [[nodiscard]] Connection {
public:
  Connection() = default;
  explicit Connection(std::shared_ptr<bool> connected) : connected_(std::move(connected)) {}
  Connection(Connection&&) noexcept = default;
  Connection& operator=(Connection&& other) noexcept {
    disconnect();
    connected_ = std::move(other.connected_);
    return *this;
  }
  ~Connection() { disconnect(); }

  void disconnect() {
    if (const auto connected = std::exchange(connected_, nullptr)) *connected = false;
  }

private:
  std::shared_ptr<bool> connected_;
};

/// Calls its listeners, in the order they came, on the UI thread. Anyone who can see a signal may listen; only its
/// owner, who holds it non-const, can notify. A listener may connect, disconnect or destroy the signal.
template <class... Args>
class Signal {
public:
  using Listener = std::function<void(const Args&...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() { disconnectAll(); }

  Connection connect(Listener listener) const {
    dropDisconnected();
    const auto slot = slots_.emplace_back(std::make_shared<Slot>(Slot{std::move(listener)}));
    return Connection({slot, &slot->connected});
  }

  /// Listens until `context` is destroyed.
  void connect(const QObject* context, Listener listener) const {
    QObject::connect(context, &QObject::destroyed,
                     [held = std::make_shared<Connection>(connect(std::move(listener)))] { held->disconnect(); });
  }

  void notify(const Args&... args) {
    dropDisconnected();
    for (const auto current = slots_; const auto& slot : current) {
      if (slot->connected) slot->listener(args...);
    }
  }

  bool hasListeners() const {
    dropDisconnected();
    return !slots_.empty();
  }

  void disconnectAll() {
    for (const auto& slot : std::exchange(slots_, {})) slot->connected = false;
  }

private:
  struct Slot {
    Listener listener;
    bool connected = true;
  };

  void dropDisconnected() const {
    std::erase_if(slots_, [](const auto& slot) { return !slot->connected; });
  }

  mutable std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace kelvaro
