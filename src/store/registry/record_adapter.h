#pragma once

#include <concepts>
#include <typeinfo>

#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"
#include "store/registry/type_name.h"

namespace kelvaro {

/// The base of a record type's adapter: it matches values that hold an `R`, exactly or as a base of a derived
/// record. Subclasses give the type id and the body's `read` and `write`.
template <class R>
  requires std::derived_from<R, DovraObject>
class RecordAdapterBase : public TypeAdapter {
public:
  bool matchesRuntimeType(const Value& value) const final {
    const DovraObject* record = value.record();
    return record != nullptr && typeid(*record) == typeid(R);
  }
  bool matchesType(const Value& value) const final { return dynamic_cast<const R*>(value.record()) != nullptr; }
  QString typeName() const override { return typeNameOf(typeid(R)); }

protected:
  /// The record that `write` was given: the registry chose this adapter because `matchesType` holds for it.
  static const R& recordOf(const Value& value) { return static_cast<const R&>(*value.record()); }
};

}  // namespace kelvaro
