#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

#include <QCoro/QCoroTask>

#include "core/interaction/loan_offer.h"

namespace kelvaro {

class AccountingNotifier;
class DovraService;
class SyncTrigger;
class UserPrompts;

/// What the offer reads and writes through, for the shop signed in; every one must outlive the offer.
struct LoanOfferSources {
  DovraService& dovra;
  SyncTrigger& sync;
  UserPrompts& prompts;
  AccountingNotifier& accounting;
  QString shopId;
};

/// Offers a voucher's money to the person's open loans of the voucher's side, of every branch: money received
/// repays loans given, money paid out repays loans taken. Asks over `view` how much of the amount to apply, at most
/// the amount and what the person still owes, and repays the person's loans with it, the oldest first. Gives what
/// was applied: 0 without a name and a phone, without an open loan, when the user keeps the money separate, when
/// `view` has gone, or when the repayment was refused (after its error toast).
QCoro::Task<Rupees> offerLoanRepayment(QPointer<QWidget> view, LoanOfferSources sources, LoanOfferRequest request);

/// The offer the voucher form asks: `offerLoanRepayment` over the window in front, for the shop signed in at the
/// moment it asks.
class LoanRepaymentOffer final : public LoanOffer {
public:
  explicit LoanRepaymentOffer(std::function<LoanOfferSources()> sources) : sources_(std::move(sources)) {}
  QCoro::Task<Rupees> offer(LoanOfferRequest request) override;

private:
  std::function<LoanOfferSources()> sources_;
};

}  // namespace kelvaro
