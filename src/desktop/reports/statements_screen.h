#pragma once

#include <QDate>
#include <QWidget>
#include <optional>

#include "modules/reports/financial_statements.h"
#include "platform/date_time.h"
#include "platform/observable.h"
#include "platform/signal.h"

class QLabel;

namespace kelvaro {

class BalanceSheetView;
class DovraService;
class ExpenseList;
class LedgerDirectoryNotifier;
class SyncTrigger;
class UserPrompts;

namespace ui {
class DialogFrame;
class PartHolder;
class PushButton;
}  // namespace ui

/// The page of "/reports/statements": the shop's position at this moment over all its records, every branch's,
/// as the balance sheet, the trial balance and the lock on its books. Its figures are worked out once when it is
/// shown, once for each burst of changes of a book it reads while it is shown, and on a new day; a hidden page
/// computes nothing. Only the owner sets, moves or clears the lock, and is checked again when pressing.
class StatementsScreen final : public QWidget {
public:
  struct Parts {
    DovraService& dovra;
    LedgerDirectoryNotifier& directory;
    const ExpenseList& expenses;
    const Observable<QString>& shopId;
    UserPrompts& prompts;
    SyncTrigger& sync;
  };

  /// Every part must outlive the page.
  explicit StatementsScreen(Parts parts, QWidget* parent = nullptr);

  /// The figures last worked out.
  const FinancialStatements& statements() const { return statements_; }
  BalanceSheetView* sheetView() const { return sheet_; }
  QLabel* lockStatus() const { return lockStatus_; }
  /// Null for anyone but the owner; "Unlock" also while nothing is locked.
  ui::PushButton* lockButton() const { return lockButton_; }
  ui::PushButton* unlockButton() const { return unlockButton_; }
  /// How many times the figures have been worked out.
  int refreshes() const { return refreshes_; }

  /// Whether the signed-in user's record is the owner's; not without a record.
  static bool signedInAsOwner();
  /// The day the lock picker opens on: the locked-through day when it is not after yesterday, else yesterday.
  static QDate pickerStart(std::optional<DateTime> lockedThrough);

  void refresh();
  /// Opens the picker of the last locked day; its dialog.
  ui::DialogFrame* pickLock();
  /// Locks the books through the day (the owner's only), or unlocks them with none.
  void setLock(std::optional<QDate> day);

protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  /// Lays the parts out inside the shell, or as a page on its own.
  void arrange(bool insideShell);
  QWidget* trialCard() const;
  QWidget* lockCard();

  Parts parts_;
  FinancialStatements statements_{FinancialInputs{}};
  ui::PartHolder* sheetPlace_ = nullptr;
  ui::PartHolder* trialPlace_ = nullptr;
  ui::PartHolder* lockPlace_ = nullptr;
  BalanceSheetView* sheet_ = nullptr;
  QLabel* lockStatus_ = nullptr;
  ui::PushButton* lockButton_ = nullptr;
  ui::PushButton* unlockButton_ = nullptr;
  int refreshes_ = 0;
  Connection newDay_;
};

}  // namespace kelvaro
