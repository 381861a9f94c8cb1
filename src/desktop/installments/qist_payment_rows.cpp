/*
 * Answers the table's questions one cell at a time: the column picks the part of the payment, the
 * role picks its shape, and a pair that is not handled yields an empty QVariant.
 */
#include "desktop/installments/qist_payment_rows.h"

#include <QColor>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "ui/kit/pill.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QString paymentNoteText(const OptionalText& note) {
  const QString text = orEmpty(note).trimmed();
  return text == u"Down payment"_s ? QString("downPaymentNoteEntry"_tr) : text;
}

ui::DateBounds paymentDayBounds(const PhoneRecord& phone) {
  // An unsold phone has no sellDate, so its buyDate opens the range. Asked at 15:00 on 10 May, the
  // range ends on 11 May.
  return {.first = phone.sellDate.value_or(phone.buyDate).date(),
          .last = (Clock::now() + std::chrono::hours(24)).date()};
}

QVariant QistPaymentRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const InstallmentEntry& payment = *rowAt(index.row());
  switch (index.column()) {
    case 0:
      if (role == Qt::DisplayRole) return PkrFormatter::format(payment.amount);
      if (role == Qt::ForegroundRole) return QColor(ui::colour::success);
      // Sorted by the number, since as text "1,000" would come before "900".
      if (role == ui::TableRole::sortKey) return payment.amount;
      break;
    case 1:
      if (role == Qt::DisplayRole) return DateFormatter::toDisplay(payment.paymentDate);
      if (role == ui::TableRole::secondLine) return paymentNoteText(payment.note);
      if (role == ui::TableRole::sortKey) return payment.paymentDate.microsecondsSinceEpoch();
      break;
    case 2:
      if (role == Qt::DisplayRole) return paymentMethodLabel(payment.paymentMethod, accountName_);
      // The tone travels as a plain int, which a QVariant holds without registering the enum.
      if (role == ui::TableRole::pillTone) return int(ui::PillTone::info);
      break;
    default:
      break;
  }
  return {};
}

}  // namespace kelvaro
