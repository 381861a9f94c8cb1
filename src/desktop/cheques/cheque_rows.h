#pragma once

#include "data/models/cheque.h"
#include "data/records.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

/// The cheques of the register as its table shows them: number, party, bank, date, status and amount, and the
/// actions column. The status reads "Overdue" for a pending cheque dated before `today`.
class ChequeRows final : public ui::TableRows<Shared<Cheque>> {
public:
  ChequeRows() : TableRows(7) {}

  void setToday(DateTime today) { today_ = today; }
  QVariant data(const QModelIndex& index, int role) const override;

private:
  DateTime today_;
};

}  // namespace kelvaro
