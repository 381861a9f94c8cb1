#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "data/json.h"
#include "platform/date_time.h"
#include "platform/text.h"

namespace kelvaro {

/// Where a custom report's rows come from. Stored by name.
enum class ReportSource : quint8 {
  phones,
  expenses,
  people,
  installments,
  reversals,
  stock,
  stockMovements,
  invoices,
  vouchers,
  accounts,
  repairs,
  purchaseReturns,
  warranties,
  dayCloses,
  activity,
};
inline constexpr int reportSourceCount = 15;

/// What one field of a row holds; never stored.
enum class ReportFieldType : quint8 { text, number, money, date, option, boolean };

/// A filter's condition. Stored by name.
enum class ReportFilterOp : quint8 {
  equals,
  notEquals,
  contains,
  greaterOrEqual,
  lessOrEqual,
  between,
  isEmpty,
  isNotEmpty,
};
inline constexpr int reportFilterOpCount = 8;

/// "phones", "stockMovements", ...
QString nameOf(ReportSource source);
/// "equals", "greaterOrEqual", ...
QString nameOf(ReportFilterOp op);
/// The source named exactly so; any other text reads as `phones`.
ReportSource reportSourceNamed(const QString& name);
/// The condition named exactly so; any other text reads as `equals`.
ReportFilterOp reportFilterOpNamed(const QString& name);

/// One condition on one field. `value` is the compared value, or the lower bound of `between`; `value2` is the
/// upper bound of `between` and ignored by every other condition.
struct ReportFilter {
  QString field;
  ReportFilterOp op = ReportFilterOp::equals;
  OptionalText value;
  OptionalText value2;

  /// {"field", "op", "value", "value2"}; each value only when set.
  Json toJson() const;
  /// Never fails on its own: a missing field reads as "null", an unknown op as `equals`, a value of any kind as its
  /// text (a number as its decimal text). Throws `std::invalid_argument` when `json` is not an object.
  static ReportFilter fromJson(const Json& json);

  friend bool operator==(const ReportFilter&, const ReportFilter&) = default;
};

/// What a custom report asks for. Immutable in use: every change makes a new one.
struct ReportQuery {
  /// The unsaved draft's id; a saved report has a UUID.
  static inline const QString draftId = QStringLiteral("draft");

  QString id = draftId;
  QString name;
  ReportSource source = ReportSource::phones;
  /// All must match, in list order.
  std::vector<ReportFilter> filters;
  /// Field keys in display order; empty: the source's default columns.
  QStringList columns;
  /// None keeps the source's order.
  OptionalText sortBy;
  bool sortDescending = true;
  /// An inclusive range of days on the source's date, carried only from a stored report that holds it.
  std::optional<DateTime> dateFrom;
  std::optional<DateTime> dateTo;

  bool isDraft() const { return id == draftId; }

  /// The object of the stored form, its keys in a fixed order; `docs/custom-reports.md` gives it.
  Json toJson() const;
  /// Reads the stored form. Unknown names fall back and missing parts take their defaults; throws
  /// `std::invalid_argument` when an element is of the wrong kind (a filter that is not an object, "filters" or
  /// "columns" that is not an array, "sortDescending" that is not a truth value), or when `json` is no object.
  static ReportQuery fromJson(const Json& json);

  friend bool operator==(const ReportQuery&, const ReportQuery&) = default;
};

/// The stored text of a list of reports: a JSON array of their objects.
Json reportQueriesToJson(const std::vector<ReportQuery>& queries);
/// Throws `std::invalid_argument` unless `json` is an array whose every element reads.
std::vector<ReportQuery> reportQueriesFromJson(const Json& json);

}  // namespace kelvaro
