#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "data/models/expense_entry.h"
#include "data/models/phone_record.h"
#include "data/models/sale_reversal.h"
#include "data/records.h"
#include "modules/reports/custom/report_field_catalog.h"
#include "modules/reports/custom/report_query.h"
#include "platform/date_time.h"

namespace kelvaro {

class LedgerDirectory;
struct ReportSourceRecords;
class LedgerPerson;

/// One value of a row: none, a text, a whole number, a truth value or a moment.
using ReportValue = std::variant<std::monostate, QString, qint64, bool, DateTime>;
/// A row of a source: one value per field of the source, in catalogue order (`ReportFieldCatalog::indexOf`).
using ReportRowValues = std::vector<ReportValue>;

/// The records a run reads. Only those of the query's source need be given.
struct ReportInput {
  Records<PhoneRecord> phones;
  std::vector<ExpenseEntry> expenses;
  /// Suppliers, then customers, of `directory` when it is given, which keeps them alive for the run.
  std::vector<const LedgerPerson*> people;
  std::shared_ptr<const LedgerDirectory> directory;
  Records<SaleReversal> reversals;
  /// The rows of the ten sources that `ReportDataSources` builds, or the records it builds them of.
  std::vector<ReportRowValues> genericRows;
  std::shared_ptr<const ReportSourceRecords> sourceRecords;
};

/// How a money cell is written: in the amount format the shop chose, or to the rupee as documents write it.
enum class ReportAmounts : quint8 { shown, full };

/// What a run gave: the columns, the rows kept in their final order, and the totals of the money and number columns.
/// It keeps the values and writes a cell's text when asked, in the language shown then.
struct ReportResult {
  ReportQuery query;
  std::vector<const ReportField*> fields;
  /// One value per field, in the order of `fields`.
  std::vector<ReportRowValues> rows;
  /// Column key and sum, in column order; a column without a readable value has none.
  std::vector<std::pair<QString, qint64>> totals;

  int rowCount() const { return static_cast<int>(rows.size()); }
  int columnCount() const { return static_cast<int>(fields.size()); }
  std::optional<qint64> totalOf(const QString& key) const;
  /// The text of a cell as the engine formats its field's type.
  QString cellText(int row, int column, ReportAmounts amounts = ReportAmounts::shown) const;
};

/// Runs custom reports: keeps the rows of the query's source inside its day range that match every filter, sorts
/// them stably and adds up the money and number columns. Pure: it may run on any thread, since it reads only its
/// inputs and translates nothing.
class ReportEngine {
public:
  /// Without `seeCost`, the fields that tell costs count as fields the source lacks: no column, filter or sort
  /// key, also when the query names them.
  static ReportResult run(const ReportQuery& query, const ReportInput& input, bool seeCost);

  /// The text of one value of a field of type `type` ("-" for none).
  static QString format(const ReportValue& value, ReportFieldType type, ReportAmounts amounts = ReportAmounts::shown);
  /// The label of a stored option value, the same for every option field.
  static QString optionLabel(const QString& value);
  /// Whether a row's value passes one filter on a field of type `type`.
  static bool matches(const ReportValue& value, ReportFieldType type, const ReportFilter& filter);
};

}  // namespace kelvaro
