#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "desktop/reports/ledger_person_sources.h"
#include "modules/ledger/payment_history.h"

class QMenu;

namespace kelvaro {

class PersonRows;

namespace ui {
class PartHolder;
class PushButton;
class TableCardView;
}  // namespace ui

/// Every movement of money with one customer or supplier, newest first: the totals each way and the count in its
/// head, the first `collapsedRows` until "@n more" shows them all. A row of a voucher opens the voucher's actions;
/// every row but a payment at a purchase offers its receipt, or a sale's invoice and till receipt.
class PaymentHistoryPanel final : public QWidget {
public:
  PaymentHistoryPanel(const LedgerPersonSources& sources, int collapsedRows = 8, QWidget* parent = nullptr);

  /// Reads the person's history anew.
  void setPerson(const LedgerPerson& person);
  const std::vector<PaymentEntry>& entries() const { return entries_; }
  const PersonRows& rows() const { return *rows_; }
  bool expanded() const { return expanded_; }
  void setExpanded(bool expanded);
  /// The receipt menu of the shown row; its items carry "a5", "roll", "invoice" or "sale-roll" as data.
  void fillReceiptMenu(QMenu& menu, int row);
  /// What the menu's item `choice` does for the shown row.
  void openReceipt(int row, const QString& choice);
  /// What pressing the shown row does.
  void open(int row);
  QWidget* more() const;

private:
  void showEntries();

  const LedgerPersonSources& sources_;
  int collapsedRows_;
  std::optional<LedgerPerson> person_;
  std::vector<PaymentEntry> entries_;
  bool expanded_ = false;
  PersonRows* rows_;
  ui::PartHolder* head_ = nullptr;
  ui::PushButton* more_ = nullptr;
  ui::TableCardView* table_ = nullptr;
};

}  // namespace kelvaro
