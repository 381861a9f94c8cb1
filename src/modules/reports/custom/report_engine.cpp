#include "modules/reports/custom/report_engine.h"

#include <QHash>

#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "modules/ledger/ledger_person.h"
#include "modules/reports/custom/report_data_sources.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

/// What an unreadable side of a bound comparison gives: below everything.
constexpr int unreadable = -1048576;

struct Range {
  std::optional<DateTime> from;
  std::optional<DateTime> to;

  bool isSet() const { return from || to; }
  /// Day granularity, both ends included; a row without a date fails once either end is set.
  bool holds(const std::optional<DateTime>& date) const {
    if (!isSet()) return true;
    if (!date) return false;
    const qint64 day = date->dayNumber();
    if (from && day < from->dayNumber()) return false;
    if (to && day > to->dayNumber()) return false;
    return true;
  }
};

template <class T>
ReportValue valueOf(const std::optional<T>& optional) {
  if (!optional) return {};
  return ReportValue(*optional);
}

QString textOf(const ReportValue& value) {
  return std::visit(
      [](const auto& held) -> QString {
        using V = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<V, std::monostate>) return {};
        if constexpr (std::is_same_v<V, QString>) return held;
        if constexpr (std::is_same_v<V, qint64>) return QString::number(held);
        if constexpr (std::is_same_v<V, bool>) return held ? u"true"_s : u"false"_s;
        if constexpr (std::is_same_v<V, DateTime>) return held.toIso8601String();
      },
      value);
}

std::optional<qint64> asInt(const ReportValue& value) {
  if (const auto* number = std::get_if<qint64>(&value)) return *number;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
  return std::nullopt;
}

/// An optional sign and decimal digits, blanks around them ignored.
std::optional<qint64> filterInt(const OptionalText& text) {
  if (!text) return std::nullopt;
  const QString trimmed = text->trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  int start = trimmed.front() == u'-' || trimmed.front() == u'+' ? 1 : 0;
  if (start == trimmed.size()) return std::nullopt;
  for (int i = start; i < trimmed.size(); ++i) {
    if (trimmed[i] < u'0' || trimmed[i] > u'9') return std::nullopt;
  }
  bool ok = false;
  const qint64 number = trimmed.toLongLong(&ok);
  return ok ? std::optional(number) : std::nullopt;
}

std::optional<DateTime> dateOf(const ReportValue& value) {
  if (const auto* time = std::get_if<DateTime>(&value)) return *time;
  if (const auto* text = std::get_if<QString>(&value)) return DateTime::parse(*text);
  return std::nullopt;
}

