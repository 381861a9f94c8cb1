#pragma once

#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "store/registry/type_adapter.h"

namespace kelvaro {

/// An adapter as registered: the type byte it is stored under.
struct ResolvedAdapter {
  std::shared_ptr<const TypeAdapter> adapter;
  int storedTypeId = 0;
};

/// Maps stored type ids to adapters, keeping the order of registration. Filled at start-up, only read afterwards.
class TypeRegistry {
public:
  /// Empty; the store root adds the built-in adapters first.
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;
  virtual ~TypeRegistry() = default;

  /// Throws `DovraError` "TypeId N not allowed." outside 0 to 223, and "There is already a TypeAdapter for typeId
  /// N." for an id taken; `internal` registers the store's own adapters under their id as it is, unchecked.
  void registerAdapter(std::shared_ptr<const TypeAdapter> adapter, bool internal = false);
  /// Throws as `registerAdapter` for an id outside 0 to 223.
  bool isAdapterRegistered(int typeId) const;

  const ResolvedAdapter* findAdapterForTypeId(int storedTypeId) const;
  /// An exact match of the value's type first, else the first registered adapter of a type it derives from.
  const ResolvedAdapter* findAdapterForValue(const Value& value) const;

private:
  std::vector<ResolvedAdapter> ordered_;
  std::array<qint16, 256> byStoredId_ = filled(-1);

  static constexpr std::array<qint16, 256> filled(qint16 value) {
    std::array<qint16, 256> array{};
    array.fill(value);
    return array;
  }
};

}  // namespace kelvaro
