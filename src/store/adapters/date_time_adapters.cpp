#include "store/adapters/date_time_adapters.h"

#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/dovra_error.h"

namespace kelvaro {
namespace {

bool inRange(qint64 milliseconds) {
  return milliseconds >= -DateTime::maxMilliseconds && milliseconds <= DateTime::maxMilliseconds;
}

void writeMilliseconds(BinaryWriter& writer, DateTime time) {
  const qint64 milliseconds = time.millisecondsSinceEpoch();
  if (!inRange(milliseconds)) {
    throw DovraError(QStringLiteral("Cannot write a date-time more than 100,000,000 days from 1970."));
  }
  writer.writeInt(milliseconds);
}

DateTime readMilliseconds(BinaryReader& reader, bool isUtc) {
  const qint64 milliseconds = reader.readInt();
  if (!inRange(milliseconds)) throw RangeError("A stored date-time lies more than 100,000,000 days from 1970.");
  return DateTime::fromMilliseconds(milliseconds, isUtc);
}

}  // namespace

Value DateTimeWithZoneAdapter::read(BinaryReader& reader) const {
  const DateTime time = readMilliseconds(reader, false);
  return reader.readBool() ? time.toUtc() : time;
}

void DateTimeWithZoneAdapter::write(BinaryWriter& writer, const Value& value) const {
  const DateTime& time = value.as<DateTime>();
  writeMilliseconds(writer, time);
  writer.writeBool(time.isUtc());
}

Value LegacyDateTimeAdapter::read(BinaryReader& reader) const {
  return LegacyDateTime{readMilliseconds(reader, false)};
}

void LegacyDateTimeAdapter::write(BinaryWriter& writer, const Value& value) const {
  writeMilliseconds(writer, value.as<LegacyDateTime>().time);
}

}  // namespace kelvaro
