/*
 * Reads fields out of JSON objects with differing strictness, and writes texts and dates back as
 * JSON. The readers look their key up through one function that treats a missing key, a null and a
 * non-object alike, then differ in what they do with a value of the wrong kind: throw, convert it,
 * skip it or use the fallback. Numbers that become integers from a JSON number share one
 * conversion, so they are cut and capped the same way.
 */
#include "data/json.h"

#include <cmath>

namespace kelvaro::json {
namespace {

// One lasting null, so that a lookup that finds nothing can still return a reference.
const Json null;

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// For a text under "days" the message reads: "days" should be an integer, not string.
[[noreturn]] void wrongKind(std::string_view key, std::string_view wanted, const Json& value) {
  throw JsonTypeError(std::string("\"").append(key).append("\" should be ").append(wanted).append(", not ") +
                      value.type_name());
}

/// A JSON number truncated toward zero, capped to 64 bits.
qint64 truncated(const Json& value) {
  if (value.is_number_integer()) {
    // Unsigned values are capped before the cast, as those above INT64_MAX would otherwise turn
    // negative.
    return value.is_number_unsigned() ? qint64(std::min<quint64>(value.get<quint64>(), INT64_MAX))
                                      : value.get<qint64>();
  }
  const double number = std::trunc(value.get<double>());
  if (std::isnan(number)) return 0;
  // The limit is 2 to the power 63, which a double holds exactly and INT64_MAX does not. Casting a
  // double outside the range is undefined, so both ends and NaN are dealt with first.
  if (number >= 9.2233720368547758e18) return INT64_MAX;
  if (number <= -9.2233720368547758e18) return INT64_MIN;
  return qint64(number);
}

}  // namespace

// The result refers into the object, so it must not outlive it.
const Json& member(const Json& object, std::string_view key) {
  if (!object.is_object()) return null;
  const auto found = object.find(key);
  return found == object.end() ? null : *found;
}

// A string comes without quotes; anything else comes as its JSON text, so 5 gives "5" and null
// gives "null".
QString textOf(const Json& value) {
  if (value.is_string()) return fromUtf8(value.get_ref<const std::string&>());
  return fromUtf8(value.dump());
}

QString textOrEmpty(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  return value.is_null() ? QString() : textOf(value);
}

OptionalText textOrAbsent(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  return value.is_null() ? std::nullopt : OptionalText(textOf(value));
}

// Unlike textOrEmpty, a missing key gives the text "null" here.
QString textForm(const Json& object, std::string_view key) {
  return textOf(member(object, key));
}

OptionalText strictText(const Json& object, std::string_view key, OptionalText fallback) {
  const Json& value = member(object, key);
  if (value.is_null()) return fallback;
  if (!value.is_string()) wrongKind(key, "a string", value);
  return textOf(value);
}

std::optional<qint64> strictInteger(const Json& object, std::string_view key, std::optional<qint64> fallback) {
  const Json& value = member(object, key);
  if (value.is_null()) return fallback;
  if (!value.is_number_integer()) wrongKind(key, "an integer", value);
  return truncated(value);
}

std::optional<qint64> number(const Json& object, std::string_view key, std::optional<qint64> fallback) {
  const Json& value = member(object, key);
  if (value.is_null()) return fallback;
  if (!value.is_number()) wrongKind(key, "a number", value);
  return truncated(value);
}

// Does not throw for a wrong kind: whatever is not a number is tried as text, and the fallback
// covers what cannot be parsed.
qint64 lenientInteger(const Json& object, std::string_view key, qint64 fallback) {
  const Json& value = member(object, key);
  if (value.is_number()) return truncated(value);
  return parseInteger(textOf(value)).value_or(fallback);
}

bool boolean(const Json& object, std::string_view key, bool fallback) {
  const Json& value = member(object, key);
  if (value.is_null()) return fallback;
  if (!value.is_boolean()) wrongKind(key, "a boolean", value);
  return value.get<bool>();
}

bool trueOnly(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  return value.is_boolean() && value.get<bool>();
}

// Accepts true, 1 and 1.0, but not the text "1".
bool trueOrOne(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  return trueOnly(object, key) || (value.is_number() && value.get<double>() == 1);
}

std::optional<DateTime> lenientDate(const Json& object, std::string_view key, std::optional<DateTime> fallback) {
  const Json& value = member(object, key);
  if (!value.is_string() || value.get_ref<const std::string&>().empty()) return fallback;
  const auto parsed = DateTime::parse(textOf(value));
  return parsed ? parsed : fallback;
}

// Only a wrong kind throws; a text that is no date gives none, just like a missing key.
std::optional<DateTime> dateOrAbsent(const Json& object, std::string_view key) {
  const Json& value = member(object, key);
  if (value.is_null()) return std::nullopt;
  if (!value.is_string()) wrongKind(key, "a string", value);
  return DateTime::parse(textOf(value));
}

// The value is parsed in its text form whatever its kind, so a number is tried by its digits.
std::optional<DateTime> textFormDate(const Json& object, std::string_view key, std::optional<DateTime> fallback) {
  const auto parsed = DateTime::parse(textForm(object, key));
  return parsed ? parsed : fallback;
}

// Every element is kept, a null as "null", so positions match those in the JSON list.
QStringList textList(const Json& object, std::string_view key) {
  QStringList texts;
  const Json& value = member(object, key);
  if (value.is_null()) return texts;
  if (!value.is_array()) wrongKind(key, "a list", value);
  texts.reserve(qsizetype(value.size()));
  for (const Json& element : value) texts.append(textOf(element));
  return texts;
}

// Elements that are not strings are left out, so the result can be shorter than the list.
QStringList stringElements(const Json& object, std::string_view key) {
  QStringList texts;
  const Json& value = member(object, key);
  if (value.is_null()) return texts;
  if (!value.is_array()) wrongKind(key, "a list", value);
  for (const Json& element : value) {
    if (element.is_string()) texts.append(textOf(element));
  }
  return texts;
}

std::vector<qint64> integerList(const Json& object, std::string_view key) {
  std::vector<qint64> numbers;
  const Json& value = member(object, key);
  if (value.is_null()) return numbers;
  if (!value.is_array()) wrongKind(key, "a list", value);
  numbers.reserve(value.size());
  for (const Json& element : value) {
    // One element of another kind fails the whole list, and the message names that element's kind.
    if (!element.is_number()) wrongKind(key, "a list of numbers", element);
    numbers.push_back(truncated(element));
  }
  return numbers;
}

Json fullDate(DateTime time) {
  return time.toIso8601String().toStdString();
}

Json fullDate(const std::optional<DateTime>& time) {
  return time ? fullDate(*time) : Json();
}

Json dateOnly(DateTime time) {
  // The first ten characters of the ISO form are the date, as in "2024-01-31".
  return time.toIso8601String().left(10).toStdString();
}

Json dateOnly(const std::optional<DateTime>& time) {
  return time ? dateOnly(*time) : Json();
}

Json of(const QString& text) {
  return text.toStdString();
}

Json of(const OptionalText& text) {
  return text ? of(*text) : Json();
}

Json of(const QStringList& texts) {
  // Started as an array on purpose: a default Json is null, and an empty list would then be
  // written as null instead of [].
  Json array = Json::array();
  for (const QString& text : texts) array.push_back(text.toStdString());
  return array;
}

}  // namespace kelvaro::json
