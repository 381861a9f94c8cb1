#pragma once

#include "data/json.h"
#include "store/value.h"

namespace kelvaro {

/// The JSON form of a stored value: maps become objects (keys in their text form), lists arrays, a time its full
/// ISO 8601 text. Throws `JsonTypeError` for what JSON cannot hold: records, bytes, linked lists.
Json jsonOf(const Value& value);

/// The stored form of a JSON value: objects become maps with text keys, arrays lists, numbers integers where they
/// are whole.
Value valueOf(const Json& json);

}  // namespace kelvaro
