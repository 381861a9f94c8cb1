/*
 * Runs a report query: it picks the columns, keeps the rows that pass the day range and the
 * filters, sorts them, sums the number columns and words the cells. `ReportEngine::run` first
 * resolves the field keys into a `Plan` of catalogue indexes, so that no key is looked up per row.
 * Phones and installments are then read field by field straight from the phone records, while the
 * other sources are made into whole rows by `wholeRows`; both ways end in `select`. Long sources
 * are read on several threads at once, so what `select` is handed to call must only read shared
 * data.
 */
#include "modules/reports/custom/report_engine.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <iterator>
#include <ranges>

#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "modules/ledger/ledger_person.h"
#include "modules/reports/custom/report_data_sources.h"
#include "platform/parallel.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

/// What an unreadable side of a bound comparison gives: below everything.
constexpr int unreadable = -1048576;

// The query's day range; either end may be open, and with both open it lets everything through,
// rows without a date included.
struct Range {
  std::optional<DateTime> from;
  std::optional<DateTime> to;

  bool isSet() const { return from || to; }
  /// Day granularity, both ends included; a row without a date fails once either end is set.
  bool holds(const std::optional<DateTime>& date) const {
    if (!isSet()) return true;
    if (!date) return false;
    // Whole days are compared, so the time of day plays no part: with both ends on the same day, a
    // record from late that evening is still inside.
    const qint64 day = date->dayNumber();
    if (from && day < from->dayNumber()) return false;
    if (to && day > to->dayNumber()) return false;
    return true;
  }
};

// Keeps an unset optional as the none value, so that it shows as a dash and stays out of the sums,
// where a 0 would count as a number.
template <class T>
ReportValue valueOf(const std::optional<T>& optional) {
  if (!optional) return {};
  return ReportValue(*optional);
}

// The text that filters and mixed comparisons work on, not what the user sees; `format` makes
// that. None gives empty text and a moment its ISO form. A kind of value added to the variant
// needs a line of its own here.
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

// Truth values count as 1 and 0. Texts and moments give none, even a text made of digits.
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
  // A sign with no digits after it is no number.
  if (start == trimmed.size()) return std::nullopt;
  for (int i = start; i < trimmed.size(); ++i) {
    // Only the plain digits 0 to 9 pass, so "1,500" and "12.5" are not read as numbers, while "
    // +15 " gives 15.
    if (trimmed[i] < u'0' || trimmed[i] > u'9') return std::nullopt;
  }
  bool ok = false;
  // Digits alone do not make it fit: a number too large for 64 bits fails here and gives none
  // instead of a wrong value.
  const qint64 number = trimmed.toLongLong(&ok);
  return ok ? std::optional(number) : std::nullopt;
}

// Takes a moment as it is and tries to parse a text; numbers, truth values and none have no date.
std::optional<DateTime> dateOf(const ReportValue& value) {
  if (const auto* time = std::get_if<DateTime>(&value)) return *time;
  if (const auto* text = std::get_if<QString>(&value)) return DateTime::parse(*text);
  return std::nullopt;
}

// Gives -1, 0 or 1 as the value lies below, at or above the bound: 7 against "10" gives -1. Dates
// are compared by day, all other types as whole numbers.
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
  // A missing value equals a filter left blank and nothing else. This comes before the tests by
  // type, so it holds for each of them.
  if (std::holds_alternative<std::monostate>(value)) return !wanted || wanted->isEmpty();
  if (type == ReportFieldType::boolean) {
    const bool isTrue = std::get_if<bool>(&value) && std::get<bool>(value);
    // Only the exact words "true" and "false" are understood; any other text equals neither truth
    // value.
    if (wanted == u"true"_s) return isTrue;
    if (wanted == u"false"_s) return !isTrue;
    return false;
  }
  if (type == ReportFieldType::money || type == ReportFieldType::number) {
    // Compared as numbers and not as texts, so a filter of "0100" finds 100. A filter that is no
    // number does not equal any number.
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
  // Two missing values are equal, and a missing one comes before any other.
  if (aNone || bNone) return aNone == bNone ? 0 : (aNone ? -1 : 1);
  const auto order = [](const auto& x, const auto& y) { return x < y ? -1 : (y < x ? 1 : 0); };
  if (a.index() == b.index()) {
    if (const auto* time = std::get_if<DateTime>(&a)) return order(*time, std::get<DateTime>(b));
    if (const auto* number = std::get_if<qint64>(&a)) return order(*number, std::get<qint64>(b));
    if (const auto* flag = std::get_if<bool>(&a)) return order(*flag, std::get<bool>(b));
    if (const auto* text = std::get_if<QString>(&a)) return order(text->toLower(), std::get<QString>(b).toLower());
  }
  // Reached when the two values are of different kinds: they have no order in common but that of
  // their texts.
  return order(textOf(a).toLower(), textOf(b).toLower());
}

