#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

/// A JSON value as the server and the restore file write it: members keep their order, integers their 64 bits.
using Json = nlohmann::ordered_json;

/// A JSON member held a value of a kind that its reader does not take.
class JsonTypeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The readers of one member of a JSON object, named after the rule they follow. A missing member and a null one
/// are alike unless a reader says otherwise; none of them throws unless its name says "strict" or its rule has
/// no other answer for a value of the wrong kind.
namespace json {

/// The member, or null when the object lacks it or is no object.
const Json& member(const Json& object, std::string_view key);

/// The text form of any value: a text as it is, a number in decimal, null as "null".
QString textOf(const Json& value);

/// Missing or null gives ""; anything else its text form.
QString textOrEmpty(const Json& object, std::string_view key);
/// Missing or null gives none; anything else its text form.
OptionalText textOrAbsent(const Json& object, std::string_view key);
/// The text form even of a missing member, which gives "null".
QString textForm(const Json& object, std::string_view key);
/// A JSON string, or `fallback` when missing or null; throws `JsonTypeError` for anything else.
OptionalText strictText(const Json& object, std::string_view key, OptionalText fallback = std::nullopt);
/// A JSON integer, or `fallback` when missing or null; throws `JsonTypeError` for a text or a fraction.
std::optional<qint64> strictInteger(const Json& object, std::string_view key,
                                    std::optional<qint64> fallback = std::nullopt);
/// A JSON number truncated toward zero, or `fallback` when missing or null; throws `JsonTypeError` for anything else.
std::optional<qint64> number(const Json& object, std::string_view key, std::optional<qint64> fallback = std::nullopt);
/// A JSON number truncated toward zero; anything else is read as an integer text, and `fallback` when it is none.
qint64 lenientInteger(const Json& object, std::string_view key, qint64 fallback = 0);
/// A JSON boolean, or `fallback` when missing or null; throws `JsonTypeError` for anything else.
bool boolean(const Json& object, std::string_view key, bool fallback);
/// True for JSON true alone.
bool trueOnly(const Json& object, std::string_view key);
/// True for JSON true and for the number 1.
bool trueOrOne(const Json& object, std::string_view key);
/// A non-empty string that reads as ISO 8601; `fallback` for anything else.
std::optional<DateTime> lenientDate(const Json& object, std::string_view key,
                                    std::optional<DateTime> fallback = std::nullopt);
/// None when missing or null, or for a string that is no date; throws `JsonTypeError` for a value that is no string.
std::optional<DateTime> dateOrAbsent(const Json& object, std::string_view key);
/// The member's text form read as ISO 8601; `fallback` when missing or not a date.
std::optional<DateTime> textFormDate(const Json& object, std::string_view key,
                                     std::optional<DateTime> fallback = std::nullopt);
/// An array's elements in their text form (a null element as "null"), or an empty list when missing or null;
/// throws `JsonTypeError` for a value that is no array.
QStringList textList(const Json& object, std::string_view key);
/// An array's string elements, the others dropped, or an empty list when missing or null; throws `JsonTypeError`
/// for a value that is no array.
QStringList stringElements(const Json& object, std::string_view key);
/// An array's numbers truncated toward zero, or an empty list when missing or null; throws `JsonTypeError` for a
/// value that is no array and for an element that is no number.
std::vector<qint64> integerList(const Json& object, std::string_view key);

/// How a time is written: in full ("2026-03-09T14:05:00.000", "Z" when held in UTC) or as its date ("2026-03-09").
Json fullDate(DateTime time);
Json fullDate(const std::optional<DateTime>& time);
Json dateOnly(DateTime time);
Json dateOnly(const std::optional<DateTime>& time);

Json of(const QString& text);
Json of(const OptionalText& text);
Json of(const QStringList& texts);

}  // namespace json
}  // namespace kelvaro
