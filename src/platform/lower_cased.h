#pragma once

#include <QString>
#include <QStringView>
#include <utility>

namespace kelvaro {

/// The text lower-cased, as `QString::toLower` does it; quicker where every character is ASCII, as with most of
/// what a search looks through.
inline QString lowerCased(QStringView text) {
  QString lower(text.size(), Qt::Uninitialized);
  QChar* out = lower.data();
  for (const QChar c : text) {
    const char16_t unit = c.unicode();
    if (unit >= 0x80) return text.toString().toLower();
    *out++ = QChar(unit >= u'A' && unit <= u'Z' ? char16_t(unit + (u'a' - u'A')) : unit);
  }
  return lower;
}

/// The same, lowering a text of its own in place where it can.
inline QString lowerCased(QString&& text) {
  for (const QChar c : std::as_const(text)) {
    if (c.unicode() >= 0x80) return text.toLower();
  }
  for (QChar& c : text) {
    if (c >= u'A' && c <= u'Z') c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
  }
  return std::move(text);
}

}  // namespace kelvaro