/// A field of a record-based source: its value for one record.
template <class Record>
using FieldOf = ReportValue (*)(const Record&);

// The sale date decides: a phone without one is available even if it is marked as an installment.
// The words returned are keys that `optionLabel` turns into wording.
QString phoneStatus(const PhoneRecord& phone) {
  if (!phone.sellDate) return u"available"_s;
  return phone.isInstallment ? u"qist"_s : u"sold"_s;
}

// What is left to pay: a price of 45000 with 15000 paid leaves 30000. It is 0 without a price, and
// it is not held at 0, so a sum paid above the price gives a negative amount.
qint64 outstandingOf(const PhoneRecord& phone) {
  return phone.sellPrice ? *phone.sellPrice - phone.installmentPaid : 0;
}

/// The phones source's fields, in catalogue order. A run asks only for the fields it shows, filters or sorts by,
/// so that a row of six columns reads six values of each phone.
constexpr std::array<FieldOf<PhoneRecord>, 21> phoneFields{
    [](const PhoneRecord& phone) -> ReportValue { return phone.brand; },
    [](const PhoneRecord& phone) -> ReportValue { return phone.model; },
    [](const PhoneRecord& phone) -> ReportValue { return phone.imei; },
    [](const PhoneRecord& phone) -> ReportValue { return phoneStatus(phone); },
    [](const PhoneRecord& phone) -> ReportValue { return phone.condition; },
    [](const PhoneRecord& phone) -> ReportValue { return phone.buyDate; },
    [](const PhoneRecord& phone) -> ReportValue { return phone.buyPrice; },
    [](const PhoneRecord& phone) { return valueOf(phone.sellDate); },
    [](const PhoneRecord& phone) { return valueOf(phone.sellPrice); },
    [](const PhoneRecord& phone) -> ReportValue {
      // An unsold phone has no profit at all, so its cell is a dash and adds nothing to the total.
      // A phone sold without a recorded price shows 0. Bought at 26000 and sold at 30000 it shows
      // 4000.
      if (!phone.sellDate) return {};
      return phone.sellPrice ? *phone.sellPrice - phone.buyPrice : qint64{0};
    },
    [](const PhoneRecord& phone) -> ReportValue { return phone.sellerName; },
    [](const PhoneRecord& phone) { return valueOf(phone.sellerPhone); },
    [](const PhoneRecord& phone) { return valueOf(phone.buyerName); },
    [](const PhoneRecord& phone) { return valueOf(phone.buyerPhone); },
    [](const PhoneRecord& phone) { return valueOf(phone.paymentMethod); },
    [](const PhoneRecord& phone) { return valueOf(phone.ram); },
    [](const PhoneRecord& phone) { return valueOf(phone.storage); },
    [](const PhoneRecord& phone) -> ReportValue { return phone.isReturned; },
    [](const PhoneRecord& phone) { return valueOf(phone.returnDate); },
    [](const PhoneRecord& phone) { return valueOf(phone.returnReason); },
    [](const PhoneRecord& phone) -> ReportValue {
      // None, not 0, for a phone sold outright or not sold, so that filters can tell it from an
      // installment paid in full.
      if (!phone.isInstallment) return {};
      return outstandingOf(phone);
    },
};

/// The qist source's fields, in catalogue order.
constexpr std::array<FieldOf<PhoneRecord>, 8> installmentFields{
    [](const PhoneRecord& phone) { return valueOf(phone.buyerName); },
    [](const PhoneRecord& phone) { return valueOf(phone.buyerPhone); },
    [](const PhoneRecord& phone) -> ReportValue { return phone.brand + u' ' + phone.model; },
    [](const PhoneRecord& phone) { return valueOf(phone.sellDate); },
    [](const PhoneRecord& phone) { return valueOf(phone.sellPrice); },
    [](const PhoneRecord& phone) -> ReportValue { return phone.installmentPaid; },
    [](const PhoneRecord& phone) -> ReportValue { return outstandingOf(phone); },
    [](const PhoneRecord& phone) -> ReportValue { return phone.isFullyPaid(); },
};

