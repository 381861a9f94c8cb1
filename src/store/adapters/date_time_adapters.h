#pragma once

#include "store/registry/type_adapter.h"

namespace kelvaro {

/// A `DateTime` (stored type 18): its milliseconds since 1970 as a double, rounded down, then 1 when it is held in
/// UTC and 0 when in local time. The microseconds within the millisecond are not kept.
class DateTimeWithZoneAdapter final : public TypeAdapter {
public:
  static constexpr int storedTypeId = 18;

  int typeId() const override { return storedTypeId; }
  /// Throws `RangeError` for a time more than 100,000,000 days from 1970.
  Value read(BinaryReader& reader) const override;
  /// Throws `DovraError` for such a time, which could not be read back.
  void write(BinaryWriter& writer, const Value& value) const override;
  bool matchesRuntimeType(const Value& value) const override { return value.is<DateTime>(); }
  QString typeName() const override { return QStringLiteral("DateTime"); }

  /// The body alone, after the type byte, for the fields of records, which would otherwise make a value first.
  /// They throw as `read` and `write`.
  static DateTime readBody(BinaryReader& reader);
  static void writeBody(BinaryWriter& writer, DateTime time);
};

/// A `LegacyDateTime` (stored type 16): its milliseconds only; it reads back in local time.
class LegacyDateTimeAdapter final : public TypeAdapter {
public:
  int typeId() const override { return 16; }
  /// Throws as `DateTimeWithZoneAdapter`.
  Value read(BinaryReader& reader) const override;
  void write(BinaryWriter& writer, const Value& value) const override;
  bool matchesRuntimeType(const Value& value) const override { return value.is<LegacyDateTime>(); }
  QString typeName() const override { return QStringLiteral("LegacyDateTime"); }
};

}  // namespace kelvaro