int compareToBound(const ReportValue& value, ReportFieldType type, const OptionalText& bound) {
  if (!bound || bound->isEmpty()) return unreadable;
  if (type == ReportFieldType::date) {
    const std::optional<DateTime> day = dateOf(value);
    const std::optional<DateTime> limit = DateTime::parse(*bound);
    if (!day || !limit) return unreadable;
    const qint64 a = day->dayNumber();
    const qint64 b = limit->dayNumber();
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  const std::optional<qint64> a = asInt(value);
  const std::optional<qint64> b = filterInt(bound);
  if (!a || !b) return unreadable;
  return *a < *b ? -1 : (*a > *b ? 1 : 0);
}

bool equalsFilter(const ReportValue& value, ReportFieldType type, const OptionalText& wanted) {
  if (std::holds_alternative<std::monostate>(value)) return !wanted || wanted->isEmpty();
  if (type == ReportFieldType::boolean) {
    const bool isTrue = std::get_if<bool>(&value) && std::get<bool>(value);
    if (wanted == u"true"_s) return isTrue;
    if (wanted == u"false"_s) return !isTrue;
    return false;
  }
  if (type == ReportFieldType::money || type == ReportFieldType::number) {
    const std::optional<qint64> a = asInt(value);
    const std::optional<qint64> b = filterInt(wanted);
    return a == b;
  }
  return textOf(value).toLower() == wanted.value_or(QString()).toLower();
}

/// The order of two values; none first, then by moment, number or truth, else by lower-cased text.
int compareValues(const ReportValue& a, const ReportValue& b) {
  const bool aNone = std::holds_alternative<std::monostate>(a);
  const bool bNone = std::holds_alternative<std::monostate>(b);
  if (aNone || bNone) return aNone == bNone ? 0 : (aNone ? -1 : 1);
  const auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (a.index() == b.index()) {
    if (const auto* time = std::get_if<DateTime>(&a)) return order(*time, std::get<DateTime>(b));
    if (const auto* number = std::get_if<qint64>(&a)) return order(*number, std::get<qint64>(b));
    if (const auto* flag = std::get_if<bool>(&a)) return order(*flag, std::get<bool>(b));
    if (const auto* text = std::get_if<QString>(&a)) return order(text->toLower(), std::get<QString>(b).toLower());
  }
  return order(textOf(a).toLower(), textOf(b).toLower());
}

ReportRowValues phoneRow(const PhoneRecord& phone) {
  const bool sold = phone.sellDate.has_value();
  QString status = u"sold"_s;
  if (phone.isInstallment && sold) {
    status = u"qist"_s;
  } else if (!sold) {
    status = u"available"_s;
  }
  ReportValue profit;
  if (sold) profit = phone.sellPrice ? *phone.sellPrice - phone.buyPrice : qint64{0};
  ReportValue outstanding;
  if (phone.isInstallment) outstanding = phone.sellPrice ? *phone.sellPrice - phone.installmentPaid : qint64{0};
  return {phone.brand,
          phone.model,
          phone.imei,
          status,
          phone.condition,
          phone.buyDate,
          phone.buyPrice,
          valueOf(phone.sellDate),
          valueOf(phone.sellPrice),
          profit,
          phone.sellerName,
          valueOf(phone.sellerPhone),
          valueOf(phone.buyerName),
          valueOf(phone.buyerPhone),
          valueOf(phone.paymentMethod),
          valueOf(phone.ram),
          valueOf(phone.storage),
          phone.isReturned,
          valueOf(phone.returnDate),
          valueOf(phone.returnReason),
          outstanding};
}

ReportRowValues installmentRow(const PhoneRecord& phone) {
  return {valueOf(phone.buyerName),
          valueOf(phone.buyerPhone),
          phone.brand + u' ' + phone.model,
          valueOf(phone.sellDate),
          valueOf(phone.sellPrice),
          phone.installmentPaid,
          phone.sellPrice ? *phone.sellPrice - phone.installmentPaid : qint64{0},
          phone.isFullyPaid()};
}

ReportRowValues reversalRow(const SaleReversal& reversal) {
  return {valueOf(reversal.buyerName),  valueOf(reversal.buyerPhone),
          valueOf(reversal.phoneLabel), reversal.reversedAt,
          reversal.salePrice,           reversal.installmentPaid,
          reversal.settlement,          reversal.settlementAmount,
          valueOf(reversal.reason),     valueOf(reversal.processedByName)};
}

/// None when a range is set and the person dealt in no phone inside it.
std::optional<ReportRowValues> personRow(const LedgerPerson& person, const Range& range) {
  const Records<PhoneRecord>& phones = person.records().phones;
  qint64 count = static_cast<qint64>(phones.size());
  Rupees total = person.totalAmount();
  if (range.isSet()) {
    count = 0;
    total = 0;
    for (const Shared<PhoneRecord>& phone : phones) {
      if (person.isSupplier()) {
        if (!range.holds(phone->buyDate)) continue;
        total += phone->buyPrice;
      } else {
        if (!phone->sellDate || !range.holds(phone->sellDate)) continue;
        total += phone->sellPrice.value_or(0);
      }
      ++count;
    }
    if (count == 0) return std::nullopt;
  }
  return ReportRowValues{person.name(),
                         valueOf(person.phone()),
                         valueOf(person.records().cnic),
                         person.isCustomer() ? u"customer"_s : u"supplier"_s,
                         count,
                         total,
                         person.totalPaid(),
                         person.debit(),
                         person.credit(),
                         person.balance()};
}

std::vector<ReportRowValues> sourceRows(const ReportQuery& query, const ReportInput& input) {
  const Range range{query.dateFrom, query.dateTo};
  std::vector<ReportRowValues> rows;
  switch (query.source) {
    case ReportSource::phones:
      rows.reserve(input.phones.size());
      for (const Shared<PhoneRecord>& phone : input.phones) {
        if (range.holds(phone->buyDate)) rows.push_back(phoneRow(*phone));
      }
      break;
    case ReportSource::expenses:
      for (const ExpenseEntry& expense : input.expenses) {
        if (range.holds(expense.date)) {
          rows.push_back({expense.category, valueOf(expense.description), expense.amount, expense.date});
        }
      }
      break;
    case ReportSource::people:
      for (const LedgerPerson* person : input.people) {
        if (auto row = personRow(*person, range)) rows.push_back(std::move(*row));
      }
      break;
    case ReportSource::installments:
      for (const Shared<PhoneRecord>& phone : input.phones) {
        if (phone->isInstallment && phone->sellDate && range.holds(phone->sellDate)) {
          rows.push_back(installmentRow(*phone));
        }
      }
      break;
    case ReportSource::reversals:
      for (const Shared<SaleReversal>& reversal : input.reversals) {
        if (!reversal->isDeleted && range.holds(reversal->reversedAt)) rows.push_back(reversalRow(*reversal));
      }
      break;
    default: {
      const OptionalText key = ReportDataSources::dateKey(query.source);
      const int at = key ? ReportFieldCatalog::indexOf(query.source, *key) : -1;
      const std::vector<ReportRowValues> made =
          input.sourceRecords ? ReportDataSources::rows(*input.sourceRecords) : std::vector<ReportRowValues>();
      for (const ReportRowValues& row : input.sourceRecords ? made : input.genericRows) {
        if (at >= 0 && range.isSet()) {
          const auto* date = std::get_if<DateTime>(&row[static_cast<size_t>(at)]);
          if (!range.holds(date ? std::optional(*date) : std::nullopt)) continue;
        }
        rows.push_back(row);
      }
      break;
    }
  }
  return rows;
}

}  // namespace

