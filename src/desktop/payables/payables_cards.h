#pragma once

#include <QDate>
#include <QStandardItemModel>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "modules/ledger/ledger_directory.h"
#include "platform/date_time.h"

class QLabel;
class QLineEdit;

namespace kelvaro {

class AccountingNotifier;
class DovraService;
class SyncTrigger;
class UserPrompts;

namespace ui {
class DateInput;
class DropdownInput;
class PartHolder;
class PushButton;
class TextInput;
}  // namespace ui

/// What the two cards of the payments due page read and write through; every one must outlive them.
struct PayablesCardSources {
  DovraService& dovra;
  SyncTrigger& sync;
  UserPrompts& prompts;
  AccountingNotifier& accounting;
  QString shopId;
  /// Makes the customer the person of the statement and opens it.
  std::function<void(const LedgerPerson& person)> openStatement;
};

/// The people the cards offer, made once per build of the directory: the suppliers, and the customers, who have
/// something outstanding, in the directory's order, each as its name and what it owes. The value is the key.
class OfferedPeople {
public:
  /// Makes the lists again when `directory` is another build than the one they were made from.
  void follow(std::shared_ptr<const LedgerDirectory> directory);
  QStandardItemModel* of(bool suppliers) { return suppliers ? &suppliers_ : &customers_; }
  /// The offered person of that key, or null.
  const LedgerPerson* find(bool suppliers, const QString& key) const;
  const LedgerDirectory* directory() const { return directory_.get(); }
  /// While the lists are made again.
  bool filling() const { return filling_; }

private:
  std::shared_ptr<const LedgerDirectory> directory_;
  bool filling_ = false;
  QStandardItemModel suppliers_;
  QStandardItemModel customers_;
};

/// "Pay or receive cash now": a voucher to a supplier or from a customer at once, from or into a cash or bank
/// account. A customer who owes nothing on invoices but pays a qist plan is sent to their statement instead.
class PayNowCard final : public QWidget {
public:
  PayNowCard(PayablesCardSources sources, OfferedPeople& people, QWidget* parent = nullptr);

  /// After a change of the directory or the accounts.
  void refresh();
  void setSupplier(bool supplier);
  void choose(const QString& key);
  void record();

  QLineEdit* amount() const { return amount_; }
  QLineEdit* note() const { return note_; }
  std::optional<QString> chosen() const { return chosen_; }

private:
  const LedgerPerson* party() const;
  void showParty();

  PayablesCardSources sources_;
  OfferedPeople& people_;
  bool supplier_ = true;
  std::optional<QString> chosen_;
  std::optional<QString> account_;
  bool busy_ = false;
  ui::PartHolder* switch_;
  ui::PartHolder* picker_;
  ui::PartHolder* accounts_;
  QLabel* nobody_;
  QWidget* qist_;
  QWidget* form_;
  QLabel* balance_;
  QLabel* hint_;
  ui::TextInput* amountField_;
  QLineEdit* amount_;
  QLineEdit* note_;
  ui::PushButton* button_;
};

/// "Payment plan & credit days": spreads a supplier's or a customer's balance over dated payments, and keeps a
/// supplier's credit days for its new purchases on credit.
class PlanCard final : public QWidget {
public:
  PlanCard(PayablesCardSources sources, OfferedPeople& people, QWidget* parent = nullptr);

  void refresh();
  void setSupplier(bool supplier);
  void choose(const QString& key);
  void setFixed(bool fixed);
  void setMonthly(bool monthly);
  void setFirstDate(QDate day);
  void create();
  void saveCreditDays();

  QLineEdit* total() const { return total_; }
  QLineEdit* payments() const { return payments_; }
  QLineEdit* each() const { return each_; }
  QLineEdit* daysBetween() const { return daysBetween_; }
  QLineEdit* creditDays() const { return creditDays_; }
  std::optional<QString> chosen() const { return chosen_; }

private:
  const LedgerPerson* party() const;
  void showParty();
  void showShape();

  PayablesCardSources sources_;
  OfferedPeople& people_;
  bool supplier_ = true;
  std::optional<QString> chosen_;
  bool fixed_ = false;
  bool monthly_ = true;
  DateTime first_;
  bool busy_ = false;
  ui::PartHolder* switch_;
  ui::PartHolder* picker_;
  ui::PartHolder* shapeSwitch_;
  ui::PartHolder* everySwitch_;
  QLabel* nobody_;
  QWidget* terms_;
  ui::PushButton* saveDays_;
  ui::TextInput* paymentsField_;
  ui::TextInput* eachField_;
  ui::TextInput* daysField_;
  QLineEdit* total_;
  QLineEdit* payments_;
  QLineEdit* each_;
  QLineEdit* daysBetween_;
  QLineEdit* creditDays_;
  ui::DateInput* firstInput_;
  ui::PushButton* button_;
};

}  // namespace kelvaro
