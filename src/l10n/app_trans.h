#pragma once

#include <QString>
#include <initializer_list>
#include <string_view>

namespace kelvaro {

/// The value of one "@name" placeholder.
struct TrParam {
  TrParam(const char* placeholder, QString text) : name(placeholder), value(std::move(text)) {}
  TrParam(const char* placeholder, qint64 number) : name(placeholder), value(QString::number(number)) {}

  QLatin1StringView name;
  QString value;
};

/// One of the program's own texts, written `"Sale completed"_tr`: a key or an English wording. It is translated
/// when it becomes a QString, so it can stand in a constant table; not before main() begins, when the tables are not
/// there yet. What a user typed can never be one.
class AppTrans {
public:
  constexpr AppTrans() = default;

  /// The key or wording as written.
  constexpr std::string_view source() const { return source_; }

  /// The text in the language shown now: English under a `ForcedEnglish`.
  QString tr() const;
  operator QString() const { return tr(); }

  /// Translates, then fills the placeholders in one pass: `"@name owes @n"_tr.trParams({{"name", who}, {"n", 3}})`.
  QString trParams(std::initializer_list<TrParam> params) const;

  friend constexpr bool operator==(AppTrans, AppTrans) = default;

  /// A wording that arrives as a value, such as the title of a refused sign-in, in the language shown now; a text
  /// the tables do not hold (the server's own message) comes back as it is.
  static QString translate(const QString& wording);

private:
  friend consteval AppTrans operator""_tr(const char* text, std::size_t length);
  constexpr explicit AppTrans(std::string_view source) : source_(source) {}

  std::string_view source_;
};

consteval AppTrans operator""_tr(const char* text, std::size_t length) {
  return AppTrans({text, length});
}

/// The singular when `n` is 1, else the plural, with "@n" filled in.
QString trCount(qint64 n, AppTrans singular, AppTrans plural);

}  // namespace kelvaro
