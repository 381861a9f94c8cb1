#pragma once

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro::test {

/// The titles of the text columns of `table`, at its width now, that are held at the width of their title while
/// their texts are cut, where another column with a share of the width stands more than half empty: the shares
/// then give the room to the wrong columns.
inline QStringList squeezedColumns(const ui::TableView& table) {
  const QFontMetrics cells(ui::textFont(13.5, ui::Weight::medium));
  const QFontMetrics titles(ui::TableView::titleFont());
  const QAbstractItemModel* model = table.model();
  if (!model) return {};
  struct Seen {
    qreal width = 0;
    int widest = 0;
  };
  std::vector<Seen> seen;
  for (int column = 0; column < int(table.columns().size()); ++column) {
    const auto [left, right] = table.columnSpan(column, table.width());
    Seen one{.width = right - left};
    for (int row = 0; row < model->rowCount(); ++row)
      one.widest = std::max(one.widest, cells.horizontalAdvance(model->index(row, column).data().toString()));
    seen.push_back(one);
  }
  const auto shares = [&](int column) {
    const ui::TableColumn& c = table.columns()[std::size_t(column)];
    return c.width == 0 && table.shows(column) && !c.title.isEmpty();
  };
  bool halfEmpty = false;
  for (int column = 0; column < int(seen.size()); ++column)
    halfEmpty = halfEmpty || (shares(column) && seen[std::size_t(column)].widest < seen[std::size_t(column)].width / 2);
  QStringList squeezed;
  for (int column = 0; column < int(seen.size()); ++column) {
    const ui::TableColumn& c = table.columns()[std::size_t(column)];
    if (!shares(column) || (c.kind != ui::CellKind::text && c.kind != ui::CellKind::twoLines)) continue;
    const Seen& one = seen[std::size_t(column)];
    const bool atTitle = one.width <= titles.horizontalAdvance(c.title) + ui::TableView::sortArrowRoom + 4;
    if (atTitle && one.widest > one.width && halfEmpty) squeezed << c.title;
  }
  return squeezed;
}

}  // namespace kelvaro::test
