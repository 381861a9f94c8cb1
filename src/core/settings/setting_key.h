#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "data/json.h"
#include "platform/text.h"
#include "store/value.h"

namespace kelvaro {

/// A key of the "settings" box with the form of its value and what a read gives when the key is absent or holds
/// a value of another form. The forms: bool, qint64, QString, OptionalText, QStringList, ValueList, ValueMap,
/// each also optional (absent: none), and Json for a text that holds JSON (one that does not decode, or decodes to
/// another kind than the default's, reads as the default).
template <class T>
struct SettingKey {
  QString name;
  T fallback{};
};

/// A text key that holds one of a few codes; any other text reads as the first, which is the default.
struct ChoiceKey {
  QString name;
  QStringList choices;

  const QString& fallback() const { return choices.front(); }
};

namespace detail {

/// A stored value in the form `T`, or none when it has another form.
template <class T>
struct SettingForm;

template <class T>
concept SettingValue = requires(const Value& stored, const T& value) {
  { SettingForm<T>::read(stored) } -> std::same_as<std::optional<T>>;
  { SettingForm<T>::write(value) } -> std::same_as<Value>;
};

template <class T>
  requires std::same_as<T, bool> || std::same_as<T, qint64> || std::same_as<T, QString> || std::same_as<T, ValueMap>
struct SettingForm<T> {
  static std::optional<T> read(const Value& stored) {
    const T* value = stored.getIf<T>();
    return value ? std::optional(*value) : std::nullopt;
  }
  static Value write(const T& value) { return value; }
};

template <>
struct SettingForm<QStringList> {
  /// A list of texts as the store hands it back: typed, or as a list of values that are all texts.
  static std::optional<QStringList> read(const Value& stored);
  static Value write(const QStringList& value) { return value; }
};

template <>
struct SettingForm<ValueList> {
  static std::optional<ValueList> read(const Value& stored);
  static Value write(const ValueList& value) { return value; }
};

template <>
struct SettingForm<Json> {
  static std::optional<Json> read(const Value& stored);
  static Value write(const Json& value) { return QString::fromStdString(value.dump()); }
};

/// An optional form: none is what an absent key reads as, and writing none removes the key.
template <SettingValue T>
struct SettingForm<std::optional<T>> {
  static std::optional<std::optional<T>> read(const Value& stored) {
    auto value = SettingForm<T>::read(stored);
    return value ? std::optional(std::move(value)) : std::nullopt;
  }
  static Value write(const std::optional<T>& value) { return value ? SettingForm<T>::write(*value) : Value(); }
};

}  // namespace detail

}  // namespace kelvaro
