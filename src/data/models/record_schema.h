#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "data/json.h"
#include "platform/clock.h"
#include "store/adapters/date_time_adapters.h"
#include "store/binary/binary_reader.h"
#include "store/binary/binary_writer.h"
#include "store/dovra_error.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

// One table of fields per record type drives its stored form and its JSON form:
//
//   const auto fields = schema::table<PayPlanItem>(
//       schema::field(0, &PayPlanItem::clientId).json("client_id", Read::textForm),
//       schema::field(9, &PayPlanItem::seq).json("seq", Read::number).orJson(0), ...);
//
// Stored, a record is its field count, then each field's number and typed value, in table order. A reader takes
// the later of two values under one number, ignores numbers it does not know, gives a field that may be absent no
// value when its number is missing or null, uses the stored default where the table gives one, and refuses
// anything else that is missing or of another kind.
//
// In JSON, a field may live in a nested object (`in`), be read from a second member when the first is missing
// (`orKey`) and be written after another member rather than in table order (`jsonAfter`).

namespace kelvaro::schema {

/// The rule that reads a field's JSON member; see the readers of the same names in `json`.
enum class Read {
  none,
  textOrEmpty,
  textOrAbsent,
  textForm,
  strictText,
  strictInteger,
  number,
  lenientInteger,
  boolean,
  trueOnly,
  trueOrOne,
  lenientDate,
  dateOrAbsent,
  textFormDate,
  textList,
  stringElements,
  integerList,
  /// The member is not read: the field takes the JSON default (a record from the server counts as synced).
  fixed,
};

/// How a field is written to JSON.
enum class Write { none, value, dateOnly };

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class R, class T>
struct Field {
  using Record = R;
  using Type = T;

  quint8 number;
  T R::* member;
  /// What a missing number or a null value reads as; none means the field is required. Fields that may be absent
  /// read as none instead.
  std::optional<T> storedDefault;
  std::string_view jsonKey;
  Read read = Read::none;
  Write write = Write::none;
  std::optional<T> jsonDefault;
  bool jsonDefaultIsNow = false;
  /// What both forms give for a missing value when it depends on the fields before this one.
  T (*derivedDefault)(const R&) = nullptr;
  /// The member's place: the object nested under `jsonGroup`, or the record's own object when empty.
  std::string_view jsonGroup;
  /// The member tried next when the first is missing or null, and its place.
  std::string_view elseKey;
  std::string_view elseGroup;
  /// Written right after the member of this key instead of in table order.
  std::string_view afterKey;

  /// Stored records that lack the field read as `value`.
  Field orStored(T value) && {
    storedDefault = std::move(value);
    return std::move(*this);
  }
  /// Read from and written to the JSON member `key`.
  Field json(std::string_view key, Read rule, Write form = Write::value) && {
    jsonKey = key;
    read = rule;
    write = form;
    return std::move(*this);
  }
  /// Read from the JSON member `key` but never written.
  Field jsonReadOnly(std::string_view key, Read rule) && { return std::move(*this).json(key, rule, Write::none); }
  /// Written to the JSON member `key` but not read back.
  Field jsonWriteOnly(std::string_view key, Write form = Write::value) && {
    return std::move(*this).json(key, Read::none, form);
  }
  /// What the JSON rule gives for a missing or unusable member.
  Field orJson(T value) && {
    jsonDefault = std::move(value);
    return std::move(*this);
  }
  /// The moment the record is read from JSON, the same for every field of one record.
  Field orNow() && {
    jsonDefaultIsNow = true;
    return std::move(*this);
  }
  /// The same default for both forms.
  Field orDefault(T value) && { return std::move(*this).orStored(value).orJson(value); }
  /// Both forms give a missing value `derive(record)`, computed from the fields before this one in the table.
  Field orDerived(T (*derive)(const R&)) && {
    derivedDefault = derive;
    return std::move(*this);
  }
  /// The JSON member lives in the object nested under `group`, and is written there.
  Field in(std::string_view group) && {
    jsonGroup = group;
    return std::move(*this);
  }
  /// When the member is missing or null, the member `key` is read instead: of the object nested under `group`,
  /// or of the record's own object when `group` is empty.
  Field orKey(std::string_view key, std::string_view group = {}) && {
    elseKey = key;
    elseGroup = group;
    return std::move(*this);
  }
  /// In JSON, written right after the member `key`, which must be written too.
  Field jsonAfter(std::string_view key) && {
    afterKey = key;
    return std::move(*this);
  }

