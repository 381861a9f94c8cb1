#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "modules/ledger/ledger_person.h"
#include "platform/date_time.h"

namespace kelvaro {

/// What a column's cells hold: a day, whole rupees, a count, or a text.
enum class HubKind : quint8 { date, money, number, text };

struct HubColumn {
  /// Already translated.
  QString label;
  HubKind kind = HubKind::text;
  /// A fixed width in points, for the dense printed layout only.
  std::optional<double> width;
  /// The column's share of the dense printed layout.
  double flex = 1.0;

  bool isNumeric() const { return kind == HubKind::money || kind == HubKind::number; }
};

/// A cell: none, a moment, an integer (rupees or a count) or a text, as its column's kind says.
using HubCell = std::variant<std::monostate, DateTime, qint64, QString>;
using HubRow = std::vector<HubCell>;

/// The records a row stands for, by id: they are looked up when the row is opened, and one gone meanwhile opens
/// nothing.
struct HubPhoneRef {
  QString phoneId;
  friend bool operator==(const HubPhoneRef&, const HubPhoneRef&) = default;
};
struct HubProductRef {
  QString productId;
  friend bool operator==(const HubProductRef&, const HubProductRef&) = default;
};
struct HubPersonRef {
  LedgerPersonType type = LedgerPersonType::customer;
  QString key;
  friend bool operator==(const HubPersonRef&, const HubPersonRef&) = default;
};
struct HubVoucherRef {
  QString voucherId;
  friend bool operator==(const HubVoucherRef&, const HubVoucherRef&) = default;
};
/// An invoice's payment plan, by the invoice's id.
struct HubPlanRef {
  QString invoiceId;
  friend bool operator==(const HubPlanRef&, const HubPlanRef&) = default;
};
/// A model or a brand of the best sellers, whose monthly trend the row opens.
struct BestSellerRef {
  /// "brand" or "model".
  QString grouping;
  /// The row's label as shown.
  QString label;
  /// The group's key, in lower case.
  QString key;
  friend bool operator==(const BestSellerRef&, const BestSellerRef&) = default;
};
using HubRef =
    std::variant<std::monostate, HubPhoneRef, HubProductRef, HubPersonRef, HubVoucherRef, HubPlanRef, BestSellerRef>;

/// The row under the rows: "Total" in one label column and the sums under the columns the report totals. A view
/// sums the integers of money and number columns again over the rows it keeps, except a cell marked as no sum
/// (a running balance), which it copies as it stands.
struct HubTotals {
  std::vector<HubCell> cells;
  /// Parallel to `cells`; empty when every cell may be summed again.
  std::vector<bool> notSum;

  bool isSum(int column) const { return column >= static_cast<int>(notSum.size()) || !notSum[column]; }
};

struct HubPair {
  QString label;
  QString value;
  friend bool operator==(const HubPair&, const HubPair&) = default;
};

/// What a builder hands over to make a table: every field at once.
struct HubTableParts {
  QString title;
  QString subtitle;
  std::vector<HubColumn> columns;
  std::vector<HubRow> rows;
  /// Empty, or one per row.
  std::vector<HubRef> refs;
  std::optional<HubTotals> totals;
  std::vector<HubPair> summary;
  /// Empty lets the viewer show its own.
  QString emptyText;
  /// Asks the printed export for its compact layout.
  bool dense = false;
};

/// The one result of every standard report: an immutable value. Its rows are stored once and shared by every table
/// made from it; a view or hidden columns give a table that holds only the indexes of the rows and columns it keeps.
/// Each table keeps, made at first need and shared by its copies, its rows' search texts and an order per sort
/// column and direction, so a view applied again after a keystroke only filters.
///
/// Every row and the totals row have one cell per column; `refs` is empty or one per row.
class HubTable {
public:
  HubTable();
  explicit HubTable(HubTableParts parts);

  const QString& title() const { return head_->title; }
  const QString& subtitle() const { return head_->subtitle; }
  const std::vector<HubColumn>& columns() const { return head_->columns; }
  const std::optional<HubTotals>& totals() const { return head_->totals; }
  const std::vector<HubPair>& summary() const { return head_->summary; }
  const QString& emptyText() const { return head_->emptyText; }
  bool dense() const { return head_->dense; }

  int columnCount() const { return static_cast<int>(head_->columns.size()); }
  int rowCount() const;
  bool isEmpty() const { return rowCount() == 0; }
  /// `row` below `rowCount()`, `column` below `columnCount()`.
  const HubCell& cell(int row, int column) const;
  /// The row's cells, in column order.
  HubRow row(int row) const;
  /// Whether the table has drill-down references at all.
  bool hasRefs() const;
  /// The row's reference; none for an index out of range or a table without references.
  HubRef refAt(int row) const;

