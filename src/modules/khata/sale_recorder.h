#pragma once

#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

#include "core/result.h"
#include "data/models/phone_record.h"
#include "modules/khata/phone_sale.h"
#include "modules/ledger/credit_limit.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;
class UserPrompts;

/// The sale of one phone as the mark-sold form gives it.
struct SaleDraft {
  DateTime sellDate;
  Rupees sellPrice = 0;
  OptionalText buyerName;
  OptionalText buyerPhone;
  OptionalText buyerCnic;
  /// A payment token.
  QString paymentMethod = u"cash"_s;
  OptionalText paymentRef;
  std::optional<qint64> returnWindowDays;
  std::optional<qint64> warrantyDays;
  bool isInstallment = false;
  Rupees downPayment = 0;
  qint64 installmentCount = 1;
  std::optional<qint64> installmentDayOfMonth;
  bool useBuyerCredit = false;
  /// None: the signed-in user.
  OptionalText soldBy;
  Guarantor guarantor;
};

/// Records the sale of one phone in stock and answers the questions a sale form asks first: the buyer's store
/// credit, the credit limit and who may sell over it. The session's shop is the one read at each call.
class SaleRecorder {
public:
  /// Must outlive neither the store nor the sync trigger.
  SaleRecorder(DovraService& dovra, SyncTrigger& sync);

  /// Writes the sale onto the phone as stored now, names the salesman and, on qist, writes the down payment and the
  /// credit used as instalment entries, all in one commit, then asks for a sync. Refused, with nothing written, when
  /// the sale date is locked (titled "Books locked"), a qist sale lacks its customer, or the phone is missing,
  /// deleted or sold meanwhile. A failing disk throws with nothing written.
  Result<> record(const PhoneRecord& phone, const SaleDraft& draft);

  /// The refusal of a qist sale without the buyer's name or phone; none otherwise.
  static OptionalText qistProblem(const OptionalText& buyerName, const OptionalText& buyerPhone, bool isInstallment);

  /// The store credit the buyer has to spend; 0 without a name or phone.
  Rupees buyerCreditAvailable(const OptionalText& buyerName, const OptionalText& buyerPhone) const;
  /// The credit the draft sets against its sale: none unless asked for, and no more than the price, less the down
  /// payment on qist.
  Rupees creditUsedBy(const SaleDraft& draft) const;
  /// The credit-limit verdict for the part of a qist sale left owing; never over for a cash sale.
  CreditCheck checkCreditLimit(const SaleDraft& draft) const;
  /// The verdict for `amount` left owing by the buyer, as a till sale on qist asks it.
  CreditCheck checkCreditLimit(Rupees amount, const OptionalText& buyerName, const OptionalText& buyerPhone) const;

  /// Whether the signed-in user may sell over a blocking limit: the owner, or a user granted it.
  static bool canOverrideCreditLimit();
  /// The session shop's credit-limit mode; "off" without a shop record or a mode.
  QString shopCreditMode() const;

private:
  DovraService& dovra_;
  SyncTrigger& sync_;
};

/// The checks of one sale form before it records: the right to sell, then the credit limit. One per form.
class SaleChecks {
public:
  /// True when the sale may be recorded. Without "sales.create" false, after the no-access toast. Over the limit,
  /// the user is asked (`confirmOverLimit`) unless they confirmed it on this form before.
  QCoro::Task<bool> pass(const SaleRecorder& recorder, UserPrompts& prompts, const SaleDraft& draft);
  bool overrideConfirmed() const { return overrideConfirmed_; }

  /// Asks whether to sell over the limit of `check`: anyone may under "warn", only `mayOverride` under "block".
  /// True only when the user chose to sell.
  static QCoro::Task<bool> confirmOverLimit(UserPrompts& prompts, const CreditCheck& check, bool mayOverride);

private:
  // The coroutines hold copies and pointers: a caller's reference would not outlive the first suspension.
  QCoro::Task<bool> passing(const SaleRecorder* recorder, UserPrompts* prompts, SaleDraft draft);
  static QCoro::Task<bool> asking(UserPrompts* prompts, CreditCheck check, bool mayOverride);

  bool overrideConfirmed_ = false;
};

}  // namespace kelvaro
