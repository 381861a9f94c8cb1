#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <functional>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/models/account.h"
#include "data/records.h"
#include "modules/accounting/accounting_notifier.h"
#include "platform/signal.h"
#include "ui/feedback/dialog_frame.h"

class QLineEdit;
class QPlainTextEdit;

namespace kelvaro {

class UserPrompts;

namespace ui {

class DropdownInput;
class Switch;
class TableView;

/// What the cash book's dialogs read and write through. Both must outlive the dialogs.
struct CashBookParts {
  AccountingNotifier& accounting;
  UserPrompts& prompts;
};

/// The form of a new account, or of one to change. Saving writes through the cash book and closes the form, also
/// when the role refused (its toast says so); a broken disk shows its error and keeps what was typed.
class AccountFormDialog final : public DialogFrame {
public:
  /// Opens over `over`'s window and returns at once; the dialog deletes itself when it closes.
  static AccountFormDialog* open(QWidget* over, CashBookParts parts, Shared<Account> existing = nullptr);

  /// The opening balance a text gives: digits and a leading minus; 0 for anything else, a stray minus included.
  static Rupees openingBalanceOf(const QString& text);

  QLineEdit* nameEdit() const { return name_; }
  QLineEdit* balanceEdit() const { return balance_; }
  DropdownInput* typeInput() const { return type_; }
  QPlainTextEdit* noteEdit() const { return note_; }
  /// Null for a new account.
  Switch* activeSwitch() const { return active_; }

private:
  AccountFormDialog(QWidget* parent, CashBookParts parts, Shared<Account> existing);
  void save();
  void remove();

  CashBookParts parts_;
  Shared<Account> existing_;
  QLineEdit* name_ = nullptr;
  QLineEdit* balance_ = nullptr;
  DropdownInput* type_ = nullptr;
  QPlainTextEdit* note_ = nullptr;
  Switch* active_ = nullptr;
};

/// An account's ledger lines, newest first, as table rows.
class LedgerRows final : public QAbstractTableModel {
public:
  enum Column { voucher, amount, balance, columnCount_ };

  void show(std::vector<LedgerLine> lines);
  const LedgerLine& lineAt(int row) const { return lines_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::vector<LedgerLine> lines_;
};

/// An account's vouchers with the balance after each, following the cash book while it is open. `openStatement`,
/// when given, is what "Print / Download" does.
class AccountLedgerDialog final : public DialogFrame {
public:
  static AccountLedgerDialog* open(QWidget* over, AccountingNotifier& accounting, const Account& account,
                                   std::function<void()> openStatement = {});

  const LedgerRows& rows() const { return rows_; }

private:
  AccountLedgerDialog(QWidget* parent, AccountingNotifier& accounting, const Account& account,
                      std::function<void()> openStatement);
  void refresh();

  AccountingNotifier& accounting_;
  Account account_;
  LedgerRows rows_;
  TableView* table_ = nullptr;
  QWidget* list_ = nullptr;
  QWidget* empty_ = nullptr;
  Connection following_;
};

/// Asks whether to remove the account, naming its entries and balance where it has any, and removes it. True when it
/// was removed; false when the user kept it or the role refused (its toast says so).
QCoro::Task<bool> confirmRemoveAccount(CashBookParts parts, Account account);

}  // namespace ui
}  // namespace kelvaro