  /// The object and key to read the member from.
  std::pair<const Json&, std::string_view> place(const Json& object) const {
    const Json& first = jsonGroup.empty() ? object : json::member(object, jsonGroup);
    if (elseKey.empty() || !json::member(first, jsonKey).is_null()) return {first, jsonKey};
    return {elseGroup.empty() ? object : json::member(object, elseGroup), elseKey};
  }
};

template <class R, class T>
Field<R, T> field(int number, T R::* member) {
  return {.number = quint8(number), .member = member};
}

// Stored values of the field kinds.

Value toValue(const QString& text);
Value toValue(qint64 number);
Value toValue(bool flag);
Value toValue(DateTime time);
Value toValue(const QStringList& texts);
Value toValue(const std::vector<qint64>& numbers);
template <class T>
Value toValue(const std::optional<T>& value) {
  return value ? toValue(*value) : Value();
}

/// Writes the stored value of a field, as `BinaryWriter::write(toValue(value))` would.
inline void writeStored(BinaryWriter& writer, const QString& text) {
  writer.writeTyped(text);
}
inline void writeStored(BinaryWriter& writer, qint64 number) {
  writer.writeTyped(number);
}
inline void writeStored(BinaryWriter& writer, bool flag) {
  writer.writeTyped(flag);
}
inline void writeStored(BinaryWriter& writer, DateTime time) {
  writer.writeByte(DateTimeWithZoneAdapter::storedTypeId);
  DateTimeWithZoneAdapter::writeBody(writer, time);
}
inline void writeStored(BinaryWriter& writer, const QStringList& texts) {
  writer.writeTyped(texts);
}
inline void writeStored(BinaryWriter& writer, const std::vector<qint64>& numbers) {
  writer.writeTyped(numbers);
}
template <class T>
void writeStored(BinaryWriter& writer, const std::optional<T>& value) {
  if (value) {
    writeStored(writer, *value);
  } else {
    writer.writeNull();
  }
}

/// Reads the stored value of a field straight into it when it has the plain form that `writeStored` gives; false,
/// with nothing read, when it has another.
template <class T>
bool readStored(BinaryReader& reader, T& out) {
  return reader.readTyped(out);
}
inline bool readStored(BinaryReader& reader, DateTime& out) {
  if (reader.peekByte() != DateTimeWithZoneAdapter::storedTypeId) return false;  // such as the older form
  reader.readByte();
  out = DateTimeWithZoneAdapter::readBody(reader);
  return true;
}
template <class T>
bool readStored(BinaryReader& reader, std::optional<T>& out) {
  T held;
  if (!readStored(reader, held)) return false;
  out = std::move(held);
  return true;
}

/// Asks the processor to fetch the characters of a text field, which are written soon after.
inline void prefetchStored(const QString& text) {
  __builtin_prefetch(text.constData());
}
inline void prefetchStored(const OptionalText& text) {
  if (text) prefetchStored(*text);
}
template <class T>
void prefetchStored(const T&) {}

/// Throws `TypeError` when the value is of another kind.
void fromValue(const Value& value, QString& out);
void fromValue(const Value& value, qint64& out);
void fromValue(const Value& value, bool& out);
void fromValue(const Value& value, DateTime& out);
void fromValue(const Value& value, QStringList& out);
void fromValue(const Value& value, std::vector<qint64>& out);

// JSON forms of the field kinds.

struct JsonContext {
  DateTime now;
};

Json toJson(const QString& value, Write form);
Json toJson(const OptionalText& value, Write form);
Json toJson(qint64 value, Write form);
Json toJson(const std::optional<qint64>& value, Write form);
Json toJson(bool value, Write form);
Json toJson(const std::optional<bool>& value, Write form);
Json toJson(DateTime value, Write form);
Json toJson(const std::optional<DateTime>& value, Write form);
Json toJson(const QStringList& value, Write form);
Json toJson(const std::optional<QStringList>& value, Write form);
Json toJson(const std::vector<qint64>& value, Write form);

/// Reads the member by `rule` into `out`; `fallback` is the rule's default. Throws `JsonTypeError` where the rule
/// refuses the member, and for a required field that the rule leaves without a value.
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<QString>& fallback,
              QString& out);
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<OptionalText>& fallback,
              OptionalText& out);
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<qint64>& fallback, qint64& out);
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<std::optional<qint64>>& fallback,
              std::optional<qint64>& out);
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<bool>& fallback, bool& out);
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<std::optional<bool>>& fallback,
              std::optional<bool>& out);
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<DateTime>& fallback,
              DateTime& out);
