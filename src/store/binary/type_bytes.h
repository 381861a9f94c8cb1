#pragma once

#include <QtGlobal>

namespace kelvaro {

/// The type bytes of the store's own value types. Every other byte names a type adapter's stored id.
enum class TypeByte : quint8 {
  null = 0,
  integer = 1,
  floating = 2,
  boolean = 3,
  text = 4,
  byteList = 5,
  integerList = 6,
  floatingList = 7,
  booleanList = 8,
  textList = 9,
  list = 10,
  map = 11,
  dovraList = 12,
};

/// The byte in front of a key.
enum class KeyType : quint8 { integer = 0, text = 1 };

}  // namespace kelvaro
