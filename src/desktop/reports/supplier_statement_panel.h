#pragma once

#include <QWidget>
#include <vector>

#include "desktop/reports/ledger_person_sources.h"
#include "modules/ledger/supplier_statement.h"

class QLabel;

namespace kelvaro {

class PersonRows;

namespace ui {
class TableCardView;
}

/// A supplier's running account as a table, newest line first: the date, what happened, what was bought, what was
/// paid and what the shop owed after the line, or what it had paid ahead. A payment line opens the actions of its
/// voucher, a phone's purchase line the phone. Below 640 px the table keeps that width and scrolls sideways.
class SupplierStatementPanel final : public QWidget {
public:
  SupplierStatementPanel(const LedgerPersonSources& sources, QWidget* parent = nullptr);

  /// Shows the statement of `supplier` as it stands now.
  void setPerson(const LedgerPerson& supplier);
  /// The lines shown, newest first.
  const std::vector<StatementLine>& lines() const { return lines_; }
  const PersonRows& rows() const { return *rows_; }
  ui::TableCardView* table() const { return table_; }
  /// What pressing the shown line does.
  void open(int row);

private:
  const LedgerPersonSources& sources_;
  std::optional<LedgerPerson> supplier_;
  std::vector<StatementLine> lines_;
  PersonRows* rows_;
  QLabel* count_ = nullptr;
  ui::TableCardView* table_ = nullptr;
};

/// The balance cell of a supplier's statement: the amount owed, or what was paid ahead and "Advance Paid"; green
/// while nothing is owed.
struct StatementBalance {
  QString text;
  bool owed = false;
  static StatementBalance of(Rupees balance);
};

}  // namespace kelvaro