std::optional<qint64> ReportResult::totalOf(const QString& key) const {
  for (const auto& [column, total] : totals) {
    if (column == key) return total;
  }
  return std::nullopt;
}

QString ReportResult::cellText(int row, int column, ReportAmounts amounts) const {
  return ReportEngine::format(rows.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)),
                              fields.at(static_cast<size_t>(column))->type, amounts);
}

QString ReportEngine::format(const ReportValue& value, ReportFieldType type, ReportAmounts amounts) {
  if (std::holds_alternative<std::monostate>(value)) return u"-"_s;
  switch (type) {
    case ReportFieldType::text:
    case ReportFieldType::number: {
      QString text = textOf(value);
      return text.trimmed().isEmpty() ? u"-"_s : text;
    }
    case ReportFieldType::money: {
      const qint64 amount = asInt(value).value_or(0);
      return amounts == ReportAmounts::full ? PkrFormatter::formatFull(amount) : PkrFormatter::format(amount);
    }
    case ReportFieldType::date: {
      const std::optional<DateTime> date = dateOf(value);
      return date ? DateFormatter::toDisplay(*date) : u"-"_s;
    }
    case ReportFieldType::option:
      return optionLabel(textOf(value));
    case ReportFieldType::boolean:
      return std::get_if<bool>(&value) && std::get<bool>(value) ? "yes"_tr : "no"_tr;
  }
  return {};
}

QString ReportEngine::optionLabel(const QString& value) {
  // Keyed by value alone, for every option field; the plain wordings read the same in every language.
  static const QHash<QString, QString> plain{
      {u"purchase"_s, u"Purchase"_s},
      {u"return_in"_s, u"Customer return"_s},
      {u"return_out"_s, u"Sent back to supplier"_s},
      {u"adjust"_s, u"Count adjusted"_s},
      {u"opening"_s, u"Opening stock"_s},
      {u"ok"_s, u"In stock"_s},
      {u"low"_s, u"Running low"_s},
      {u"out"_s, u"Out of stock"_s},
      {u"receive"_s, u"Received"_s},
      {u"payment"_s, u"Paid out"_s},
      {u"other"_s, u"Other"_s},
      {u"income"_s, u"Income"_s},
      {u"received"_s, u"Received"_s},
      {u"in_progress"_s, u"In progress"_s},
      {u"completed"_s, u"Completed"_s},
      {u"delivered"_s, u"Delivered"_s},
      {u"cancelled"_s, u"Cancelled"_s},
      {u"refund"_s, u"Refund"_s},
      {u"credit"_s, u"Credit"_s},
      {u"active"_s, u"Active"_s},
      {u"expiring"_s, u"Ending soon"_s},
      {u"expired"_s, u"Expired"_s},
  };
  if (value == u"available"_s) return "available"_tr;
  if (value == u"sold"_s) return "sold"_tr;
  if (value == u"qist"_s) return "qist"_tr;
  if (value == u"customer"_s) return "customerStatementCaps"_tr;
  if (value == u"supplier"_s) return "supplierStatementCaps"_tr;
  if (value == u"good"_s || value == u"average"_s || value == u"poor"_s) return conditionLabel(value);
  if (value == u"cash"_s || value == u"bank"_s || value == u"easypaisa"_s || value == u"jazzcash"_s ||
      value == u"upaisa"_s) {
    return paymentMethodLabel(value);
  }
  const auto found = plain.constFind(value);
  return found != plain.constEnd() ? *found : expenseCategoryLabel(value);
}

