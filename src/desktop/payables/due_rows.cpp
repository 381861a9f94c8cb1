/*
 * Turns amounts due into table cells without copying them. showRows swaps in the shared list
 * together with the places to show; data finds each row through those places and answers display,
 * sort and pill-tone requests. Status text and tone both count days from the date given to
 * setToday.
 */
#include "desktop/payables/due_rows.h"

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/pill.h"
#include "ui/kit/table.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QString DueRows::whatFor(const DueRow& row) {
  if (row.plan) return "Instalment"_tr + u' ' + QString::number(row.plan->seq);
  if (row.purchase) return (row.purchase->brand + u' ' + row.purchase->model).trimmed();
  return "Balance with no due date"_tr;
}

QString DueRows::statusOf(const DueRow& row, DateTime today) {
  const qint64 days = row.dueDate.dayNumber() - today.dayNumber();
  if (days < 0) return QString::number(-days) + u' ' + "days overdue"_tr;
  if (days == 0) return "Due today"_tr;
  return "In"_tr + u' ' + QString::number(days) + u' ' + "days"_tr;
}

// Every place in `at` must lie inside `all`, since rowAt indexes the list unchecked.
void DueRows::showRows(std::shared_ptr<const std::vector<DueRow>> all, std::vector<qsizetype> at) {
  beginResetModel();
  all_ = std::move(all);
  at_ = std::move(at);
  endResetModel();
}

QVariant DueRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const DueRow& row = rowAt(index.row());
  // Dates and amounts sort by their raw numbers, so 9000 comes before 10000; the other columns
  // give no sort key.
  if (role == ui::TableRole::sortKey) {
    if (index.column() == 2) return row.dueDate.microsecondsSinceEpoch();
    if (index.column() == 4) return row.amount;
  }
  if (role == ui::TableRole::pillTone && index.column() == 3) {
    const qint64 days = row.dueDate.dayNumber() - today_.dayNumber();
    // Due today up to 7 days ahead is a warning; 8 days ahead is info.
    return int(days < 0 ? ui::PillTone::danger : days <= 7 ? ui::PillTone::warning : ui::PillTone::info);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return row.name;
    case 1:
      return whatFor(row);
    case 2:
      return DateFormatter::toDisplay(row.dueDate);
    case 3:
      return statusOf(row, today_);
    case 4:
      return u"PKR "_s + PkrFormatter::formatNoPrefix(row.amount);
    default:
      return {};
  }
}

}  // namespace kelvaro
