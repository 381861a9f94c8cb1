#pragma once

#include <QByteArray>
#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "data/models/record_registry.h"
#include "store/adapters/built_in_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/registry/type_registry.h"

namespace kelvaro::test {

/// A registry with the store's own adapters and every record adapter, as the program has it.
inline const TypeRegistry& recordRegistry() {
  static const auto* registry = [] {
    auto* made = new TypeRegistry;
    registerBuiltInAdapters(*made);
    registerRecordAdapters(*made);
    return made;
  }();
  return *registry;
}

/// The typed value of a record as a box stores it: its type byte, then its fields.
template <class R>
QByteArray storedForm(const R& record) {
  BinaryWriter writer(recordRegistry());
  writer.write(Value(Value::Record(std::make_shared<R>(record))));
  return writer.bytes().toByteArray();
}

template <class R>
R readStored(const QByteArray& bytes) {
  BinaryReader reader(bytes, recordRegistry());
  const Value value = reader.read();
  const auto* record = dynamic_cast<const R*>(value.record());
  if (!record) throw TypeError("not a record of the expected type");
  return *record;
}

/// A stored record's fields, by number, in the order they were written.
using StoredPairs = std::vector<std::pair<int, Value>>;

/// A stored record taken apart: its type byte and its numbered fields in stored order. For writing records as an
/// older or newer version of the program would have.
struct StoredFields {
  int typeByte = 0;
  StoredPairs fields;

  static StoredFields of(const QByteArray& bytes) {
    BinaryReader reader(bytes, recordRegistry());
    StoredFields stored{.typeByte = reader.readByte()};
    for (int count = reader.readByte(); count > 0; --count) {
      const int number = reader.readByte();
      stored.fields.emplace_back(number, reader.read());
    }
    return stored;
  }

  QByteArray bytes() const {
    BinaryWriter writer(recordRegistry());
    writer.writeByte(typeByte);
    writer.writeByte(int(fields.size()));
    for (const auto& [number, value] : fields) {
      writer.writeByte(number);
      writer.write(value);
    }
    return writer.bytes().toByteArray();
  }

  StoredFields without(int number) const {
    StoredFields fewer = *this;
    std::erase_if(fewer.fields, [&](const auto& field) { return field.first == number; });
    return fewer;
  }

  const Value& at(int number) const { return std::ranges::find(fields, number, &std::pair<int, Value>::first)->second; }
};

/// The record as stored by a program that did not know the fields `missing`.
template <class R>
QByteArray storedWithout(const R& record, std::initializer_list<int> missing) {
  StoredFields stored = StoredFields::of(storedForm(record));
  for (const int number : missing) stored = stored.without(number);
  return stored.bytes();
}

}  // namespace kelvaro::test
