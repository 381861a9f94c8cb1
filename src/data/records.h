#pragma once

#include <memory>
#include <vector>

#include "store/box/box.h"

namespace kelvaro {

/// A stored record as the books hold it: shared with its box and never changed, so that a list worked out at one
/// moment stays whole while the box moves on.
template <class T>
using Shared = std::shared_ptr<const T>;

/// Records in the order they were met.
template <class T>
using Records = std::vector<Shared<T>>;

/// Every record of the box, in key order.
template <class T>
Records<T> recordsOf(const Box<T>& box) {
  return box.records();
}

/// The records under `keys`, in the order of the keys; keys without a record are passed over.
template <class T, class Keys>
Records<T> recordsAt(const Box<T>& box, const Keys& keys) {
  Records<T> records;
  for (const BoxKey& key : keys) {
    if (Shared<T> record = box.get(key)) records.push_back(std::move(record));
  }
  return records;
}

}  // namespace kelvaro
