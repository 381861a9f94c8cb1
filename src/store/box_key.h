#pragma once

#include <QHashFunctions>
#include <QString>
#include <compare>
#include <concepts>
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

  friend bool operator==(const BoxKey&, const BoxKey&) = default;
  friend std::strong_ordering operator<=>(const BoxKey& a, const BoxKey& b) {
    if (a.isText() != b.isText()) return a.isText() <=> b.isText();
    return a.isText() ? a.text().compare(b.text()) <=> 0 : a.integer() <=> b.integer();
  }
  friend size_t qHash(const BoxKey& key, size_t seed = 0) {
    return key.isText() ? qHash(key.text(), seed) : qHash(key.integer(), seed);
  }

private:
  std::variant<qint64, QString> key_;
};

}  // namespace kelvaro
