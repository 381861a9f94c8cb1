/*
 * Converts single record fields between their C++ types and two outside forms, typed stored values
 * and JSON, through overload sets that the table templates choose from by field type. For stored
 * values, toValue wraps and fromValue unwraps, refusing a value of another kind. For JSON,
 * fromJson switches on the table's rule and hands the member to a reader in json. Plain integers
 * and dates go through the optional overload and then insist on a result, while optional booleans
 * and text lists settle null first and then use the plain overload. No state is kept between
 * calls.
 */
#include "data/models/record_schema.h"

namespace kelvaro::schema {
namespace {

// The returned reference points into the value, so it may be used only while that value lives.
template <class T>
const T& held(const Value& value, const char* kind) {
  const T* found = value.getIf<T>();
  if (!found) throw TypeError(std::string("a stored field is not ") + kind + ": " + describe(value).toStdString());
  return *found;
}

// Reached when a table pairs a field type with a rule that has no case for it, such as
// Read::boolean on a text. That is a mistake in the table, not in the data, hence logic_error and
// not JsonTypeError.
[[noreturn]] void unsupported(std::string_view key) {
  throw std::logic_error("no such JSON rule for the field \"" + std::string(key) + '"');
}

template <class T>
T require(std::optional<T> value, std::string_view key) {
  if (!value) throw JsonTypeError('"' + std::string(key) + "\" is missing");
  return std::move(*value);
}

}  // namespace

// The kind wrapped by each of these overloads has to agree with what writeStored writes in the
// header and with what fromValue asks for below; changing one alone makes stored records
// unreadable.
Value toValue(const QString& text) {
  return text;
}

Value toValue(qint64 number) {
  return number;
}

Value toValue(bool flag) {
  return flag;
}

Value toValue(DateTime time) {
  return time;
}

Value toValue(const QStringList& texts) {
  return texts;
}

Value toValue(const std::vector<qint64>& numbers) {
  return numbers;
}

void fromValue(const Value& value, QString& out) {
  out = held<QString>(value, "a text");
}

void fromValue(const Value& value, qint64& out) {
  out = held<qint64>(value, "an integer");
}

void fromValue(const Value& value, bool& out) {
  out = held<bool>(value, "a boolean");
}

// Takes both stored forms of a time. The older one reaches this through readStored, which declines
// it by its type id, so that the table reads a generic value instead.
void fromValue(const Value& value, DateTime& out) {
  if (const auto* legacy = value.getIf<LegacyDateTime>()) {
    out = legacy->time;
  } else {
    out = held<DateTime>(value, "a date-time");
  }
}

// A generic list is accepted as well as a typed one, but each element must then be a text. A wrong
// element throws midway and leaves the earlier ones in the output.
void fromValue(const Value& value, QStringList& out) {
  if (const auto* list = value.getIf<ValueList>()) {
    out.clear();
    out.reserve(qsizetype(list->size()));
    for (const Value& element : *list) out.append(held<QString>(element, "a text"));
  } else {
    out = held<QStringList>(value, "a list of texts");
  }
}

void fromValue(const Value& value, std::vector<qint64>& out) {
  if (const auto* list = value.getIf<ValueList>()) {
    out.clear();
    out.reserve(list->size());
    for (const Value& element : *list) out.push_back(held<qint64>(element, "an integer"));
  } else {
    out = held<std::vector<qint64>>(value, "a list of integers");
  }
}

// The unnamed form parameter is there because the table passes it for every field; only the date
// overloads look at it.
Json toJson(const QString& value, Write) {
  return json::of(value);
}
Json toJson(const OptionalText& value, Write) {
  return json::of(value);
}
Json toJson(qint64 value, Write) {
  return value;
}
// No value becomes a JSON null, and the table still writes the member, so the key is present in
// the output.
Json toJson(const std::optional<qint64>& value, Write) {
  return value ? Json(*value) : Json();
}
Json toJson(bool value, Write) {
  return value;
}
Json toJson(const std::optional<bool>& value, Write) {
  return value ? Json(*value) : Json();
}
Json toJson(DateTime value, Write form) {
  return form == Write::dateOnly ? json::dateOnly(value) : json::fullDate(value);
}
Json toJson(const std::optional<DateTime>& value, Write form) {
  return form == Write::dateOnly ? json::dateOnly(value) : json::fullDate(value);
}
Json toJson(const QStringList& value, Write) {
  return json::of(value);
}
Json toJson(const std::optional<QStringList>& value, Write) {
  return value ? json::of(*value) : Json();
}
Json toJson(const std::vector<qint64>& value, Write) {
  return value;
}

// The fallback has two levels: the outer is empty when the table names no default, the inner when
// the default is itself none. Both end up as none here.
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<OptionalText>& fallback,
              OptionalText& out) {
  const OptionalText otherwise = fallback.value_or(std::nullopt);
  switch (rule) {
    case Read::textOrAbsent:
      out = json::textOrAbsent(object, key).or_else([&] { return otherwise; });
      return;
    // This rule and the next never look at the default.
    case Read::textOrEmpty:
      out = json::textOrEmpty(object, key);
      return;
    case Read::textForm:
      out = json::textForm(object, key);
      return;
    case Read::strictText:
      out = json::strictText(object, key, otherwise);
      return;
    case Read::fixed:
      out = otherwise;
      return;
    default:
      unsupported(key);
  }
}

