#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/util/list_sort.h"
#include "documents/actions/document_request.h"
#include "modules/loans/loan_book.h"
#include "platform/signal.h"
#include "ui/fields/party_name_field.h"

class QLabel;
class QLineEdit;

namespace kelvaro {

class AccountingNotifier;
class DovraService;
class LedgerDirectoryNotifier;
class LedgerPerson;
class LoanPeople;
struct LoanPersonRow;
class SyncTrigger;
class UserPrompts;

namespace ui {
class CardGrid;
class DateInput;
class PartHolder;
class PushButton;
class RegisterView;
class TextInput;
}  // namespace ui

/// What the loans page reads and writes through; every one must outlive the page.
struct LoansPageSources {
  DovraService& dovra;
  SyncTrigger& sync;
  UserPrompts& prompts;
  /// Posts and cancels the loans' vouchers, and holds the accounts.
  AccountingNotifier& accounting;
  LedgerDirectoryNotifier& directory;
  QString shopId;
  /// Saved customers and suppliers for what is typed into the name.
  std::function<std::vector<ui::PartyOption>(const QString& typed)> people;
  /// Opens a chat with the text; false when it could not be opened.
  std::function<bool(const OptionalText& phone, const QString& text)> sendWhatsApp;
  /// The shop's name in the reminder.
  std::function<QString()> shopName;
  documents::DocumentOpener openDocument;
};

/// The page of "/accounts/loans": money lent and money borrowed in the branch shown. Two tabs choose the direction,
/// with what is still out on each; a banner tells what is past its due date; the people of the direction are cards,
/// filtered by status and search and sorted; the person opened shows their loans, each with its repayments and the
/// buttons that cancel them, and the form that records a repayment (the oldest loan first), repays from a
/// customer's advance, or reminds on WhatsApp. The form beside the list records a new loan. The loans are read once
/// per change of the boxes they follow; tabs, chips, search and sort only filter what was read.
class LoansScreen final : public QWidget {
public:
  enum class Show { open, settled, all };

  explicit LoansScreen(LoansPageSources sources, QWidget* parent = nullptr);
  ~LoansScreen() override;

  ui::RegisterView* view() const { return view_; }
  const LoanPeople& people() const { return *people_; }
  ui::CardGrid* grid() const { return grid_; }
  const QString& direction() const { return direction_; }
  /// Who is open, or none.
  const std::optional<QString>& expanded() const { return expanded_; }
  /// The people of a direction with something owing, and what they owe, whatever the filters.
  std::pair<qint64, Rupees> tabFigures(const QString& direction) const;

  void setDirection(const QString& direction);
  void setShow(Show show);
  void setSort(std::optional<ListSort> sort);
  /// Opens the person of `key`, or closes them when they are open.
  void toggle(const QString& key);
  void save();
  void repay();
  void useAdvance();
  void remind();
  void cancel(const QString& entryId);
  void print();
  QString printSubtitle() const;

  QLineEdit* nameEdit() const;
  QLineEdit* phoneEdit() const { return phone_; }
  QLineEdit* amountEdit() const { return amount_; }
  QLineEdit* noteEdit() const { return note_; }
  QLineEdit* repayAmountEdit() const { return repayAmount_; }
  ui::PushButton* advanceButton() const { return advance_; }
  ui::PushButton* remindButton() const { return remind_; }
  /// The customer whose advance can repay the open person's loans given, or null.
  const LedgerPerson* customerOfOpen() const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void reload();
  void showPeople();
  void showTabs();
  void showChips();
  void showForm();
  void showAccounts();
  void showOpen();
  std::vector<std::shared_ptr<const LoanPersonRow>> listed() const;
  const LoanPersonRow* openRow() const;
  /// The account money goes to: the chosen one while it is listed, else the first listed; null without any.
  Shared<Account> accountFor(const std::optional<QString>& chosen) const;
  QWidget* accountPicker(bool lending, std::optional<QString>& chosen) const;
  QWidget* loanBlock(const LoanSummary& loan);
  std::vector<ui::PartyOption> candidates(const QString& typed) const;
  LoanBook book() const;

  LoansPageSources sources_;
  QString direction_;
  Show show_ = Show::open;
  std::optional<ListSort> sort_;
  QString search_;
  bool busy_ = false;
  std::optional<QString> expanded_;
  std::optional<QString> loanAccount_;
  std::optional<QString> repayAccount_;
  DateTime loanDate_;
  std::optional<DateTime> dueDate_;
  DateTime repayDate_;
  DateTime today_;

  /// Read once per change.
  std::vector<std::shared_ptr<const LoanPersonRow>> given_;
  std::vector<std::shared_ptr<const LoanPersonRow>> taken_;
  Rupees overdueGiven_ = 0;
  Rupees overdueTaken_ = 0;
  std::vector<ui::PartyOption> loanParties_;
  Records<Account> accounts_;
  QString emptyTitle_;

  LoanPeople* people_;
  ui::RegisterView* view_ = nullptr;
  ui::CardGrid* grid_ = nullptr;
  ui::PartHolder* tabs_ = nullptr;
  ui::PartHolder* banner_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  // The person opened.
  QWidget* open_ = nullptr;
  QLabel* openName_ = nullptr;
  ui::PartHolder* blocks_ = nullptr;
  QWidget* repayForm_ = nullptr;
  QLabel* repayTitle_ = nullptr;
  QLineEdit* repayAmount_ = nullptr;
  ui::PartHolder* repayAccounts_ = nullptr;
  ui::DateInput* repayDateInput_ = nullptr;
  QLineEdit* repayNote_ = nullptr;
  ui::PushButton* repayButton_ = nullptr;
  ui::PushButton* advance_ = nullptr;
  ui::PushButton* remind_ = nullptr;
  // The new loan.
  QLabel* formTitle_ = nullptr;
  ui::PartyNameField* name_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QLineEdit* amount_ = nullptr;
  ui::PartHolder* loanAccounts_ = nullptr;
  ui::DateInput* loanDateInput_ = nullptr;
  ui::DateInput* dueDateInput_ = nullptr;
  QLineEdit* note_ = nullptr;
  ui::PushButton* saveButton_ = nullptr;
  Connection newDay_;
};

}  // namespace kelvaro
