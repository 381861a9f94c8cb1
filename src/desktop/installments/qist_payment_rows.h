#pragma once

#include "core/format/labels.h"
#include "data/models/installment_entry.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "ui/kit/date_field.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

/// The payments of one qist plan as the history table shows them: the amount in green, the day with its note below
/// (the till's "Down payment" translated) and the account as a pill.
class QistPaymentRows final : public ui::TableRows<Shared<InstallmentEntry>> {
public:
  explicit QistPaymentRows(AccountNameOf accountName) : TableRows(3), accountName_(std::move(accountName)) {}

  QVariant data(const QModelIndex& index, int role) const override;

private:
  AccountNameOf accountName_;
};

/// A payment's note as shown: the till's marker "Down payment" in the language shown, any other as typed.
QString paymentNoteText(const OptionalText& note);

/// The days a payment of `phone` may be dated: from its sale (its purchase while unsold) to tomorrow.
ui::DateBounds paymentDayBounds(const PhoneRecord& phone);

}  // namespace kelvaro
