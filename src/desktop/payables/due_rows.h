#pragma once

#include <QAbstractTableModel>
#include <memory>
#include <vector>

#include "modules/payables/payables.h"
#include "platform/date_time.h"

namespace kelvaro {

/// The amounts due as the payments due table shows them: party, what it is for, due date, status, amount and the
/// actions column. The status counts whole calendar days from `today`. The rows shown are places in a list of every
/// row, which they share, so that a chip or a sort copies no row.
class DueRows final : public QAbstractTableModel {
public:
  /// Shows the rows of `all` at the places `at`, in that order, in place of the rows before.
  void showRows(std::shared_ptr<const std::vector<DueRow>> all, std::vector<qsizetype> at);
  const DueRow& rowAt(int row) const { return (*all_)[size_t(at_.at(size_t(row)))]; }

  void setToday(DateTime today) { today_ = today; }
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(at_.size()); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 6; }
  QVariant data(const QModelIndex& index, int role) const override;

  /// "Instalment 2", the phone's brand and model, or "Balance with no due date".
  static QString whatFor(const DueRow& row);
  /// "3 days overdue", "Due today", "In 5 days".
  static QString statusOf(const DueRow& row, DateTime today);

private:
  std::shared_ptr<const std::vector<DueRow>> all_ = std::make_shared<const std::vector<DueRow>>();
  std::vector<qsizetype> at_;
  DateTime today_;
};

}  // namespace kelvaro
