#pragma once

#include <QStringView>
#include <optional>

namespace kelvaro {

/// The letters a to z and the digits of a text, one bit each, for searches that first pass over the texts that
/// cannot hold a word: a text holds every letter and digit of a word it holds. Other characters, capitals among
/// them, set none.
inline quint64 letterBit(char16_t unit) {
  if (unit >= u'a' && unit <= u'z') return quint64(1) << (unit - u'a');
  if (unit >= u'0' && unit <= u'9') return quint64(1) << (26 + unit - u'0');
  return 0;
}

inline quint64 lettersOf(QStringView text) {
  quint64 letters = 0;
  for (const QChar unit : text) letters |= letterBit(unit.unicode());
  return letters;
}

/// The bits of `word` when every character of it has one; else none, and the word must be looked for in full.
inline std::optional<quint64> lettersOfWord(QStringView word) {
  quint64 letters = 0;
  for (const QChar unit : word) {
    const quint64 bit = letterBit(unit.unicode());
    if (!bit) return std::nullopt;
    letters |= bit;
  }
  return letters;
}

}  // namespace kelvaro
