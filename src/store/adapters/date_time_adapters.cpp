/*
 * Turns date-times into milliseconds and back through one pair of helpers, which both adapters
 * share. The same range check guards both directions. With a zone, a flag follows the
 * milliseconds, so reading must keep that order.
 */
#include "store/adapters/date_time_adapters.h"

#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/dovra_error.h"

namespace kelvaro {
namespace {

bool inRange(qint64 milliseconds) {
  // Both ends count as in range. 100,000,000 days are 8.64e15 ms, below 2^53 (about 9.007e15), so
  // a double holds each whole millisecond exactly.
  return milliseconds >= -DateTime::maxMilliseconds && milliseconds <= DateTime::maxMilliseconds;
}

void writeMilliseconds(BinaryWriter& writer, DateTime time) {
  const qint64 milliseconds = time.millisecondsSinceEpoch();
  // Checked first, so that a refused time leaves none of its body in the writer.
  if (!inRange(milliseconds)) {
    throw DovraError(QStringLiteral("Cannot write a date-time more than 100,000,000 days from 1970."));
  }
  writer.writeInt(milliseconds);
}

/// The time in local time; the caller moves it to UTC where the stored flag says so.
DateTime readMilliseconds(BinaryReader& reader) {
  // `readInt` saturates, so a stored infinity arrives as a 64-bit limit and fails the range check;
  // NaN throws `FormatError` already here.
  const qint64 milliseconds = reader.readInt();
  if (!inRange(milliseconds)) throw RangeError("A stored date-time lies more than 100,000,000 days from 1970.");
  return DateTime::fromMilliseconds(milliseconds);
}

}  // namespace

Value DateTimeWithZoneAdapter::read(BinaryReader& reader) const {
  return readBody(reader);
}

void DateTimeWithZoneAdapter::write(BinaryWriter& writer, const Value& value) const {
  writeBody(writer, value.as<DateTime>());
}

DateTime DateTimeWithZoneAdapter::readBody(BinaryReader& reader) {
  const DateTime time = readMilliseconds(reader);
  return reader.readBool() ? time.toUtc() : time;
}

void DateTimeWithZoneAdapter::writeBody(BinaryWriter& writer, DateTime time) {
  writeMilliseconds(writer, time);
  writer.writeBool(time.isUtc());
}

Value LegacyDateTimeAdapter::read(BinaryReader& reader) const {
  return LegacyDateTime{readMilliseconds(reader)};
}

void LegacyDateTimeAdapter::write(BinaryWriter& writer, const Value& value) const {
  writeMilliseconds(writer, value.as<LegacyDateTime>().time);
}

}  // namespace kelvaro
