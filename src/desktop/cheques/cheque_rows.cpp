/*
 * Turns cheques into table cells: display text, sort keys and the tone of the status pill. Rows
 * arrive as a whole through showRows. Setting the day tells no view, so rows must be shown again
 * after it for the pills to follow the new day.
 */
#include "desktop/cheques/cheque_rows.h"

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/pill.h"
#include "ui/kit/table.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// The stored status is tested before the date, so a bounced cheque dated last month reads Bounced
// and not Overdue.
std::pair<QString, ui::PillTone> pillOf(const Cheque& cheque, DateTime today) {
  if (cheque.status == cheque_status::cleared) return {"Cleared"_tr, ui::PillTone::success};
  if (cheque.status == cheque_status::bounced) return {"Bounced"_tr, ui::PillTone::danger};
  if (cheque.status == cheque_status::cancelled) return {"Cancelled"_tr, ui::PillTone::neutral};
  if (cheque.isOverdue(today)) return {"Overdue"_tr, ui::PillTone::danger};
  return {"Pending"_tr, ui::PillTone::warning};
}

}  // namespace

void ChequeRows::showRows(ChequeRegister::Rows rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

QVariant ChequeRows::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Cheque& cheque = *rowAt(index.row());
  // Date and amount sort by their raw numbers, since as text 900 would come after 1000. The other
  // columns return an empty value for this role.
  if (role == ui::TableRole::sortKey) {
    if (index.column() == 3) return cheque.chequeDate.microsecondsSinceEpoch();
    if (index.column() == 5) return cheque.amount;
  }
  if (role == ui::TableRole::pillTone && index.column() == 4) return int(pillOf(cheque, today_).second);
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0:
      return u"#"_s + cheque.number;
    case 1: {
      // A name of spaces only counts as missing.
      const QString name = orEmpty(cheque.partyName).trimmed();
      if (!name.isEmpty()) return name;
      return cheque.isReceived() ? QString("Unknown payer"_tr) : QString("Unknown payee"_tr);
    }
    case 2: {
      const QString bank = orEmpty(cheque.bank).trimmed();
      return bank.isEmpty() ? u"—"_s : bank;
    }
    case 3:
      return DateFormatter::toDisplay(cheque.chequeDate);
    case 4:
      return pillOf(cheque, today_).first;
    case 5:
      return u"PKR "_s + PkrFormatter::formatNoPrefix(cheque.amount);
    default:
      return {};
  }
}

}  // namespace kelvaro