void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<QString>& fallback,
              QString& out) {
  // A default given to a text rule stands for a missing or null member.
  if (fallback && rule != Read::fixed && json::member(object, key).is_null()) {
    // Only missing and null stop here. A member holding an empty text is not null and goes on to
    // its rule.
    out = *fallback;
    return;
  }
  switch (rule) {
    // A plain text cannot hold absence, so both rules share one reader.
    case Read::textOrEmpty:
    case Read::textOrAbsent:
      out = json::textOrEmpty(object, key);
      return;
    case Read::textForm:
      out = json::textForm(object, key);
      return;
    case Read::strictText:
      // No default is passed on: with one, a missing or null member has already returned above.
      out = require(json::strictText(object, key), key);
      return;
    case Read::fixed:
      out = require(fallback, key);
      return;
    default:
      unsupported(key);
  }
}

void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<std::optional<qint64>>& fallback,
              std::optional<qint64>& out) {
  const std::optional<qint64> otherwise = fallback.value_or(std::nullopt);
  switch (rule) {
    case Read::number:
      out = json::number(object, key, otherwise);
      return;
    case Read::strictInteger:
      out = json::strictInteger(object, key, otherwise);
      return;
    // A JSON number takes the same path as Read::number. Anything else is turned into text and
    // parsed, and the default steps in when parsing gives nothing.
    case Read::lenientInteger: {
      const Json& value = json::member(object, key);
      out = value.is_number() ? json::number(object, key)
                              : parseInteger(json::textOf(value)).or_else([&] { return otherwise; });
      return;
    }
    case Read::fixed:
      out = otherwise;
      return;
    default:
      unsupported(key);
  }
}

void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<qint64>& fallback, qint64& out) {
  // A lenient number always has an answer: 0 unless the table says otherwise.
  const std::optional<qint64> otherwise = rule == Read::lenientInteger ? fallback.value_or(0) : fallback;
  std::optional<qint64> value;
  // The outer level is always filled here, even around an empty default, and the called overload
  // folds that back to none. With Read::number, no default and no result, the next line throws;
  // with Read::lenientInteger the default is at least 0.
  fromJson(object, key, rule, std::optional<std::optional<qint64>>(otherwise), value);
  out = require(value, key);
}

// Only the boolean and fixed rules use the default; boolean falls back to false without one, while
// fixed throws.
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<bool>& fallback, bool& out) {
  switch (rule) {
    case Read::boolean:
      out = json::boolean(object, key, fallback.value_or(false));
      return;
    case Read::trueOnly:
      out = json::trueOnly(object, key);
      return;
    case Read::trueOrOne:
      out = json::trueOrOne(object, key);
      return;
    case Read::fixed:
      out = require(fallback, key);
      return;
    default:
      unsupported(key);
  }
}

void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<std::optional<bool>>& fallback,
              std::optional<bool>& out) {
  // A fixed field skips this shortcut because its member must not decide anything; its default
  // then has to hold a boolean, since the plain overload refuses none.
  if (json::member(object, key).is_null() && rule != Read::fixed) {
    out = fallback.value_or(std::nullopt);
    return;
  }
  bool value = false;
  fromJson(object, key, rule, fallback.value_or(std::nullopt), value);
  out = value;
}

void fromJson(const Json& object, std::string_view key, Read rule,
              const std::optional<std::optional<DateTime>>& fallback, std::optional<DateTime>& out) {
  const std::optional<DateTime> otherwise = fallback.value_or(std::nullopt);
  switch (rule) {
    case Read::lenientDate:
      out = json::lenientDate(object, key, otherwise);
      return;
    // The default is not consulted by this rule, so a required date read with it throws when the
    // reader gives none.
    case Read::dateOrAbsent:
      out = json::dateOrAbsent(object, key);
      return;
    case Read::textFormDate:
      out = json::textFormDate(object, key, otherwise);
      return;
    case Read::fixed:
      out = otherwise;
      return;
    default:
      unsupported(key);
  }
}

void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<DateTime>& fallback,
              DateTime& out) {
  std::optional<DateTime> value;
  fromJson(object, key, rule, std::optional(fallback), value);
  out = require(value, key);
}

void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<QStringList>& fallback,
              QStringList& out) {
  if (fallback && json::member(object, key).is_null()) {
    out = *fallback;
    return;
  }
  switch (rule) {
    case Read::textList:
      out = json::textList(object, key);
      return;
    case Read::stringElements:
      out = json::stringElements(object, key);
      return;
    default:
      unsupported(key);
  }
}

void fromJson(const Json& object, std::string_view key, Read rule,
              const std::optional<std::optional<QStringList>>& fallback, std::optional<QStringList>& out) {
  if (json::member(object, key).is_null()) {
    out = fallback.value_or(std::nullopt);
    return;
  }
  QStringList texts;
  // The member is known to be present by now, so the default has no more part to play.
  fromJson(object, key, rule, std::nullopt, texts);
  out = std::move(texts);
}

// The default is left unnamed because it is never used; a missing member gets whatever integerList
// answers.
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<std::vector<qint64>>&,
              std::vector<qint64>& out) {
  if (rule != Read::integerList) unsupported(key);
  out = json::integerList(object, key);
}

}  // namespace kelvaro::schema
