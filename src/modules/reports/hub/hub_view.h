#pragma once

#include <QString>
#include <QStringList>
#include <map>
#include <optional>

#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

/// How the user looks at a report: a search over whole rows, a filter per column and one sort column. An immutable
/// value holding column indexes and texts only, so it stays good when the report is built again; an index past the
/// columns of the table is ignored. Its texts are read once, when the view changes, not at every apply.
class HubView {
public:
  std::optional<int> sortColumn() const { return sortColumn_; }
  bool ascending() const { return ascending_; }
  /// The filter text of each filtered column, trimmed.
  std::map<int, QString> filters() const;
  const QString& search() const { return search_; }

  /// A filter is set or the search holds more than blanks.
  bool isActive() const { return !filters_.empty() || !words_.isEmpty(); }

  /// The search exactly as typed.
  HubView withSearch(const QString& text) const;
  /// Sets the column's filter to the trimmed text, or removes it when that is empty.
  HubView withFilter(int column, const QString& text) const;
  /// Another column sorts ascending; the sort column turns descending, then unsorted.
  HubView sortedBy(int column) const;

  /// The table as this view shows it: the rows that pass every filter and the search, in the sort's order (stable,
  /// empty cells last in both directions), money and number totals summed again over them except cells marked as
  /// no sum, and "Nothing matches the filters." when an active view keeps no row. The summary still describes the
  /// whole report. The table itself when nothing is asked.
  HubTable apply(const HubTable& table) const;

  /// One column's filter, read: a comparison or a range of numbers for money and number cells, else a part of the
  /// shown text.
  struct Filter {
    QString text;
    QString lowered;
    enum class Op : quint8 { none, atLeast, atMost, above, below, equal, range } op = Op::none;
    qint64 first = 0;
    qint64 second = 0;

    bool matches(const HubColumn& column, const HubCell& cell) const;
  };

private:
  std::optional<int> sortColumn_;
  bool ascending_ = true;
  std::map<int, Filter> filters_;
  QString search_;
  QStringList words_;
};

}  // namespace kelvaro
