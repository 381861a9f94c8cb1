#pragma once

#include <gtest/gtest.h>

#include "store/adapters/built_in_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/registry/type_registry.h"
#include "support/bytes.h"

namespace kelvaro::test {

/// A registry with the store's own adapters, and the bytes that values and frames become under it.
class CodecTest : public testing::Test {
protected:
  CodecTest() { registerBuiltInAdapters(registry); }

  QByteArray bytesOf(const Value& value) {
    BinaryWriter writer(registry);
    writer.write(value);
    return writer.bytes().toByteArray();
  }

  /// Reads one typed value, which must take up all of `bytes`.
  Value valueOf(const QByteArray& bytes) {
    BinaryReader reader(bytes, registry);
    Value value = reader.read();
    EXPECT_EQ(reader.remaining(), 0);
    return value;
  }

  Value roundTrip(const Value& value) { return valueOf(bytesOf(value)); }

  QByteArray frameBytes(const Frame& frame, const DovraCipher* cipher = nullptr) {
    BinaryWriter writer(registry);
    writer.writeFrame(frame, cipher);
    return writer.bytes().toByteArray();
  }

  TypeRegistry registry;
};

}  // namespace kelvaro::test
