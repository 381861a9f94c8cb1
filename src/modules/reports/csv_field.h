#pragma once

#include <QString>

namespace kelvaro::csv_field {

/// A text that came from a person or another device, made safe to open in a spreadsheet: one that begins with "=",
/// "+", "-", "@", a tab or a carriage return gets a leading apostrophe, so that it is read as text rather than run
/// as a formula; a phone number (an optional "+" followed by digits, blanks and hyphens) stays as it is.
QString guarded(const QString& text);

/// A field as a CSV line holds it: inside double quotes, with each double quote doubled, when it holds a comma, a
/// double quote, a line feed or a carriage return; else as it is. Amounts and the program's own texts go in so.
QString plain(const QString& text);

/// `plain` of `guarded`: for names, models, notes and references.
QString text(const QString& text);

/// `guarded`, always inside double quotes, with each double quote doubled.
QString quoted(const QString& text);

}  // namespace kelvaro::csv_field
