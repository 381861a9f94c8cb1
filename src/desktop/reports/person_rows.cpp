/*
 * Answers the table's questions about one preformatted cell, giving an invalid QVariant for
 * whatever the cell leaves unset so that the view falls back to its defaults.
 */
#include "desktop/reports/person_rows.h"

#include <QColor>

#include "ui/kit/table.h"

namespace kelvaro {

QVariant PersonRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const auto& cells = rowAt(index.row());
  // A row may carry fewer cells than the model has columns; the columns past its end stay blank.
  if (std::size_t(index.column()) >= cells.size()) return {};
  const PersonCell& cell = cells[std::size_t(index.column())];
  switch (role) {
    case Qt::DisplayRole:
      return cell.text;
    case Qt::ToolTipRole:
      return cell.second.isEmpty() ? QVariant() : QVariant(cell.text + u'\n' + cell.second);
    case Qt::ForegroundRole:
      return cell.colour ? QVariant(QColor(*cell.colour)) : QVariant();
    case ui::TableRole::secondLine:
      return cell.second.isEmpty() ? QVariant() : QVariant(cell.second);
    case ui::TableRole::pillTone:
      return cell.tone ? QVariant(int(*cell.tone)) : QVariant();
    default:
      return {};
  }
}

}  // namespace kelvaro
