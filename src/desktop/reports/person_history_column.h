#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "desktop/reports/ledger_person_sources.h"
#include "modules/ledger/person_history.h"

namespace kelvaro {

class PaymentHistoryPanel;
class PersonRows;
class SupplierStatementPanel;

namespace ui {
class PartHolder;
class TableCardView;
struct TableColumn;
}  // namespace ui

/// A person's history in tabs: a supplier's statement, or a customer's qist plans and the phones they bought; the
/// payments; and a customer's returns, invoices and repairs where there are any. The tab chosen stays while the
/// column lives; a tab that is gone shows the main one.
class PersonHistoryColumn final : public QWidget {
public:
  PersonHistoryColumn(const LedgerPersonSources& sources, QWidget* parent = nullptr);
  ~PersonHistoryColumn() override;

  /// Shows `person`'s history as it stands now, in the tab chosen.
  void setPerson(const LedgerPerson& person);
  const std::vector<PersonHistoryTab>& tabs() const { return tabs_; }
  const QString& selected() const { return selected_; }
  /// The tab shown: the one chosen while it is there, else the main one.
  QString shownTab() const { return effectiveTab(tabs_, selected_); }
  void choose(const QString& key);

  /// The parts of the tab shown; null when another is shown.
  SupplierStatementPanel* statement() const { return statement_; }
  PaymentHistoryPanel* payments() const { return payments_; }
  /// The table of the tab shown: the purchase history, returns, invoices or repairs.
  ui::TableCardView* table() const { return table_; }
  const PersonRows* rows() const { return rows_; }
  /// What "Collect payment" does on the shown invoice row.
  void collect(int row);
  /// Opens the qist plan of the shown invoice row, where it has one.
  void openPlan(int row);
  /// What the reminder of the invoices tab does.
  void remindInvoices();

private:
  void showTabs();
  void showBody();
  void fillBody();
  QWidget* mainTab();
  QWidget* activePlans() const;
  QWidget* returnsTab();
  QWidget* invoicesTab();
  QWidget* repairsTab();
  ui::TableCardView* tableOf(std::vector<ui::TableColumn> columns, QWidget* toolbar, int minimumWidth,
                             std::function<void(int row)> activate = {});

  const LedgerPersonSources& sources_;
  std::optional<LedgerPerson> person_;
  std::vector<PersonHistoryTab> tabs_;
  QString selected_ = person_tab::main;
  QString bodyKey_;
  std::function<void()> fill_;
  ui::PartHolder* bar_ = nullptr;
  ui::PartHolder* body_ = nullptr;
  SupplierStatementPanel* statement_ = nullptr;
  PaymentHistoryPanel* payments_ = nullptr;
  ui::PartHolder* plans_ = nullptr;
  ui::TableCardView* table_ = nullptr;
  PersonRows* rows_ = nullptr;
  ui::PartHolder* invoiceHead_ = nullptr;
  Records<PhoneRecord> phones_;
  Records<Invoice> invoices_;
};

}  // namespace kelvaro
