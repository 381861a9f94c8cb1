#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace kelvaro {

using namespace Qt::StringLiterals;

/// A text that may be absent, which is not the same as empty: the two are stored and sent differently.
using OptionalText = std::optional<QString>;

/// The text, or an empty one when it is absent.
inline QString orEmpty(const OptionalText& text) {
  return text.value_or(QString());
}

/// The text without surrounding white space; absent when nothing is left.
OptionalText trimmedOrNone(const OptionalText& text);

/// The characters 0 to 9 of the text, in order.
QString digitsOf(QStringView text);

/// A whole number: optional white space, an optional sign, decimal digits or "0x" and hexadecimal ones, optional
/// white space. Absent for anything else, and for a number beyond 64 bits.
std::optional<qint64> parseInteger(QStringView text);

}  // namespace kelvaro
