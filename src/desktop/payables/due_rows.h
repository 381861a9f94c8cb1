#pragma once

#include "modules/payables/payables.h"
#include "platform/date_time.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

/// The amounts due as the payments due table shows them: party, what it is for, due date, status, amount and the
/// actions column. The status counts whole calendar days from `today`.
class DueRows final : public ui::TableRows<DueRow> {
public:
  DueRows() : TableRows(6) {}

  void setToday(DateTime today) { today_ = today; }
  QVariant data(const QModelIndex& index, int role) const override;

  /// "Instalment 2", the phone's brand and model, or "Balance with no due date".
  static QString whatFor(const DueRow& row);
  /// "3 days overdue", "Due today", "In 5 days".
  static QString statusOf(const DueRow& row, DateTime today);

private:
  DateTime today_;
};

}  // namespace kelvaro
