/*
 * Reads what the user types into search words and numeric or text filters, then picks and orders
 * the rows of a table by them. Changing a view yields a modified copy, so texts are parsed at that
 * moment and apply works on the parsed forms. There the search rows, the filters and the sort
 * order are reduced to one list of row indexes. Totals are summed over that same list before it is
 * handed to the table's withRows.
 */
#include "modules/reports/hub/hub_view.h"

#include <QRegularExpression>
#include <algorithm>

#include "l10n/app_trans.h"
#include "platform/text.h"

namespace kelvaro {

namespace {

// Takes the text by value because remove edits it in place. "1,500" gives 1500; a lone "," or a
// number too large for 64 bits gives nullopt, which sends filterOf on to its next reading.
std::optional<qint64> integerOf(QString text) {
  bool ok = false;
  const auto value = text.remove(u',').toLongLong(&ok);
  return ok ? std::optional(value) : std::nullopt;
}

// Tries a comparison, then a range, and leaves op at none when neither reads as numbers. ">=
// 1,500" becomes atLeast with first 1500, "10-20" a range from 10 to 20, and a bare "500" stays a
// text match.
HubView::Filter filterOf(const QString& trimmed) {
  static const QRegularExpression comparison(u"^(>=|<=|>|<|=)\\s*(-?[\\d,]+)$"_s);
  static const QRegularExpression range(u"^(-?[\\d,]+)\\s*-\\s*(-?[\\d,]+)$"_s);
  using Op = HubView::Filter::Op;
  HubView::Filter filter{.text = trimmed, .lowered = trimmed.toLower()};
  if (const auto match = comparison.match(filter.lowered); match.hasMatch()) {
    if (const auto number = integerOf(match.captured(2))) {
      const auto sign = match.captured(1);
      filter.op = sign == u">="_s   ? Op::atLeast
                  : sign == u"<="_s ? Op::atMost
                  : sign == u">"_s  ? Op::above
                  : sign == u"<"_s  ? Op::below
                                    : Op::equal;
      filter.first = *number;
      return filter;
    }
  }
  if (const auto match = range.match(filter.lowered); match.hasMatch()) {
    const auto first = integerOf(match.captured(1));
    const auto second = integerOf(match.captured(2));
    if (first && second) {
      filter.op = Op::range;
      filter.first = *first;
      filter.second = *second;
    }
  }
  return filter;
}

}  // namespace

bool HubView::Filter::matches(const HubColumn& column, const HubCell& cell) const {
  if (lowered.isEmpty()) return true;
  // The operator counts in numeric columns alone: in a text column "10-12" is looked for as typed.
  // A numeric column's cell that holds no integer also falls through to the text match.
  if (column.isNumeric() && op != Op::none) {
    if (const auto* value = std::get_if<qint64>(&cell)) {
      switch (op) {
        case Op::atLeast:
          return *value >= first;
        case Op::atMost:
          return *value <= first;
        case Op::above:
          return *value > first;
        case Op::below:
          return *value < first;
        case Op::equal:
          return *value == first;
        case Op::range:
          return first <= *value && *value <= second;
        case Op::none:
          break;
      }
    }
  }
  return hubCellText(cell).toLower().contains(lowered);
}

std::map<int, QString> HubView::filters() const {
  std::map<int, QString> texts;
  for (const auto& [column, filter] : filters_) texts.emplace(column, filter.text);
  return texts;
}

HubView HubView::withSearch(const QString& text) const {
  auto view = *this;
  view.search_ = text;
  static const QRegularExpression blanks(u"\\s+"_s);
  view.words_ = text.toLower().split(blanks, Qt::SkipEmptyParts);
  return view;
}

HubView HubView::withFilter(int column, const QString& text) const {
  auto view = *this;
  const auto trimmed = text.trimmed();
  if (trimmed.isEmpty()) {
    view.filters_.erase(column);
  } else {
    view.filters_.insert_or_assign(column, filterOf(trimmed));
  }
  return view;
}

HubView HubView::sortedBy(int column) const {
  auto view = *this;
  if (sortColumn_ != column) {
    view.sortColumn_ = column;
    view.ascending_ = true;
  } else if (ascending_) {
    view.ascending_ = false;
  } else {
    view.sortColumn_.reset();
    view.ascending_ = true;
  }
  return view;
}

HubTable HubView::apply(const HubTable& table) const {
  const bool active = isActive();
  if (!active && !sortColumn_) return table;

  const auto& columns = table.columns();
  const auto passes = [&](int row) {
    for (const auto& [column, filter] : filters_) {
      if (column < 0 || column >= table.columnCount()) continue;
      if (!filter.matches(columns[column], table.cell(row, column))) return false;
    }
    return true;
  };
  // The rows that hold every word, in order, found through the table's searches so far.
  const auto holding = words_.isEmpty() ? nullptr : table.rowsHolding(words_);

  std::shared_ptr<const std::vector<int>> shown;
  std::vector<int> kept;
  const bool sorted = sortColumn_ && *sortColumn_ >= 0 && *sortColumn_ < table.columnCount();
  if (sorted) {
    // The sort gives the order and this map answers whether a row was found: with order 2, 3, 0
    // and found rows 0 and 2, kept becomes 2, 0. It stays empty without a search, so holding has
    // to be tested before held is indexed.
    std::vector<bool> held;
    if (holding) {
      held.assign(static_cast<std::size_t>(table.rowCount()), false);
      for (const int row : *holding) held[static_cast<std::size_t>(row)] = true;
    }
    for (const auto row : table.orderBy(*sortColumn_, ascending_)) {
      if ((!holding || held[static_cast<std::size_t>(row)]) && passes(row)) kept.push_back(row);
    }
  } else if (holding && filters_.empty()) {
    // The search's own rows, shared, and their sums kept with them.
    shown = holding;
  } else if (holding) {
    kept.reserve(holding->size());
    for (const int row : *holding) {
      if (passes(row)) kept.push_back(row);
    }
  } else {
    // Reached without search words: either filters are set or the sort column lies outside the
    // table, which leaves the rows in table order.
    for (int row = 0, rows = table.rowCount(); row < rows; ++row) {
      if (passes(row)) kept.push_back(row);
    }
  }

  if (!shown) shown = std::make_shared<const std::vector<int>>(std::move(kept));
  auto totals = table.totals();
  if (totals) {
    for (int column = 0; column < static_cast<int>(totals->cells.size()) && column < table.columnCount(); ++column) {
      // Labels, blanks and totals marked as no sum keep the value they had for the whole table.
      if (!std::holds_alternative<qint64>(totals->cells[column]) || !columns[column].isNumeric() ||
          !totals->isSum(column)) {
        continue;
      }
      totals->cells[column] = table.sumOf(shown, column);
    }
  }
  // Reads shown before the return below moves it away. A view that merely sorts is not active, so
  // an empty table keeps its own message.
  auto emptyText = active && shown->empty() ? QString("Nothing matches the filters."_tr) : table.emptyText();
  return table.withRows(std::move(shown), std::move(totals), std::move(emptyText));
}

}  // namespace kelvaro