bool ReportEngine::matches(const ReportValue& value, ReportFieldType type, const ReportFilter& filter) {
  const bool none = std::holds_alternative<std::monostate>(value);
  switch (filter.op) {
    case ReportFilterOp::equals:
      return equalsFilter(value, type, filter.value);
    case ReportFilterOp::notEquals:
      return !equalsFilter(value, type, filter.value);
    case ReportFilterOp::contains:
      return !none && textOf(value).toLower().contains(filter.value.value_or(QString()).toLower());
    case ReportFilterOp::greaterOrEqual:
      return !none && compareToBound(value, type, filter.value) >= 0;
    case ReportFilterOp::lessOrEqual:
      return !none && compareToBound(value, type, filter.value) <= 0;
    case ReportFilterOp::between:
      return !none && compareToBound(value, type, filter.value) >= 0 && compareToBound(value, type, filter.value2) <= 0;
    case ReportFilterOp::isEmpty:
      return none || textOf(value).trimmed().isEmpty();
    case ReportFilterOp::isNotEmpty:
      return !none && !textOf(value).trimmed().isEmpty();
  }
  return false;
}

ReportResult ReportEngine::run(const ReportQuery& query, const ReportInput& input, bool seeCost) {
  ReportResult result;
  result.query = query;
  const ReportSource source = query.source;
  const QStringList columns =
      query.columns.isEmpty() ? ReportFieldCatalog::defaultColumns(source, seeCost) : query.columns;
  std::vector<int> at;
  for (const QString& key : columns) {
    if (const ReportField* field = ReportFieldCatalog::field(source, key, seeCost)) {
      result.fields.push_back(field);
      at.push_back(ReportFieldCatalog::indexOf(source, key));
    }
  }

  struct Test {
    int at;
    ReportFieldType type;
    const ReportFilter* filter;
  };
  std::vector<Test> tests;
  for (const ReportFilter& filter : query.filters) {
    // A filter on a field the source lacks keeps every row.
    if (const ReportField* field = ReportFieldCatalog::field(source, filter.field, seeCost)) {
      tests.push_back({ReportFieldCatalog::indexOf(source, filter.field), field->type, &filter});
    }
  }

  std::vector<ReportRowValues> rows = sourceRows(query, input);
  std::erase_if(rows, [&](const ReportRowValues& row) {
    for (const Test& test : tests) {
      if (!matches(row[static_cast<size_t>(test.at)], test.type, *test.filter)) return true;
    }
    return false;
  });

  const ReportField* sortField = query.sortBy ? ReportFieldCatalog::field(source, *query.sortBy, seeCost) : nullptr;
  if (sortField) {
    const auto sortAt = static_cast<size_t>(ReportFieldCatalog::indexOf(source, sortField->key));
    // Texts are lower-cased once, not at every comparison.
    std::vector<std::pair<ReportValue, size_t>> keys;
    keys.reserve(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
      ReportValue key = rows[i][sortAt];
      if (auto* text = std::get_if<QString>(&key)) *text = text->toLower();
      keys.emplace_back(std::move(key), i);
    }
    const bool descending = query.sortDescending;
    stableSort(keys, [descending](const auto& a, const auto& b) {
      const int order = compareValues(a.first, b.first);
      return descending ? order > 0 : order < 0;
    });
    std::vector<ReportRowValues> sorted;
    sorted.reserve(rows.size());
    for (const auto& key : keys) sorted.push_back(std::move(rows[key.second]));
    rows = std::move(sorted);
  }

  std::vector<std::optional<qint64>> sums(result.fields.size());
  result.rows.reserve(rows.size());
  for (const ReportRowValues& row : rows) {
    ReportRowValues kept;
    kept.reserve(at.size());
    for (size_t column = 0; column < at.size(); ++column) {
      const ReportValue& value = row[static_cast<size_t>(at[column])];
      const ReportFieldType type = result.fields[column]->type;
      if (type == ReportFieldType::money || type == ReportFieldType::number) {
        if (const std::optional<qint64> number = asInt(value)) sums[column] = sums[column].value_or(0) + *number;
      }
      kept.push_back(value);
    }
    result.rows.push_back(std::move(kept));
  }
  for (size_t column = 0; column < sums.size(); ++column) {
    if (sums[column]) result.totals.emplace_back(result.fields[column]->key, *sums[column]);
  }
  return result;
}

}  // namespace kelvaro
