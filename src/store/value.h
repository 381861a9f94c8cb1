#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <variant>
#include <vector>

#include "platform/date_time.h"

namespace kelvaro {

class DovraObject;
class DovraList;
class Value;

using ValueList = std::vector<Value>;
/// Entries in the order they were stored.
using ValueMap = std::vector<std::pair<Value, Value>>;

/// A date-time of the legacy stored form (type 16): it is written back in that form, and only values read from it
/// have it.
struct LegacyDateTime {
  DateTime time;
  friend bool operator==(const LegacyDateTime&, const LegacyDateTime&) = default;
};

/// An integer of any size, as its decimal text ("-12345").
struct BigInt {
  QByteArray decimal;
  friend bool operator==(const BigInt&, const BigInt&) = default;
};

/// One stored value: everything a box can hold. A list's stored type follows the alternative it is held in, not
/// what it contains: a `ValueList` of texts is stored as a list of any values.
class Value {
public:
  using Record = std::shared_ptr<DovraObject>;
  using Variant = std::variant<std::monostate, qint64, double, bool, QString, QByteArray, std::vector<qint64>,
                               std::vector<double>, std::vector<bool>, QStringList, ValueList, ValueMap,
                               std::shared_ptr<DovraList>, LegacyDateTime, BigInt, DateTime, Record>;

  Value() = default;
  template <class T>
    requires std::constructible_from<Variant, T&&> && (!std::same_as<std::remove_cvref_t<T>, Value>)
  Value(T&& value) : value_(std::forward<T>(value)) {}
  Value(int value) : value_(qint64(value)) {}
  Value(const char* text) : value_(QString::fromUtf8(text)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(value_); }

  template <class T>
  bool is() const {
    return std::holds_alternative<T>(value_);
  }
  /// The value as T; throws `std::bad_variant_access` (a type error) when it holds something else.
  template <class T>
  const T& as() const {
    return std::get<T>(value_);
  }
  template <class T>
  const T* getIf() const {
    return std::get_if<T>(&value_);
  }

  /// The record held, or null when the value is no record.
  DovraObject* record() const {
    const auto* held = std::get_if<Record>(&value_);
    return held ? held->get() : nullptr;
  }

  const Variant& variant() const { return value_; }

  /// Records and linked lists compare by identity, everything else by value.
  friend bool operator==(const Value&, const Value&) = default;

private:
  Variant value_;
};

/// How deeply lists, maps and records may nest in one stored value; deeper ones are refused, on writing and reading.
inline constexpr int maxValueNesting = 64;

/// How a value reads in messages and in a frame's text form.
QString describe(const Value& value);

}  // namespace kelvaro
