#pragma once

#include <QByteArray>
#include <ostream>

/// How GoogleTest shows bytes: "14 00 00 00".
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  *out << bytes.toHex(' ').toUpper().toStdString();
}

namespace kelvaro::test {

/// Bytes written as hexadecimal digits, spaces between them ignored: hex("14 00 00 00 01").
inline QByteArray hex(const char* digits) {
  return QByteArray::fromHex(digits);
}

}  // namespace kelvaro::test