  /// The table with a text column of clock times, "Time" as the caller translated it, as the second column: row i
  /// gets `hubClock` of `times[i]` (empty past the list's end) and the totals an empty cell. A builder's fresh table
  /// keeps its rows and holds the clocks beside them; one whose rows are shared copies them.
  HubTable withTime(const std::vector<std::optional<DateTime>>& times, const QString& label) &&;
  HubTable withTime(const std::vector<std::optional<DateTime>>& times, const QString& label) const&;
  /// The table without the given columns; the table itself when the set is empty or as large as the columns (one
  /// column always stays). Shares the rows.
  HubTable withoutColumns(const std::vector<int>& hidden) const;

  /// The same rows (of the same store) at other indexes, for a view; totals and empty text replaced.
  HubTable withRows(std::vector<int> rows, std::optional<HubTotals> totals, QString emptyText) const;
  /// The same, sharing `rows` where this table holds every row of its store, as a builder's table does.
  HubTable withRows(std::shared_ptr<const std::vector<int>> rows, std::optional<HubTotals> totals,
                    QString emptyText) const;

  /// Every row's search text (the lower-cased display texts of its cells joined by blanks), in UTF-8, one after
  /// another in row order, each followed by a null byte; row `i`'s starts at byte `starts[i]`, and `starts` ends with
  /// the length. One text, so that a search runs through it at once and stops only where a word occurs, and in UTF-8,
  /// so that a long report's text takes half the memory a search reads. Beside it, for each letter and digit, a bit
  /// per row telling whether the row's text holds it (in `letterBit`'s order; empty where no row does), and the same
  /// for each pair of letters a to z that follow one another (at `26 * first + second`), so that a search passes
  /// over the rows that cannot hold a word many at a time, without reading them: many rows hold every letter of a
  /// long word, and few its pairs.
  struct SearchTexts {
    QByteArray joined;
    std::vector<qsizetype> starts;
    std::array<std::vector<quint64>, 64> rowsWithLetter;
    std::array<std::vector<quint64>, 26 * 26> rowsWithPair;
    /// How often each byte occurs in `joined`, so that a search looks for a word's rarest byte.
    std::array<qsizetype, 256> byteCounts{};
  };
  /// Made for every row at the first call.
  const SearchTexts& searchTexts() const;
  /// The rows, in order, whose search text holds every word (lower-cased, none empty). The searches on the way to
  /// the last one are kept: one that narrows a kept search (a letter added to a word, a word added) looks only
  /// through the rows that search found, and one asked again (a letter deleted) is answered at once. A search that
  /// narrows none of them starts the way again.
  std::shared_ptr<const std::vector<int>> rowsHolding(const QStringList& words) const;
  /// Every row index ordered by `column` as a view sorts it, made once per column and direction.
  const std::vector<int>& orderBy(int column, bool ascending) const;
  /// Every row's integer in `column`, 0 where it holds none, made once per column: the sums of a view read them
  /// rather than each row's cells, which lie far apart in a long table.
  const std::vector<qint64>& integers(int column) const;
  /// The sum of `column`'s integers over `rows`. For rows that `rowsHolding` gave, it is kept beside their search,
  /// so that a search asked again adds nothing up again.
  qint64 sumOf(const std::shared_ptr<const std::vector<int>>& rows, int column) const;

private:
  struct Head {
    QString title;
    QString subtitle;
    std::vector<HubColumn> columns;
    std::optional<HubTotals> totals;
    std::vector<HubPair> summary;
    QString emptyText;
    bool dense = false;
  };
  struct Store;
  struct Cache;

  HubTable(std::shared_ptr<const Head> head, std::shared_ptr<Store> store, std::shared_ptr<const std::vector<int>> rows,
           std::shared_ptr<const std::vector<int>> columns);
  int storeRow(int row) const { return rows_ ? (*rows_)[row] : row; }
  int storeColumn(int column) const { return columns_ ? (*columns_)[column] : column; }
  /// A table of the store's rows at `rows`, totals and empty text replaced.
  HubTable withStoreRows(std::shared_ptr<const std::vector<int>> rows, std::optional<HubTotals> totals,
                         QString emptyText) const;
  HubTable insertedTime(const std::vector<std::optional<DateTime>>& times, const QString& label, bool inPlace) const;

  std::shared_ptr<const Head> head_;
  /// Written only while a builder's fresh table is the one holder (`withTime`).
  std::shared_ptr<Store> store_;
  /// Null: every row of the store, in order.
  std::shared_ptr<const std::vector<int>> rows_;
  /// Null: every column of the store, in order.
  std::shared_ptr<const std::vector<int>> columns_;
  std::shared_ptr<Cache> cache_;
};

/// "" for none and for a time at midnight exactly; else the 12-hour clock: "9:30 AM", "12:05 AM", "11:59 PM".
QString hubClock(std::optional<DateTime> time);
/// Digits grouped by "," in threes, never by lakh: "-1,234,567".
QString hubNumber(qint64 value);
/// A cell as shown: "" for none, a day as "dd/MM/yyyy", an integer through `hubNumber`, a text as it is.
QString hubCellText(const HubCell& cell);

}  // namespace kelvaro
