#pragma once

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "store/box_key.h"

namespace kelvaro {

class BoxBase;
class DovraList;

/// The base of every stored record: the box that stores it and its key there. A box binds a record when it stores
/// it and detaches it when another record takes its key or the key is deleted. A copy keeps the binding, so that a
/// changed copy can be saved in its place, but not the linked lists that hold the original.
class DovraObject {
public:
  DovraObject() = default;
  DovraObject(const DovraObject& other) : box_(other.box_), key_(other.key_) {}
  DovraObject& operator=(const DovraObject& other) {
    box_ = other.box_;
    key_ = other.key_;
    return *this;
  }
  virtual ~DovraObject() = default;

  BoxBase* box() const { return box_; }
  const std::optional<BoxKey>& key() const { return key_; }
  bool isInBox() const { return box_ != nullptr; }

  /// Stores a copy of this record under its key in its box. Throws `DovraError` "This object is currently not in a
  /// box." when it is in none.
  template <class Self>
  void save(this const Self& self);
  /// Deletes the record's key from its box; throws as `save`.
  void remove() const;

  /// How many times `list` holds this record.
  int linkCount(const DovraList* list) const;

private:
  friend class Keystore;
  friend class DovraList;

  void requireInBox() const;
  void putCopy(std::shared_ptr<DovraObject> copy) const;
  void bind(BoxBase* box, BoxKey key);
  /// Leaves the box, and marks the resolved lists that held it for a refresh.
  void dispose();
  void link(DovraList* list) const;
  void unlink(DovraList* list) const;

  BoxBase* box_ = nullptr;
  std::optional<BoxKey> key_;
  /// In the order they first linked.
  mutable std::vector<std::pair<DovraList*, int>> lists_;
};

template <class Self>
void DovraObject::save(this const Self& self) {
  self.requireInBox();
  self.putCopy(std::make_shared<Self>(self));
}

}  // namespace kelvaro
