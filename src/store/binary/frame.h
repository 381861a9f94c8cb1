#pragma once

#include <QString>
#include <optional>

#include "store/box_key.h"
#include "store/value.h"

namespace kelvaro {

/// One change of one key in a box file: the key with its new value, or the key alone for a deletion.
struct Frame {
  BoxKey key;
  /// Empty for a deletion; a value frame may hold the null value, which is no deletion.
  std::optional<Value> value;
  /// The frame's size in the file; 0 until it is written or read.
  quint32 length = 0;
  /// Where the frame starts in its box file; -1 until it is written or read.
  qint64 offset = -1;

  static Frame put(BoxKey key, Value value) { return {std::move(key), std::move(value)}; }
  static Frame deletion(BoxKey key) { return {std::move(key), std::nullopt}; }

  bool isDeletion() const { return !value.has_value(); }

  /// Equal in key, value, length and kind; the offset does not count.
  friend bool operator==(const Frame& a, const Frame& b) {
    return a.key == b.key && a.value == b.value && a.length == b.length;
  }
};

/// "Frame(key: a, value: 1, length: 20, offset: 0)" or "Frame.deleted(key: a, length: 11)".
QString describe(const Frame& frame);

}  // namespace kelvaro
