/*
 * Turns a stored `Value` into text for people to read. `describe` visits the variant it holds, and
 * `Describer` has an overload for each alternative; lists of any kind, bytes and maps all go
 * through `describeList`, which handles brackets and commas. Lists and maps of values call
 * `describe` again for what they contain, so nesting is followed to its end. Texts are written
 * without quotes or escapes, so the result cannot be parsed back into a value.
 */
#include "store/value.h"

#include <QLocale>
#include <cmath>

#include "store/object/dovra_list.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_name.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString describeDouble(double value) {
  // The shortest digits that read back as the same double: 0.1 gives "0.1", while 3.0 gives "3"
  // and needs the ending below. 1e300 gives "1e+300", which its exponent already marks as a
  // double; infinities and NaN stay bare words.
  QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
  // A whole double reads "1.0", so that it is told apart from the integer 1.
  if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e')) text += u".0"_s;
  return text;
}

// Puts the separator before every element but the first, so an empty list reads "[]" and one
// element has no comma. The callable decides how an element reads; maps pass braces instead of
// brackets.
template <class List, class Describe>
QString describeList(const List& list, Describe describeElement, QStringView open = u"[", QStringView close = u"]") {
  QString text = open.toString();
  bool first = true;
  for (const auto& element : list) {
    if (!first) text += u", "_s;
    first = false;
    text += describeElement(element);
  }
  return text += close;
}

struct Describer {
  QString operator()(std::monostate) const { return QStringLiteral("null"); }
  QString operator()(qint64 value) const { return QString::number(value); }
  QString operator()(double value) const { return describeDouble(value); }
  QString operator()(bool value) const { return value ? QStringLiteral("true") : QStringLiteral("false"); }
  QString operator()(const QString& text) const { return text; }
  QString operator()(const QByteArray& bytes) const {
    // `char` may be signed: through `quint8` the byte 0xFF reads 255, not -1.
    return describeList(bytes, [](char byte) { return QString::number(quint8(byte)); });
  }
  QString operator()(const std::vector<qint64>& list) const { return describeList(list, *this); }
  QString operator()(const std::vector<double>& list) const { return describeList(list, *this); }
  QString operator()(const std::vector<bool>& list) const {
    // `std::vector<bool>` may hand out a proxy instead of a bool; the lambda's parameter converts
    // it before an overload is chosen.
    return describeList(list, [this](bool value) { return (*this)(value); });
  }
  QString operator()(const QStringList& list) const { return describeList(list, *this); }
  QString operator()(const ValueList& list) const {
    return describeList(list, [](const Value& element) { return describe(element); });
  }
  QString operator()(const ValueMap& map) const {
    return describeList(
        map, [](const auto& entry) { return describe(entry.first) + u": "_s + describe(entry.second); }, u"{", u"}");
  }
  QString operator()(const std::shared_ptr<DovraList>& list) const {
    if (!list) return QStringLiteral("null");
    // Only the keys are written, not the records they lead to.
    return list->boxName() + describeList(list->keys(), [](const BoxKey& key) { return key.toString(); });
  }
  QString operator()(const LegacyDateTime& time) const { return time.time.toIso8601String(); }
  QString operator()(const BigInt& number) const { return QString::fromLatin1(number.decimal); }
  QString operator()(const DateTime& time) const { return time.toIso8601String(); }
  QString operator()(const Value::Record& record) const {
    if (!record) return QStringLiteral("null");
    const DovraObject& object = *record;
    QString text = typeNameOf(typeid(object));
    // The type name and, where there is one, the key stand for the record. Its fields are left
    // out, so records that refer to each other cannot send this round in circles.
    if (record->key()) text += u"(key: "_s + record->key()->toString() + u')';
    return text;
  }
};

}  // namespace

QString describe(const Value& value) {
  return std::visit(Describer{}, value.variant());
}

}  // namespace kelvaro