void fromJson(const Json& object, std::string_view key, Read rule,
              const std::optional<std::optional<DateTime>>& fallback, std::optional<DateTime>& out);
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<QStringList>& fallback,
              QStringList& out);
void fromJson(const Json& object, std::string_view key, Read rule,
              const std::optional<std::optional<QStringList>>& fallback, std::optional<QStringList>& out);
void fromJson(const Json& object, std::string_view key, Read rule, const std::optional<std::vector<qint64>>& fallback,
              std::vector<qint64>& out);

/// The fields that a stored record held, by number.
using StoredFields = std::array<const Value*, 256>;

template <class R, class... Fields>
class Table {
public:
  explicit Table(Fields... fields) : fields_(std::move(fields)...) {
    reordered_ = std::apply([](const auto&... field) { return (!field.afterKey.empty() || ...); }, fields_);
  }

  static constexpr int count = sizeof...(Fields);

  void write(BinaryWriter& writer, const R& record) const {
    // The characters of a record's texts lie apart from it and from each other, and are seldom in the cache when a
    // record is written: fetching all of them at once costs about as long as waiting for the first.
    std::apply([&](const auto&... field) { (prefetchStored(record.*field.member), ...); }, fields_);
    writer.writeByte(count);
    std::apply([&](const auto&... field) { (writeField(writer, record, field), ...); }, fields_);
  }

  R read(BinaryReader& reader) const {
    R record;
    readInto(reader, record);
    return record;
  }

  /// Reads the stored fields into `record`, which was just made.
  void readInto(BinaryReader& reader, R& record) const {
    const qsizetype start = reader.position();
    if (reader.readByte() == count) {
      // What this version writes, the table's fields in its order, reads straight into the members. Anything else
      // is read again into a table of the fields by number.
      bool inOrder = true;
      std::apply([&](const auto&... field) { ((inOrder = inOrder && readInOrder(reader, record, field)), ...); },
                 fields_);
      if (inOrder) return;
      record = R();
    }
    reader.rewind(start);
    const int stored = reader.readByte();
    std::vector<Value> values;
    values.reserve(stored);
    StoredFields byNumber{};
    for (int i = 0; i < stored; ++i) {
      const quint8 number = reader.readByte();
      byNumber[number] = &values.emplace_back(reader.read());
    }
    std::apply([&](const auto&... field) { (readField(byNumber[field.number], record, field), ...); }, fields_);
  }

  /// Members that the table does not name are ignored.
  R fromJson(const Json& object) const {
    const DateTime now = Clock::now();
    R record;
    std::apply([&](const auto&... field) { (readJsonField(object, now, record, field), ...); }, fields_);
    return record;
  }

  /// Members in table order, except those that the table places after another member.
  Json toJson(const R& record) const {
    Json object = Json::object();
    writeJsonAfter(object, record, {});
    return object;
  }

private:
  template <class T>
  static void writeField(BinaryWriter& writer, const R& record, const Field<R, T>& field) {
    writer.writeByte(field.number);
    writeStored(writer, record.*field.member);
  }

  /// Writes the members that follow `key`, each followed by its own followers.
  void writeJsonAfter(Json& object, const R& record, std::string_view key) const {
    std::apply(
        [&](const auto&... field) {
          ((field.write == Write::none || field.afterKey != key ? void() : writeJsonField(object, record, field)), ...);
        },
        fields_);
  }