// The values stand in the order of the source's fields in the catalogue, since they are read by
// that index.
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
  // A range replaces the count and the total by those of the phones inside it: a supplier with
  // three phones, two of them bought in the range at 20000 and 25000, gets 2 and 45000. The paid,
  // debit, credit and balance values are still those of the whole ledger.
  if (range.isSet()) {
    count = 0;
    total = 0;
    for (const Shared<PhoneRecord>& phone : phones) {
      // A supplier's phones are dated and valued by the purchase, the others by the sale.
      if (person.isSupplier()) {
        if (!range.holds(phone->buyDate)) continue;
        total += phone->buyPrice;
      } else {
        if (!phone->sellDate || !range.holds(phone->sellDate)) continue;
        // A phone sold without a price still counts as one, with 0 added to the total.
        total += phone->sellPrice.value_or(0);
      }
      ++count;
    }
    // Applies under a range alone; without one, a person with no phones is still listed.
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

/// The rows of a source whose records the catalogue reads as whole rows: expenses, people, reversals and the ten
/// sources that `ReportDataSources` builds.
std::vector<ReportRowValues> wholeRows(const ReportQuery& query, const ReportInput& input) {
  // The day range is tested here, while the records' dates are at hand; `select` gets these rows
  // with nothing left to drop but what the filters reject.
  const Range range{query.dateFrom, query.dateTo};
  std::vector<ReportRowValues> rows;
  switch (query.source) {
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
    case ReportSource::reversals:
      for (const Shared<SaleReversal>& reversal : input.reversals) {
        if (!reversal->isDeleted && range.holds(reversal->reversedAt)) rows.push_back(reversalRow(*reversal));
      }
      break;
    default: {
      // Records, when given, are made into rows now, on the thread of the run; otherwise the ready
      // rows of the input are used.
      rows = input.sourceRecords ? ReportDataSources::rows(*input.sourceRecords) : input.genericRows;
      const OptionalText key = ReportDataSources::dateKey(query.source);
      // Stays at -1 when the source has no row date or the catalogue does not know the key; the
      // rows are then all kept, whatever the range.
      const int at = key ? ReportFieldCatalog::indexOf(query.source, *key) : -1;
      if (at >= 0 && range.isSet()) {
        std::erase_if(rows, [&](const ReportRowValues& row) {
          // A cell that holds no moment counts as having no date, and such a row is dropped, as
          // the range is known to be set here.
          const auto* date = std::get_if<DateTime>(&row[static_cast<size_t>(at)]);
          return !range.holds(date ? std::optional(*date) : std::nullopt);
        });
      }
      break;
    }
  }
  return rows;
}

/// A query's columns, filters and sort key, as indexes of its source's fields.
struct Plan {
  // One filter with its field already resolved. `filter` points into the query being run and does
  // not own it, so a plan must not outlive that query.
  struct Test {
    int at;
    ReportFieldType type;
    const ReportFilter* filter;
  };
  // Indexes into the source's catalogue, in the order shown. They run in step with the result's
  // `fields`, which `select` relies on when it takes a column's type.
  std::vector<int> columns;
  std::vector<Test> tests;
  std::optional<int> sortAt;
  bool descending = false;
};

/// A sort key that is none or a whole number: nones come first, as `compareValues` puts them.
struct NumberKey {
  bool present = false;
  qint64 number = 0;
  // The row's place before sorting, which is what the sort is after.
  size_t row = 0;
};

// The key as a plain number, or none when it is a text or of another kind than `alternative`. That
// check keeps a count from being ordered against a moment's microseconds.
std::optional<qint64> numberKey(const ReportValue& value, size_t alternative) {
  if (value.index() != alternative) return std::nullopt;
  if (const auto* number = std::get_if<qint64>(&value)) return *number;
  if (const auto* time = std::get_if<DateTime>(&value)) return time->microsecondsSinceEpoch();
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1 : 0;
  return std::nullopt;
}

/// The places of the rows in their sorted order, given each row's key; rows with equal keys keep their order.
/// Keys that are all numbers, all moments or all truth values (or none) are sorted as plain numbers, which is most
/// sorts and much cheaper than comparing values.
std::vector<size_t> sortedOrder(const std::vector<ReportValue>& keys, bool descending) {
  // The first key that holds a value sets the kind that the others must share.
  const auto firstValue =
      std::ranges::find_if(keys, [](const ReportValue& key) { return !std::holds_alternative<std::monostate>(key); });
  // When all keys are missing the 0 is never compared with anything, as the loop takes missing
  // keys first.
  const size_t alternative = firstValue == keys.end() ? 0 : firstValue->index();
  std::vector<NumberKey> numbers;
  numbers.reserve(keys.size());
  for (size_t row = 0; row < keys.size(); ++row) {
    if (std::holds_alternative<std::monostate>(keys[row])) {
      numbers.push_back({false, 0, row});
    } else if (const std::optional<qint64> number = numberKey(keys[row], alternative)) {
      numbers.push_back({true, *number, row});
    } else {
      // One text or one key of another kind rules out the number sort. The cleared list is then
      // shorter than `keys`, which sends the code on to the general sort below.
      numbers.clear();
      break;
    }
  }

  std::vector<size_t> order;
  order.reserve(keys.size());
  if (numbers.size() == keys.size()) {
    const auto less = [](const NumberKey& a, const NumberKey& b) {
      // The pair puts missing keys first whatever their number: false sorts before true.
      return std::pair(a.present, a.number) < std::pair(b.present, b.number);
    };
    // Descending swaps the arguments instead of reversing the result, which would also turn round
    // rows with equal keys. The keys 5, none, 3, 5 give the rows 1, 2, 0, 3 ascending and 0, 3, 2,
    // 1 descending.
    stableSort(numbers, [&](const NumberKey& a, const NumberKey& b) { return descending ? less(b, a) : less(a, b); });
    for (const NumberKey& key : numbers) order.push_back(key.row);
    return order;
  }
  for (size_t row = 0; row < keys.size(); ++row) order.push_back(row);
  // Sorts row numbers and leaves the keys where they are. A strict comparison in both directions
  // keeps equal rows in their order here too.
  stableSort(order, [&](size_t a, size_t b) {
    const int compared = compareValues(keys[a], keys[b]);
    return descending ? compared > 0 : compared < 0;
  });
  return order;
}

/// The rows that a stretch of a source's items gave, with their sort keys and their columns' sums.
struct Selected {
  std::vector<ReportRowValues> rows;
  /// Texts are lower-cased once, not at every comparison.
  std::vector<ReportValue> keys;
  // One for each column shown; none until the column has met a number, so that a column without
  // any gets no total, not a total of 0.
  std::vector<std::optional<qint64>> sums;
};

/// Writes the items for which `keep` holds and that pass every filter as the result's rows, sorted stably, with the
/// totals. `value(item, field)` gives an item's value of a field by its catalogue index. Each item is read once,
/// and the rows made of them are sorted after. Reading the records is most of a run and waits mostly for memory,
/// so a long source is read in stretches on several threads, whose rows are joined in their order.
template <class Item, class Keep, class Value>
void select(const Plan& plan, const std::vector<Item>& items, const Keep& keep, const Value& value,
            ReportResult& result) {
  // How many items one task reads. The count is rounded up: 20000 items make 3 stretches, the last
  // from 16384 to 20000, and no items make none.
  constexpr size_t stretch = 8192;
  std::vector<Selected> parts((items.size() + stretch - 1) / stretch);
  // Each task writes to its own element of `parts`, which has its full size before the start, so
  // no lock is needed. `keep` and `value` are called from several threads at once.
  forEachInParallel(parts.size(), [&](size_t part) {
    Selected& selected = parts[part];
    selected.sums.resize(result.fields.size());
    const size_t end = std::min(items.size(), (part + 1) * stretch);
    for (size_t i = part * stretch; i < end; ++i) {
      const Item& item = items[i];
      if (!keep(item)) continue;
      // A row must pass all the filters, and with none it passes. The filtered fields need not be
      // among the columns shown.
      const bool kept = std::ranges::all_of(plan.tests, [&](const Plan::Test& test) {
        return ReportEngine::matches(value(item, test.at), test.type, *test.filter);
      });
      if (!kept) continue;
      if (plan.sortAt) {
        // Rows and keys are added in pairs, for kept items only, so the key at a place belongs to
        // the row at that place. The sort field need not be shown either.
        ReportValue& key = selected.keys.emplace_back(value(item, *plan.sortAt));
        if (auto* text = std::get_if<QString>(&key)) *text = text->toLower();
      }
      ReportRowValues& row = selected.rows.emplace_back();
      row.reserve(plan.columns.size());
      for (size_t column = 0; column < plan.columns.size(); ++column) {
        const ReportValue& cell = row.emplace_back(value(item, plan.columns[column]));
        const ReportFieldType type = result.fields[column]->type;
        // The field's type decides, not the value alone: `asInt` would also read a truth value,
        // and yes/no columns are not to be summed.
        if (type == ReportFieldType::money || type == ReportFieldType::number) {
          if (const std::optional<qint64> number = asInt(cell)) {
            selected.sums[column] = selected.sums[column].value_or(0) + *number;
          }
        }
      }
    }
  });

  std::vector<ReportRowValues> rows;
  std::vector<ReportValue> keys;
  std::vector<std::optional<qint64>> sums(result.fields.size());
  size_t count = 0;
  for (const Selected& selected : parts) count += selected.rows.size();
  rows.reserve(count);
  keys.reserve(plan.sortAt ? count : 0);
  // Joined in the order of the stretches, not the order in which they finished. Rows and keys
  // therefore stay paired and in the source's order, which the stable sort keeps for equal keys.
  for (Selected& selected : parts) {
    std::ranges::move(selected.rows, std::back_inserter(rows));
    std::ranges::move(selected.keys, std::back_inserter(keys));
    for (size_t column = 0; column < sums.size(); ++column) {
      // A stretch without a number in the column adds nothing, and the sum stays none only if that
      // is so for all of them.
      if (selected.sums[column]) sums[column] = sums[column].value_or(0) + *selected.sums[column];
    }
  }

  if (plan.sortAt) {
    result.rows.reserve(rows.size());
    // The order names each row exactly once, so each can be moved out instead of copied.
    for (const size_t row : sortedOrder(keys, plan.descending)) result.rows.push_back(std::move(rows[row]));
  } else {
    result.rows = std::move(rows);
  }
  // Totals cover the rows that were kept, follow the order of the columns and leave out those
  // without a number.
  for (size_t column = 0; column < sums.size(); ++column) {
    if (sums[column]) result.totals.emplace_back(result.fields[column]->key, *sums[column]);
  }
}

/// Runs a query over phones, asking each phone for the fields the query reads alone.
template <size_t count>
void selectPhones(const Plan& plan, const ReportInput& input, const Range& range,
                  const std::array<FieldOf<PhoneRecord>, count>& fields, bool installments, ReportResult& result) {
  // The catalogue's index is used directly as an index into `fields`, so a field added to the
  // catalogue needs its reader at the same place in the array.
  Q_ASSERT(static_cast<size_t>(ReportFieldCatalog::fieldCount(result.query.source)) == count);
  select(
      plan, input.phones,
      [&](const Shared<PhoneRecord>& phone) {
        // Installments go by the day of sale and leave out phones without one, even with no range
        // set. The phones source goes by the day of purchase, for sold phones as well.
        return installments ? phone->isInstallment && phone->sellDate && range.holds(phone->sellDate)
                            : range.holds(phone->buyDate);
      },
      [&fields](const Shared<PhoneRecord>& phone, int field) { return fields[static_cast<size_t>(field)](*phone); },
      result);
}

}  // namespace

