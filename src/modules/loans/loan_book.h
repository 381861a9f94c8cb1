#pragma once

#include <QString>
#include <optional>
#include <utility>
#include <vector>

#include "core/result.h"
#include "data/models/account.h"
#include "data/models/loan_entry.h"
#include "data/models/voucher.h"
#include "data/records.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;
class UserPrompts;
class VoucherPosting;

/// One loan with its live repayments.
struct LoanSummary {
  Shared<LoanEntry> loan;
  Records<LoanEntry> repayments;  ///< Oldest first.

  Rupees repaid() const;
  /// What is still owed, held to 0 … the loan's amount.
  Rupees outstanding() const;
  bool isSettled() const { return outstanding() == 0; }
  bool isGiven() const { return loan->isGiven(); }
  /// Open, with a due date on a calendar day before `day`'s: a loan due today is not overdue yet.
  bool isOverdue(DateTime day) const;
};

/// The loans of one person in one direction.
struct PartyLoans {
  QString key;                     ///< The trimmed phone, else the trimmed name in lower case, else the loan's own id.
  QString name;                    ///< Of the newest loan.
  OptionalText phone;              ///< The newest loan's phone that is not blank.
  std::vector<LoanSummary> loans;  ///< Newest first.

  Rupees outstanding() const;
  Rupees repaid() const;
  Rupees principal() const;
};

/// What a new loan says.
struct LoanDraft {
  Shared<Account> account;
  Rupees amount = 0;
  DateTime date;
  QString direction;  ///< A `loan_direction`.
  std::optional<DateTime> dueDate;
  OptionalText note;
  QString partyName;
  OptionalText partyPhone;
};

/// What the shop lends ("given") and borrows ("taken"), with the repayments. Every loan and repayment moves money
/// through one manual voucher; cancelling an entry cancels its voucher. Nothing is kept between calls: each query
/// reads box "loans" afresh. Each write is one commit, voucher and entries together, so a refusal part way leaves
/// nothing behind.
///
/// A loan's branch is a tag written when it is added while a branch other than the main one is shown; its
/// repayments follow it. With `branchScoped`, every query sees only the loans of the branch shown.
class LoanBook {
public:
  LoanBook(DovraService& dovra, SyncTrigger& sync, UserPrompts& prompts, QString shopId, bool branchScoped);

  /// Refused without "accounting.create" (after the no-access toast), as `validateLoan`, or when the voucher is
  /// refused (after its toast).
  Result<> addLoan(const LoanDraft& draft, VoucherPosting& vouchers) const;
  static Result<> validateLoan(Rupees amount, const QString& partyName);

  /// Repays part or all of the loan. Refused without "accounting.create", as `validateRepayment`, or when the
  /// voucher is refused.
  Result<> addRepayment(const QString& loanId, const Account& account, Rupees amount, DateTime date,
                        const OptionalText& note, VoucherPosting& vouchers) const;
  static Result<> validateRepayment(Rupees amount, Rupees outstanding);

  /// Repays the person's loans of the direction, the oldest first, one repayment per loan that gets a part.
  Result<> repayParty(const QString& direction, const QString& partyKey, const Account& account, Rupees amount,
                      DateTime date, const OptionalText& note, VoucherPosting& vouchers) const;
  /// The open loans by date, the oldest first, each taking what it still owes of what is left. Gives what is left
  /// over and each loan's part.
  static std::pair<Rupees, std::vector<std::pair<LoanSummary, Rupees>>> allocate(std::vector<LoanSummary> loans,
                                                                                 Rupees amount);

  /// Repays loans given to a customer out of the advance the customer paid: the customer's receipts, the oldest
  /// first, are cancelled (the rest of a receipt is posted again on its date) and the money repays the loans, now,
  /// noted "Advance used". `accounts` are the shop's; `collections` the customer's receipts against invoices.
  Result<> repayFromAdvance(const QString& direction, const QString& partyKey, const Records<Account>& accounts,
                            Rupees amount, Rupees advance, const Records<Voucher>& collections,
                            VoucherPosting& vouchers) const;

  /// Cancels a loan without live repayments, or a repayment not made from an advance, with its voucher. Refused
  /// without "accounting.delete", and when the voucher's date is locked.
  Result<> cancel(const QString& entryId, VoucherPosting& vouchers) const;

  /// The live entries of the shop, in key order; of the branch shown with `branchScoped`.
  Records<LoanEntry> entries() const;
  /// The loans, of one direction when given, the newest first.
  std::vector<LoanSummary> summaries(const std::optional<QString>& direction = std::nullopt) const;
  /// The people owing or owed in the direction, the biggest outstanding first.
  std::vector<PartyLoans> parties(const QString& direction) const;
  /// The people of `summaries` (newest first, as `summaries` gives them) in the direction, as `parties` groups them.
  static std::vector<PartyLoans> partiesOf(std::vector<LoanSummary> summaries, const QString& direction);
  /// The loans of both directions of the person: by phone when both phones are given, else by name.
  std::vector<LoanSummary> forPerson(const OptionalText& name, const OptionalText& phone) const;

  Rupees outstandingTotal(const QString& direction) const;
  Rupees overdueTotal(const QString& direction, DateTime day) const;
  qint64 overdueCount(DateTime day) const;

  /// The note of a repayment made from an advance, as stored.
  static inline const QString advanceUsedNote = u"Advance used"_s;

private:
  /// The repayment's voucher and entry, without the role check, commit or sync.
  Result<> repay(const LoanSummary& summary, const Account& account, Rupees amount, DateTime date,
                 const OptionalText& note, VoucherPosting& vouchers) const;
  Result<> repayPeople(const QString& direction, const QString& partyKey, const Account& account, Rupees amount,
                       DateTime date, const OptionalText& note, VoucherPosting& vouchers) const;
  std::optional<LoanSummary> summaryOf(const QString& loanId) const;
  /// "LN-0001" for a loan, "LR-0001" for a repayment: one more than the shop's entries of that kind.
  QString nextNumber(const QString& kind) const;

  DovraService& dovra_;
  SyncTrigger& sync_;
  UserPrompts& prompts_;
  QString shopId_;
  bool branchScoped_;
};

}  // namespace kelvaro
