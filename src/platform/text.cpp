/*
 * Trims, filters and parses text without shared state, counting only ASCII digits as digits.
 */
#include "platform/text.h"

#include <algorithm>

namespace kelvaro {
namespace {

bool isDigit(QChar c) {
  return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
  return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

OptionalText trimmedOrNone(const OptionalText& text) {
  QString trimmed = orEmpty(text).trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  return trimmed;
}

QString digitsOf(QStringView text) {
  QString digits;
  digits.reserve(text.size());
  for (const QChar c : text) {
    if (isDigit(c)) digits += c;
  }
  return digits;
}

std::optional<qint64> parseInteger(QStringView text) {
  text = text.trimmed();
  QStringView digits = text.startsWith(u'-') || text.startsWith(u'+') ? text.sliced(1) : text;
  const bool hexadecimal = digits.startsWith(u"0x", Qt::CaseInsensitive);
  if (hexadecimal) digits = digits.sliced(2);
  // A lone sign or "0x" leaves nothing here, and a second sign, as in "+-5", is no digit: both are
  // refused.
  if (digits.isEmpty() || !std::ranges::all_of(digits, hexadecimal ? isHexDigit : isDigit)) return std::nullopt;

  bool fits = false;
  // Converts the whole text, sign included, since the lowest 64-bit value has a magnitude that
  // would not fit: "-0x1F" gives -31.
  const qint64 value = text.toLongLong(&fits, hexadecimal ? 16 : 10);
  return fits ? std::optional(value) : std::nullopt;
}

}  // namespace kelvaro
