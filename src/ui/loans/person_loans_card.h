#pragma once

#include <QWidget>
#include <optional>

#include "data/money.h"
#include "modules/ledger/ledger_person.h"
#include "modules/loans/loan_book.h"

namespace kelvaro {

class DovraService;
class LedgerDirectoryNotifier;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PartHolder;
}

/// What the loans card reads through; every one must outlive the card.
struct PersonLoansSources {
  DovraService& dovra;
  SyncTrigger& sync;
  UserPrompts& prompts;
  LedgerDirectoryNotifier& directory;
  QString shopId;
};

/// The loans of one customer or supplier, for the side column of the person's page: what is open on each side, the
/// net position once the person's other balances count (what the person owes the shop is their debit, what the
/// shop owes them their credit, so a supplier the shop owes reads "you owe him"), and one line per loan of every
/// branch, with "Open Loans". Nothing at all while the person has no loan.
///
/// While shown it follows the loans, the vouchers, the accounts and the directory.
class PersonLoansCard final : public QWidget {
public:
  /// The figures the card reads out, worked out at each refresh.
  struct Figures {
    Rupees given = 0;  ///< Owed to the shop on loans.
    Rupees taken = 0;  ///< Owed by the shop on loans.
    Rupees receivable = 0;
    Rupees payable = 0;
    Rupees net() const { return given + receivable - taken - payable; }
  };

  explicit PersonLoansCard(PersonLoansSources sources, QWidget* parent = nullptr);

  void setPerson(const LedgerPerson& person);
  const Figures& figures() const { return figures_; }
  const std::vector<LoanSummary>& loans() const { return loans_; }
  /// The net line as shown; empty without one.
  QString netLine() const { return netLine_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  struct Shown {
    QString key;
    QString name;
    OptionalText phone;
    bool supplier = false;
  };
  void refresh();

  PersonLoansSources sources_;
  std::optional<Shown> person_;
  std::vector<LoanSummary> loans_;
  Figures figures_;
  QString netLine_;
  ui::PartHolder* body_;
};

}  // namespace kelvaro
