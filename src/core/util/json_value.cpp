/*
 * Converts between the store's `Value` variant and `Json`, with one recursive function for each
 * direction. `jsonOf` visits the variant and picks a branch by the held type at compile time;
 * `valueOf` switches on the kind of the JSON node. The two are not exact inverses: a time comes
 * back from `valueOf` as text, and a typed list such as `std::vector<qint64>` as a `ValueList`.
 * Neither keeps state between calls.
 */
#include "core/util/json_value.h"

#include <type_traits>

namespace kelvaro {

Json jsonOf(const Value& value) {
  return std::visit(
      [&]<class T>(const T& held) -> Json {
        if constexpr (std::is_same_v<T, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, double> || std::is_same_v<T, bool>) {
          return held;
        } else if constexpr (std::is_same_v<T, QString>) {
          return held.toStdString();
        } else if constexpr (std::is_same_v<T, std::vector<qint64>> || std::is_same_v<T, std::vector<double>> ||
                             std::is_same_v<T, std::vector<bool>>) {
          Json list = Json::array();
          for (const auto element : held) list.push_back(element);
          return list;
        } else if constexpr (std::is_same_v<T, QStringList>) {
          Json list = Json::array();
          for (const QString& element : held) list.push_back(element.toStdString());
          return list;
        } else if constexpr (std::is_same_v<T, ValueList>) {
          Json list = Json::array();
          for (const Value& element : held) list.push_back(jsonOf(element));
          return list;
        } else if constexpr (std::is_same_v<T, ValueMap>) {
          Json object = Json::object();
          for (const auto& [key, entry] : held) {
            const auto* text = key.template getIf<QString>();
            // Two keys with the same text share one member, and the entry visited later replaces
            // the earlier one.
            object[(text ? *text : describe(key)).toStdString()] = jsonOf(entry);
          }
          return object;
        } else if constexpr (std::is_same_v<T, DateTime>) {
          return held.toIso8601String().toStdString();
        } else if constexpr (std::is_same_v<T, LegacyDateTime>) {
          return held.time.toIso8601String().toStdString();
        } else if constexpr (std::is_same_v<T, BigInt>) {
          // Parsed rather than passed on as a string, so that the digits become a JSON number.
          return Json::parse(held.decimal.toStdString());
        } else {
          // Thrown from any depth, so one such value inside a list or map ends the whole
          // conversion with no partial result.
          throw JsonTypeError("a " + describe(value).toStdString() + " has no JSON form");
        }
      },
      value.variant());
}

Value valueOf(const Json& json) {
  switch (json.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
      return {};
    case Json::value_t::boolean:
      return json.get<bool>();
    case Json::value_t::number_integer:
      return json.get<qint64>();
    case Json::value_t::number_unsigned:
      // Beyond 63 bits only a fraction can hold it.
      if (json.get<quint64>() > quint64(std::numeric_limits<qint64>::max())) return json.get<double>();
      // The JSON parser gives non-negative whole numbers this kind, so 5 arrives here and -5 in
      // the signed case above.
      return qint64(json.get<quint64>());
    case Json::value_t::number_float:
      // The kind of the node decides, not its value: 2.0 stays a double.
      return json.get<double>();
    case Json::value_t::string:
      return QString::fromStdString(json.get_ref<const std::string&>());
    case Json::value_t::array: {
      ValueList list;
      list.reserve(json.size());
      for (const Json& element : json) list.push_back(valueOf(element));
      return list;
    }
    case Json::value_t::object: {
      ValueMap map;
      map.reserve(json.size());
      for (const auto& [key, element] : json.items()) map.emplace_back(QString::fromStdString(key), valueOf(element));
      return map;
    }
    case Json::value_t::binary:
      break;
  }
  return {};
}

}  // namespace kelvaro