  template <class T>
  void writeJsonField(Json& object, const R& record, const Field<R, T>& field) const {
    Json& target = field.jsonGroup.empty() ? object : object[std::string(field.jsonGroup)];
    target[std::string(field.jsonKey)] = schema::toJson(record.*field.member, field.write);
    if (reordered_) writeJsonAfter(object, record, field.jsonKey);
  }

  /// Reads the next pair when it holds the field; false, with nothing read, when it holds another number.
  template <class T>
  static bool readInOrder(BinaryReader& reader, R& record, const Field<R, T>& field) {
    if (reader.peekByte() != field.number) return false;
    reader.readByte();
    if (reader.readNull()) {
      readField(nullptr, record, field);
    } else if (!readStored(reader, record.*field.member)) {
      const Value value = reader.read();
      readField(&value, record, field);
    }
    return true;
  }

  /// The field from its stored value, null when its number is missing.
  template <class T>
  static void readField(const Value* value, R& record, const Field<R, T>& field) {
    if constexpr (IsOptional<T>::value) {
      if (!value || value->isNull()) {
        record.*field.member = std::nullopt;
      } else {
        typename T::value_type held;
        fromValue(*value, held);
        record.*field.member = std::move(held);
      }
    } else if (!value || value->isNull()) {
      if (field.derivedDefault) {
        record.*field.member = field.derivedDefault(record);
      } else if (field.storedDefault) {
        record.*field.member = *field.storedDefault;
      } else {
        throw TypeError("field " + std::to_string(field.number) + " is missing");
      }
    } else {
      fromValue(*value, record.*field.member);
    }
  }

  template <class T>
  static void readJsonField(const Json& object, DateTime now, R& record, const Field<R, T>& field) {
    if (field.read == Read::none) return;
    std::optional<T> fallback = field.jsonDefault;
    if (field.derivedDefault) fallback = field.derivedDefault(record);
    if (field.jsonDefaultIsNow) {
      if constexpr (std::is_same_v<T, DateTime>) fallback = now;
      if constexpr (std::is_same_v<T, std::optional<DateTime>>) fallback = std::optional(now);
    }
    const auto [holder, key] = field.place(object);
    schema::fromJson(holder, key, field.read, fallback, record.*field.member);
  }

  std::tuple<Fields...> fields_;
  /// Some member is placed after another.
  bool reordered_ = false;
};

template <class R, class... Fields>
Table<R, Fields...> table(Fields... fields) {
  return Table<R, Fields...>(std::move(fields)...);
}

/// The adapter of a record type, driven by its table: `typeId` and `typeName` are constants of the record.
template <class R, class TableType>
class RecordAdapter final : public TypeAdapter {
public:
  explicit RecordAdapter(const TableType& table) : table_(table) {}

  int typeId() const override { return R::typeId; }

  Value read(BinaryReader& reader) const override {
    // Default-initialised, not zeroed first: every member of a record has a constructor or an initialiser, and
    // zeroing a large record before constructing it costs a pass over its memory for each one read.
    auto record = std::make_shared_for_overwrite<R>();
    table_.readInto(reader, *record);
    return Value(Value::Record(std::move(record)));
  }

  void write(BinaryWriter& writer, const Value& value) const override {
    table_.write(writer, static_cast<const R&>(*value.record()));
  }

  bool matchesRuntimeType(const Value& value) const override {
    const DovraObject* record = value.record();
    return record && typeid(*record) == typeid(R);
  }

  bool matchesType(const Value& value) const override { return dynamic_cast<const R*>(value.record()) != nullptr; }

  QString typeName() const override { return QString::fromLatin1(R::typeName); }

private:
  const TableType& table_;
};

/// The one adapter of R; `table` must live for the whole run.
template <class R, class TableType>
std::shared_ptr<const TypeAdapter> adapterOf(const TableType& table) {
  static const auto adapter = std::make_shared<const RecordAdapter<R, TableType>>(table);
  return adapter;
}

}  // namespace kelvaro::schema