// None when the column is not in the result or held no number, which differs from a total of 0.
// With a column shown twice the first total is given.
std::optional<qint64> ReportResult::totalOf(const QString& key) const {
  for (const auto& [column, total] : totals) {
    if (column == key) return total;
  }
  return std::nullopt;
}

// `at` checks the positions: a negative row turns into a huge unsigned one and is refused instead
// of reading outside the rows.
QString ReportResult::cellText(int row, int column, ReportAmounts amounts) const {
  return ReportEngine::format(rows.at(static_cast<size_t>(row)).at(static_cast<size_t>(column)),
                              fields.at(static_cast<size_t>(column))->type, amounts);
}

// The wording of one cell. A missing value is a dash for every type, which is settled before the
// type is looked at.
QString ReportEngine::format(const ReportValue& value, ReportFieldType type, ReportAmounts amounts) {
  if (std::holds_alternative<std::monostate>(value)) return u"-"_s;
  switch (type) {
    case ReportFieldType::text:
    case ReportFieldType::number: {
      QString text = textOf(value);
      // Text that is only blanks shows as a dash as well, but other text keeps its outer blanks.
      return text.trimmed().isEmpty() ? u"-"_s : text;
    }
    case ReportFieldType::money: {
      const qint64 amount = asInt(value).value_or(0);
      return amounts == ReportAmounts::full ? PkrFormatter::formatFull(amount) : PkrFormatter::format(amount);
    }
    case ReportFieldType::date: {
      const std::optional<DateTime> date = dateOf(value);
      // A date held as text is parsed first; one that cannot be read shows as a dash.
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
  // The translated words are asked for on each call and kept out of the table above, which is
  // built once and then stays as it is.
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
  // What the table lacks is taken for an expense category. As the table comes first and knows no
  // field, a category named "other" gets its wording too, and a value added there changes the
  // label in every option field that uses it.
  const auto found = plain.constFind(value);
  return found != plain.constEnd() ? *found : expenseCategoryLabel(value);
}

// Whether a value passes one filter. The type decides how the filter's text is read, so the same
// text can be a number for one field and a word for another.
bool ReportEngine::matches(const ReportValue& value, ReportFieldType type, const ReportFilter& filter) {
  const bool none = std::holds_alternative<std::monostate>(value);
  switch (filter.op) {
    case ReportFilterOp::equals:
      return equalsFilter(value, type, filter.value);
    case ReportFilterOp::notEquals:
      // The plain opposite of equals, so a row with no value passes "not equal" to any text that
      // is not empty.
      return !equalsFilter(value, type, filter.value);
    case ReportFilterOp::contains:
      // Upper and lower case are the same here. An empty search text is contained in every value,
      // so it keeps all rows but those without a value.
      return !none && textOf(value).toLower().contains(filter.value.value_or(QString()).toLower());
    case ReportFilterOp::greaterOrEqual:
      return !none && compareToBound(value, type, filter.value) >= 0;
    case ReportFilterOp::lessOrEqual:
      return !none && compareToBound(value, type, filter.value) <= 0;
    case ReportFilterOp::between:
      // Both ends belong to the range: 5 to 10 keeps 5 and 10. A missing value is turned away
      // before any comparison.
      return !none && compareToBound(value, type, filter.value) >= 0 && compareToBound(value, type, filter.value2) <= 0;
    case ReportFilterOp::isEmpty:
      // Blank text counts as empty. A 0 or a false does not, as their texts are "0" and "false".
      return none || textOf(value).trimmed().isEmpty();
    case ReportFilterOp::isNotEmpty:
      return !none && !textOf(value).trimmed().isEmpty();
  }
  return false;
}

// Works from its arguments alone, without the store. `query` and what `input` points to must stay
// unchanged until it returns, since the plan and the reading threads refer to them.
ReportResult ReportEngine::run(const ReportQuery& query, const ReportInput& input, bool seeCost) {
  ReportResult result;
  result.query = query;
  const ReportSource source = query.source;
  Plan plan;
  // A query that names no columns gets the source's defaults, chosen with `seeCost` in mind.
  const QStringList columns =
      query.columns.isEmpty() ? ReportFieldCatalog::defaultColumns(source, seeCost) : query.columns;
  for (const QString& key : columns) {
    // A key for which the catalogue gives no field under this `seeCost` is left out without an
    // error. Field and index are added together, which keeps the two lists in step.
    if (const ReportField* field = ReportFieldCatalog::field(source, key, seeCost)) {
      result.fields.push_back(field);
      plan.columns.push_back(ReportFieldCatalog::indexOf(source, key));
    }
  }
  for (const ReportFilter& filter : query.filters) {
    // A filter on a field the source lacks keeps every row.
    if (const ReportField* field = ReportFieldCatalog::field(source, filter.field, seeCost)) {
      // The address is that of the filter in the caller's query, hence the loop by reference; a
      // copy made by the loop would be gone before the test runs.
      plan.tests.push_back({ReportFieldCatalog::indexOf(source, filter.field), field->type, &filter});
    }
  }
  // With no sort key, or one the catalogue gives no field for, the rows stay in the source's
  // order.
  if (const ReportField* field = query.sortBy ? ReportFieldCatalog::field(source, *query.sortBy, seeCost) : nullptr) {
    plan.sortAt = ReportFieldCatalog::indexOf(source, field->key);
  }
  plan.descending = query.sortDescending;

  const Range range{query.dateFrom, query.dateTo};
  switch (source) {
    case ReportSource::phones:
      selectPhones(plan, input, range, phoneFields, false, result);
      break;
    case ReportSource::installments:
      selectPhones(plan, input, range, installmentFields, true, result);
      break;
    default:
      // The range was already applied while the rows were made, so every row is kept here. The
      // reader returns a reference, so that testing a filter copies no value.
      select(
          plan, wholeRows(query, input), [](const ReportRowValues&) { return true; },
          [](const ReportRowValues& row, int field) -> const ReportValue& { return row[static_cast<size_t>(field)]; },
          result);
      break;
  }
  return result;
}

}  // namespace kelvaro
