#pragma once

#include <QString>
#include <QStringView>
#include <utility>

namespace kelvaro {

/// Below U+0100 every capital is 0x20 below its small letter, and nothing else changes.
constexpr bool isLatin1Capital(char16_t unit) {
  return (unit >= u'A' && unit <= u'Z') || (unit >= 0xC0 && unit <= 0xDE && unit != 0xD7);
}

/// The text lower-cased, as `QString::toLower` does it; quicker where every character is below U+0100, as with
/// most of what a search looks through.
inline QString lowerCased(QStringView text) {
  QString lower(text.size(), Qt::Uninitialized);
  QChar* out = lower.data();
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit >= 0x100) return text.toString().toLower();
    *out++ = QChar(isLatin1Capital(unit) ? char16_t(unit + 0x20) : unit);
  }
  return lower;
}

/// The same, lowering a text of its own in place where it can.
inline QString lowerCased(QString&& text) {
  for (const QChar c : std::as_const(text)) {
    if (c.unicode() >= 0x100) return text.toLower();
  }
  for (QChar& c : text) {
    if (isLatin1Capital(c.unicode())) c = QChar(char16_t(c.unicode() + 0x20));
  }
  return std::move(text);
}

}  // namespace kelvaro
