#pragma once

#include <QAbstractTableModel>
#include <QWidget>
#include <optional>

#include "data/models/account.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "platform/date_time.h"
#include "platform/signal.h"

class QLineEdit;

namespace kelvaro {

class AccountingNotifier;
class DovraService;
class UserPrompts;

namespace ui {
class DateInput;
class DropdownInput;
class PartHolder;
class PushButton;
class TableView;
}  // namespace ui

/// The latest transfers, as painted rows.
class AccountTransferRows final : public QAbstractTableModel {
public:
  enum Column { transfer, amount, columnCount_ };

  void show(Records<Voucher> payments);
  const Shared<Voucher>& paymentAt(int row) const { return payments_.at(static_cast<size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  Records<Voucher> payments_;
};

/// The page of "/accounts/transfer": money moved from one active account to another, as two vouchers, with the
/// latest transfers beside it. Its date is now whenever the page is shown and after each transfer, unless the user
/// picked one. Refreshes when shown and when the books change while it is shown.
class AccountTransferScreen final : public QWidget {
public:
  /// All must outlive the page.
  AccountTransferScreen(DovraService& dovra, AccountingNotifier& accounting, UserPrompts& prompts,
                        QWidget* parent = nullptr);

  ui::DropdownInput* fromInput() const { return from_; }
  ui::DropdownInput* toInput() const { return to_; }
  QLineEdit* amountEdit() const { return amount_; }
  QLineEdit* noteEdit() const { return note_; }
  ui::DateInput* dateInput() const { return date_; }
  ui::PushButton* transferButton() const { return send_; }
  const AccountTransferRows& recent() const { return recent_; }
  void refresh();
  void transfer();

protected:
  void showEvent(QShowEvent* event) override;

private:
  /// The active account of that id; null when there is none.
  Shared<Account> choosable(const QString& id) const;
  void showAccounts(ui::DropdownInput* input, std::optional<QString>& chosen);

  DovraService& dovra_;
  AccountingNotifier& accounting_;
  UserPrompts& prompts_;
  std::optional<QString> fromId_;
  std::optional<QString> toId_;
  DateTime when_;
  bool datePicked_ = false;
  bool filling_ = false;
  ui::DropdownInput* from_ = nullptr;
  ui::DropdownInput* to_ = nullptr;
  QLineEdit* amount_ = nullptr;
  QLineEdit* note_ = nullptr;
  ui::DateInput* date_ = nullptr;
  ui::PushButton* send_ = nullptr;
  AccountTransferRows recent_;
  ui::TableView* recentTable_ = nullptr;
  QWidget* noTransfers_ = nullptr;
};

}  // namespace kelvaro
