#pragma once

#include <QAbstractTableModel>

#include "data/models/cheque.h"
#include "data/records.h"
#include "modules/cheques/cheque_register.h"

namespace kelvaro {

/// The cheques of the register as its table shows them: number, party, bank, date, status and amount, and the
/// actions column. The status reads "Overdue" for a pending cheque dated before `today`.
class ChequeRows final : public QAbstractTableModel {
public:
  /// Shows `rows` in place of the rows before.
  void showRows(ChequeRegister::Rows rows);
  const Shared<Cheque>& rowAt(int row) const { return rows_[row]; }
  const ChequeRegister::Rows& shown() const { return rows_; }

  void setToday(DateTime today) { today_ = today; }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 7; }
  QVariant data(const QModelIndex& index, int role) const override;

private:
  ChequeRegister::Rows rows_;
  DateTime today_;
};

}  // namespace kelvaro
