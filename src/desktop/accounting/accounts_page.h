#pragma once

#include <QAbstractTableModel>
#include <QWidget>

#include "data/models/account.h"
#include "data/records.h"
#include "modules/accounting/accounting_notifier.h"
#include "platform/signal.h"

namespace kelvaro {

class UserPrompts;

namespace ui {
class PartHolder;
class TableCardView;
}  // namespace ui

/// The shop's accounts as table rows, with the opening balance, the entries and the balance at the branch shown.
class AccountRows final : public QAbstractTableModel {
public:
  enum Column { account, type, opening, entries, balance, actions, columnCount_ };

  void show(const AccountingState& state);
  const Shared<Account>& accountAt(int row) const { return accounts_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  Records<Account> accounts_;
  std::vector<Rupees> balances_;
  std::vector<int> entries_;
};

/// The page of "/accounts": where the shop's money sits, the money on hand, and the way to the other money pages.
/// Accounts are added, changed, removed and looked into through the cash book's dialogs. Refreshes when shown and
/// when the books change while it is shown.
class DesktopAccountsPage final : public QWidget {
public:
  /// Both must outlive the page. `cashBookCard`, when given, stands between the figures and the accounts.
  DesktopAccountsPage(AccountingNotifier& accounting, UserPrompts& prompts, QWidget* cashBookCard = nullptr,
                      QWidget* parent = nullptr);

  const AccountRows& rows() const { return rows_; }
  ui::TableCardView* table() const { return table_; }
  void refresh();

  void newAccount();
  void edit(int row);
  void remove(int row);
  void openLedger(int row);

protected:
  void showEvent(QShowEvent* event) override;

private:
  AccountingNotifier& accounting_;
  UserPrompts& prompts_;
  AccountRows rows_;
  ui::PartHolder* figures_ = nullptr;
  ui::TableCardView* table_ = nullptr;
};

}  // namespace kelvaro
