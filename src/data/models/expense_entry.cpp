/*
 * Creates expense records and converts them to and from maps of loosely typed values. Reading
 * looks each key up, falls back to an older key name for some members, and then either insists on
 * a kind or turns the value into text. Values of a wrong kind raise TypeError and an unreadable
 * date raises FormatError, so no partly filled record is returned. Writing uses the newer key
 * names alone.
 */
#include "data/models/expense_entry.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

#include "data/record_id.h"
#include "store/binary/binary_reader.h"

namespace kelvaro {
namespace {

const Value null;

/// The entry under `key`, or null.
const Value& entry(const ValueMap& map, QStringView key) {
  for (const auto& [name, value] : map) {
    if (const auto* text = name.getIf<QString>(); text && *text == key) return value;
  }
  // The result is a reference, so a miss needs an object that outlives the call.
  return null;
}

/// The first key's entry, or the second's when the first is missing or null.
const Value& entry(const ValueMap& map, QStringView key, QStringView olderKey) {
  const Value& value = entry(map, key);
  // An empty text under the newer key is not null and still wins over the older key.
  return value.isNull() ? entry(map, olderKey) : value;
}

/// What a value reads as where a text is wanted: a text as it is, a number in decimal, null as "null".
QString textOf(const Value& value) {
  if (const auto* text = value.getIf<QString>()) return *text;
  if (const auto* number = value.getIf<qint64>()) return QString::number(*number);
  // The shortest digits that read back as the same number: 12.5 gives "12.5" and 3.0 gives "3".
  if (const auto* number = value.getIf<double>()) return QString::number(*number, 'g', QLocale::FloatingPointShortest);
  if (const auto* flag = value.getIf<bool>()) return *flag ? u"true"_s : u"false"_s;
  if (const auto* time = value.getIf<DateTime>()) return time->toIso8601String();
  if (value.isNull()) return u"null"_s;
  return describe(value);
}

// It never returns, so callers may use their pointer right after the check.
[[noreturn]] void wrongKind(QStringView key, const char* wanted, const Value& value) {
  throw TypeError(QString(u"expense \"%1\" should be %2, not %3"_s)
                      .arg(key, QString::fromLatin1(wanted), describe(value))
                      .toStdString());
}

QString strictText(const ValueMap& map, QStringView key) {
  const Value& value = entry(map, key);
  const auto* text = value.getIf<QString>();
  // A missing key arrives here as null and throws too; an empty text passes.
  if (!text) wrongKind(key, "a text", value);
  return *text;
}

/// A number truncated toward zero, capped to 64 bits.
qint64 number(const ValueMap& map, QStringView key) {
  const Value& value = entry(map, key);
  if (const auto* integer = value.getIf<qint64>()) return *integer;
  const auto* real = value.getIf<double>();
  if (!real) wrongKind(key, "a number", value);
  // clamp would let NaN through, and converting that to an integer is undefined.
  if (std::isnan(*real)) return 0;
  // The upper bound is the largest double below 2^63, since 2^63 itself would not fit; -12.9 gives
  // -12.
  return qint64(std::clamp(std::trunc(*real), -9.2233720368547758e18, 9.2233720368547748e18));
}

}  // namespace

ExpenseEntry ExpenseEntry::create(const QString& shopId, Rupees amount, const QString& category,
                                  const OptionalText& description, DateTime date) {
  return {.id = newUuid(),
          .shopId = shopId,
          .amount = amount,
          .category = category,
          .description = description,
          .date = date,
          .isSynced = false};
}

ExpenseEntry ExpenseEntry::fromMap(const ValueMap& map) {
  ExpenseEntry expense{
      .id = strictText(map, u"id"),
      .shopId = textOf(entry(map, u"shopId", u"shop_id")),
      .amount = number(map, u"amount"),
      .category = strictText(map, u"category"),
  };
  // Without the null check a missing description would become the text "null".
  if (const Value& description = entry(map, u"description", u"desc"); !description.isNull()) {
    expense.description = textOf(description);
  }
  // A time value passes through its ISO 8601 text, so times and texts share one parser; a missing
  // date becomes "null" and fails there.
  const QString date = textOf(entry(map, u"date", u"created_at"));
  const auto parsed = DateTime::parse(date);
  if (!parsed) throw FormatError("expense date \"" + date.toStdString() + "\" is not an ISO 8601 time");
  expense.date = *parsed;
  // A missing flag keeps the member's initial value, while 1 or "true" throws.
  if (const Value& synced = entry(map, u"isSynced"); !synced.isNull()) {
    const auto* flag = synced.getIf<bool>();
    if (!flag) wrongKind(u"isSynced", "a boolean", synced);
    expense.isSynced = *flag;
  }
  return expense;
}

// A missing description is written as null, which fromMap reads as none again.
ValueMap ExpenseEntry::toMap() const {
  return {
      {u"id"_s, id},
      {u"shopId"_s, shopId},
      {u"amount"_s, amount},
      {u"category"_s, category},
      {u"description"_s, description ? Value(*description) : Value()},
      {u"date"_s, date.toIso8601String()},
      {u"isSynced"_s, isSynced},
  };
}

}  // namespace kelvaro
