#pragma once

#include <utility>

#include "platform/signal.h"

namespace kelvaro {

/// A value that tells its listeners when it really changes. Owners hand it out as const.
template <class T>
class Observable {
public:
  Observable() = default;
  explicit Observable(T value) : value_(std::move(value)) {}

  const T& value() const { return value_; }
  const Signal<>& changed() const { return changed_; }

  void set(T value) {
    if (value == value_) return;
    value_ = std::move(value);
    changed_.notify();
  }

private:
  T value_{};
  Signal<> changed_;
};

}  // namespace kelvaro
