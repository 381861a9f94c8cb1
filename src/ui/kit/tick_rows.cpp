#include "ui/kit/tick_rows.h"

#include <QColor>
#include <QFont>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

QString customerLine(const std::optional<QString>& name, const std::optional<QString>& phone, const QString& nameless) {
  const QString named = name.value_or(QString()).trimmed();
  const QString number = phone.value_or(QString()).trimmed();
  if (named.isEmpty() && number.isEmpty()) return {};
  QString line = named.isEmpty() ? nameless : named;
  if (!number.isEmpty()) line += QStringLiteral(" · ") + number;
  return line;
}

std::vector<TableColumn> TickRows::columns(const QString& title, int badgeWidth, int actionsWidth) {
  std::vector<TableColumn> columns{{.width = 28, .kind = CellKind::tick, .sortable = false},
                                   {.title = title, .flex = 1, .kind = CellKind::twoLines, .sortable = false}};
  if (badgeWidth > 0) columns.push_back({.width = badgeWidth, .kind = CellKind::pill, .sortable = false});
  columns.push_back({.width = actionsWidth, .kind = CellKind::actions, .sortable = false});
  return columns;
}

QVariant TickRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const TickRow& row = rowAt(index.row());
  switch (index.column()) {
    case 0:
      if (role == Qt::CheckStateRole) return row.done ? Qt::Checked : Qt::Unchecked;
      if (role == TableRole::openMark) return true;
      if (role == Qt::AccessibleTextRole) return row.title;
      return {};
    case 1:
      if (role == Qt::DisplayRole) return row.title;
      if (role == TableRole::secondLine && !row.done) return row.below;
      // A long title is cut in a narrow list; the pointer shows it whole.
      if (role == Qt::ToolTipRole) return row.below.isEmpty() || row.done ? row.title : row.title + u'\n' + row.below;
      if (role == Qt::FontRole) {
        QFont font;
        font.setBold(!row.done);
        font.setStrikeOut(row.done);
        return font;
      }
      if (role == Qt::ForegroundRole && row.done) return QColor(colour::hint);
      return {};
    case 2:
      if (!badges_) return {};
      if (role == Qt::DisplayRole) return row.badge;
      if (role == TableRole::pillTone) return int(row.badgeTone);
      return {};
    default:
      return {};
  }
}

Qt::ItemFlags TickRows::flags(const QModelIndex& index) const {
  Qt::ItemFlags flags = TableRows::flags(index);
  if (index.column() == 0) flags |= Qt::ItemIsUserCheckable;
  return flags;
}

bool TickRows::setData(const QModelIndex& index, const QVariant&, int role) {
  if (!holds(index) || index.column() != 0 || role != Qt::CheckStateRole) return false;
  if (onTick_) onTick_(index.row());
  return true;
}

}  // namespace kelvaro::ui
