#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include "data/models/account.h"
#include "data/money.h"
#include "data/records.h"
#include "platform/date_time.h"

namespace kelvaro {

/// Money that a voucher would record, offered first to the open loans of the person it comes from or goes to.
struct LoanOfferRequest {
  Shared<Account> account;
  Rupees amount = 0;
  DateTime date;
  QString partyName;
  QString partyPhone;
  /// "receive" or "payment".
  QString type;
};

/// How the voucher form reaches the loans without knowing them: the loans book asks the user and applies what they
/// accept. The window installs the real one; tests answer as told.
class LoanOffer {
public:
  virtual ~LoanOffer() = default;
  /// The part of the amount applied to loans: 0 when the person has none or the user declined.
  virtual QCoro::Task<Rupees> offer(LoanOfferRequest request) = 0;
};

/// The answer while the program has no loans to offer to: nothing is applied.
class NoLoanOffer final : public LoanOffer {
public:
  QCoro::Task<Rupees> offer(LoanOfferRequest) override { co_return 0; }
};

}  // namespace kelvaro
