#pragma once

#include <QHashFunctions>
#include <QString>
#include <algorithm>
#include <compare>
#include <concepts>
#include <cstring>
#include <variant>

namespace kelvaro {

/// The key of an entry: a text, or an integer where the box hands out its own. Integers sort before texts.
class BoxKey {
public:
  BoxKey() = default;
  BoxKey(QString text) : key_(std::move(text)) {}
  BoxKey(const char* text) : key_(QString::fromUtf8(text)) {}
  BoxKey(std::integral auto number) : key_(qint64(number)) {}

  bool isText() const { return std::holds_alternative<QString>(key_); }
  const QString& text() const { return std::get<QString>(key_); }
  qint64 integer() const { return std::get<qint64>(key_); }
  QString toString() const { return isText() ? text() : QString::number(integer()); }

  friend bool operator==(const BoxKey& a, const BoxKey& b) {
    if (a.isText() != b.isText()) return false;
    if (!a.isText()) return a.integer() == b.integer();
    const QString& x = a.text();
    const QString& y = b.text();
    return x.size() == y.size() && (x.constData() == y.constData() || x == y);
  }
  friend std::strong_ordering operator<=>(const BoxKey& a, const BoxKey& b) {
    if (a.isText() != b.isText()) return a.isText() <=> b.isText();
    return a.isText() ? compareCodeUnits(a.text(), b.text()) : a.integer() <=> b.integer();
  }
  friend size_t qHash(const BoxKey& key, size_t seed = 0) {
    return key.isText() ? qHash(key.text(), seed) : qHash(key.integer(), seed);
  }

private:
  /// By UTF-16 code unit, a prefix first: QString::compare would cost a third of every lookup in a large box.
  /// Four code units at a time while they agree: the keys of one series (a shop's documents, a customer's
  /// rows) share long beginnings.
  static std::strong_ordering compareCodeUnits(const QString& a, const QString& b) {
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    // Copies of one key share its characters: a box's own key and the same key handed back to it.
    if (x == y) return a.size() <=> b.size();
    const qsizetype common = std::min(a.size(), b.size());
    qsizetype i = 0;
    for (; i + 4 <= common; i += 4) {
      quint64 left = 0;
      quint64 right = 0;
      std::memcpy(&left, x + i, sizeof left);
      std::memcpy(&right, y + i, sizeof right);
      if (left != right) break;
    }
    for (; i < common; ++i) {
      if (x[i] != y[i]) return x[i].unicode() <=> y[i].unicode();
    }
    return a.size() <=> b.size();
  }

  std::variant<qint64, QString> key_;
};

/// A summary that keeps the order of keys (see `IndexableSkipList`): the integer, or the first seven code units of
/// a text, so that most comparisons in a search never read a text's characters.
struct BoxKeyPrefix {
  quint64 high = 0;
  quint64 low = 0;
  friend auto operator<=>(const BoxKeyPrefix&, const BoxKeyPrefix&) = default;
};

inline BoxKeyPrefix orderPrefixOf(const BoxKey& key) {
  if (!key.isText()) return {(quint64(key.integer()) ^ (quint64(1) << 63)) >> 1, 0};
  const QString& text = key.text();
  const auto unit = [&](qsizetype i) { return quint64(i < text.size() ? text[i].unicode() : 0); };
  return {quint64(1) << 63 | unit(0) << 47 | unit(1) << 31 | unit(2) << 15 | unit(3) >> 1,
          unit(3) << 48 | unit(4) << 32 | unit(5) << 16 | unit(6)};
}

}  // namespace kelvaro
