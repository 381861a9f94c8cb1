/*
 * Stores a big integer as a length byte and its decimal text, and puts both directions through the
 * same check of that text.
 */
#include "store/adapters/big_int_adapter.h"

#include <algorithm>

#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/dovra_error.h"

namespace kelvaro {
namespace {

// The most that the length byte can hold; a minus sign takes one of them, which leaves 254 digits.
constexpr qsizetype maxDigits = 255;

bool isDecimal(QByteArrayView text) {
  if (text.startsWith('-')) text = text.sliced(1);
  // The emptiness test refuses a lone "-", since `all_of` holds for no characters; leading zeros
  // pass.
  return !text.isEmpty() && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

Value BigIntAdapter::read(BinaryReader& reader) const {
  const quint8 length = reader.readByte();
  QByteArray decimal = reader.readString(length).toLatin1();
  if (!isDecimal(decimal)) throw FormatError("A stored big integer is not a decimal number.");
  return BigInt{std::move(decimal)};
}

void BigIntAdapter::write(BinaryWriter& writer, const Value& value) const {
  const QByteArray& decimal = value.as<BigInt>().decimal;
  if (!isDecimal(decimal)) throw DovraError(QStringLiteral("Cannot write a big integer that is not a decimal number."));
  if (decimal.size() > maxDigits) throw DovraError(QStringLiteral("Cannot write a big integer of over 255 digits."));
  writer.writeByte(int(decimal.size()));
  writer.writeString(QString::fromLatin1(decimal), false);
}

}  // namespace kelvaro
