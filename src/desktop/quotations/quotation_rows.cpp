/*
 * Answers the table's questions about a saved quotation cell by cell, choosing by role first and
 * by column second. Sorting, the second line and the pill colour have their own roles; what
 * remains is display text, formatted for reading.
 */
#include "desktop/quotations/quotation_rows.h"

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "data/models/saved_quotation_item.h"
#include "l10n/app_trans.h"
#include "ui/kit/pill.h"
#include "ui/kit/table.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QVariant QuotationRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const SavedQuotation& quotation = *rowAt(index.row());
  const bool expired = quotation.isExpired();
  // Raw values are given for sorting, since formatted text would order wrongly: as text, "1000"
  // comes before "900". Columns not named here fall through and yield an empty value for this
  // role.
  if (role == ui::TableRole::sortKey) {
    if (index.column() == 1) return quotation.createdAt.microsecondsSinceEpoch();
    // A quotation missing from the counts reads as 0.
    if (index.column() == 2) return counts_.value(quotation.clientId);
    if (index.column() == 5) return QVariant::fromValue(quotation.total);
  }
  if (role == ui::TableRole::secondLine && index.column() == 0) return orEmpty(quotation.customerPhone);
  if (role == ui::TableRole::pillTone && index.column() == 4) {
    return int(expired ? ui::PillTone::neutral : ui::PillTone::success);
  }
  if (role != Qt::DisplayRole) return {};
  switch (index.column()) {
    case 0: {
      const QString name = orEmpty(quotation.customerName).trimmed();
      const QString shown = name.isEmpty() ? QString("unnamedCustomer"_tr) : name;
      return quotation.isManual ? shown + u" · "_s + "Manual"_tr : shown;
    }
    case 1:
      return DateFormatter::toDisplay(quotation.createdAt);
    case 2:
      return QString::number(counts_.value(quotation.clientId));
    case 4:
      // Without an end date the status is open, whatever the expiry check said.
      if (!quotation.expiresAt) return QString("quotationStatusOpen"_tr);
      if (expired) return QString("Expired"_tr);
      return QString("Until"_tr) + u' ' + DateFormatter::toDisplay(*quotation.expiresAt);
    case 5:
      return u"PKR "_s + PkrFormatter::formatNoPrefix(quotation.total);
    default:
      return {};
  }
}

}  // namespace kelvaro
