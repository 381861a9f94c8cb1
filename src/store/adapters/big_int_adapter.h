#pragma once

#include "store/registry/type_adapter.h"

namespace kelvaro {

/// A `BigInt` (stored type 17): the length of its decimal text in one byte, then the text.
class BigIntAdapter final : public TypeAdapter {
public:
  int typeId() const override { return 17; }
  /// Throws `FormatError` for a text that is no decimal integer ("-" and digits).
  Value read(BinaryReader& reader) const override;
  /// Throws `DovraError` for a text that is no decimal integer or longer than 255 characters.
  void write(BinaryWriter& writer, const Value& value) const override;
  bool matchesRuntimeType(const Value& value) const override { return value.is<BigInt>(); }
  QString typeName() const override { return QStringLiteral("BigInt"); }
};

}  // namespace kelvaro
