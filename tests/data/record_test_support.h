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

/// The type byte and the fields of a stored record.
inline std::pair<int, StoredPairs> storedPairs(const QByteArray& bytes) {
  BinaryReader reader(bytes, recordRegistry());
  const int typeByte = reader.readByte();
  const int count = reader.readByte();
  StoredPairs pairs;
  for (int i = 0; i < count; ++i) {
    const int number = reader.readByte();
    pairs.emplace_back(number, reader.read());
  }
  return {typeByte, std::move(pairs)};
}

/// A stored record of the given type byte holding these fields.
inline QByteArray storedRecord(int typeByte, const StoredPairs& pairs) {
  BinaryWriter writer(recordRegistry());
  writer.writeByte(typeByte);
  writer.writeByte(int(pairs.size()));
  for (const auto& [number, value] : pairs) {
    writer.writeByte(number);
    writer.write(value);
  }
  return writer.bytes().toByteArray();
}

/// The record as stored by a program that did not know the fields `missing`.
template <class R>
QByteArray storedWithout(const R& record, std::initializer_list<int> missing) {
  auto [typeByte, pairs] = storedPairs(storedForm(record));
  std::erase_if(pairs, [&](const auto& pair) { return std::ranges::find(missing, pair.first) != missing.end(); });
  return storedRecord(typeByte, pairs);
}

}  // namespace kelvaro::test
