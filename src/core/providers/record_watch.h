#pragma once

#include <memory>
#include <utility>

#include "platform/signal.h"
#include "store/box/box.h"

namespace kelvaro {

/// Follows one record of a box by its key, for a page that shows that one record. Its value is the record, or null
/// when there is none or it is soft-deleted; `changed` tells of every change event of the key, even one that
/// stored the same record again. It must not outlive the box.
template <BoxValue T>
  requires Box<T>::holdsRecords
class RecordWatch {
public:
  RecordWatch(const Box<T>& box, BoxKey key) : box_(box), key_(std::move(key)), value_(read()) {
    connection_ = box_.watch(key_, [this](const BoxEvent&) {
      value_ = read();
      changed_.notify();
    });
  }
  RecordWatch(const RecordWatch&) = delete;
  RecordWatch& operator=(const RecordWatch&) = delete;

  const std::shared_ptr<const T>& value() const { return value_; }
  const Signal<>& changed() const { return changed_; }

private:
  std::shared_ptr<const T> read() const {
    std::shared_ptr<const T> record = box_.get(key_);
    if constexpr (requires { record->isDeleted; }) {
      if (record && record->isDeleted) return nullptr;
    }
    return record;
  }

  const Box<T>& box_;
  BoxKey key_;
  std::shared_ptr<const T> value_;
  Signal<> changed_;
  Connection connection_;
};

}  // namespace kelvaro
