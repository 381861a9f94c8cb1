#pragma once

#include <optional>

#include "store/box_key.h"
#include "store/value.h"

namespace kelvaro {

/// A change of one key of a box: its new value, or none when the key was deleted.
struct BoxEvent {
  BoxKey key;
  std::optional<Value> value;

  bool isDeletion() const { return !value.has_value(); }

  friend bool operator==(const BoxEvent&, const BoxEvent&) = default;
};

}  // namespace kelvaro
