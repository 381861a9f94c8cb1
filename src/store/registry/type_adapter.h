#pragma once

#include <typeindex>

#include "store/value.h"

namespace kelvaro {

class BinaryReader;
class BinaryWriter;

/// Reads and writes the values of one type under a fixed type id: 0 to 223 for the program's records, stored as the
/// id + 32; 16, 17 and 18 for the store's own date-time and big integer adapters, stored as they are.
class TypeAdapter {
public:
  virtual ~TypeAdapter() = default;

  virtual int typeId() const = 0;
  /// The body after the type byte.
  virtual Value read(BinaryReader& reader) const = 0;
  virtual void write(BinaryWriter& writer, const Value& value) const = 0;

  /// The value is exactly of the adapter's type.
  virtual bool matchesRuntimeType(const Value& value) const = 0;
  /// The value is of the adapter's type or of one derived from it.
  virtual bool matchesType(const Value& value) const { return matchesRuntimeType(value); }

  /// The type handled, for messages.
  virtual QString typeName() const = 0;
};

}  // namespace kelvaro
