/*
 * Records the sale of a phone, for cash or on qist, and asks the questions that come before it.
 * SaleChecks::pass() comes first: it tests the permission and puts a sale over the credit limit to
 * the user. SaleRecorder::record() then does its own checks, works out the credit used and writes
 * the phone, its salesman and any payments in one commit. Both rely on creditUsedBy(), so the
 * limit is tested with the same credit rule that the sale is recorded with.
 */
#include "modules/khata/sale_recorder.h"

#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "data/models/user_model.h"
#include "data/record_id.h"
#include "l10n/app_trans.h"
#include "modules/accounting/date_lock.h"
#include "modules/khata/khata_session.h"
#include "modules/khata/phone_actions.h"
#include "modules/ledger/customer_account.h"
#include "modules/sales/salesmen.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

// The answer where no new debt arises: not over the limit, whatever the shop's mode.
CreditCheck noCheck() {
  return {.over = false, .mode = credit_limit_mode::off, .limit = std::nullopt, .outstanding = 0, .excess = 0};
}

/// The whole instalments of what is left after the down payment, rounded up; 0 without a count.
Rupees perMonthOf(Rupees price, Rupees downPayment, qint64 count) {
  if (count <= 0) return 0;
  const Rupees rest = price - downPayment;
  // Integer division drops the remainder, so one rupee is added when there is one. A price of
  // 50000 with 10000 down over 3 months leaves 40000, which gives 13333 and a remainder of 1, so
  // 13334 a month. The instalments together may therefore come to slightly more than the rest.
  return rest / count + (rest % count > 0 ? 1 : 0);
}

// The payment is dated on the day of the sale, which may differ from the moment of entry kept in
// createdAt.
InstallmentEntry entryOf(const QString& phoneId, const SaleDraft& draft, Rupees amount, const QString& note) {
  InstallmentEntry entry;
  entry.clientId = newUuid();
  entry.phoneClientId = phoneId;
  entry.paymentDate = draft.sellDate;
  entry.amount = amount;
  entry.paymentMethod = draft.paymentMethod;
  entry.note = note;
  entry.isSynced = false;
  entry.createdAt = Clock::now();
  return entry;
}

}  // namespace

SaleRecorder::SaleRecorder(DovraService& dovra, SyncTrigger& sync) : dovra_(dovra), sync_(sync) {}

// A cash sale needs no customer. On qist a name or number of only blanks counts as missing, and
// the name is asked for first.
OptionalText SaleRecorder::qistProblem(const OptionalText& buyerName, const OptionalText& buyerPhone,
                                       bool isInstallment) {
  if (!isInstallment) return std::nullopt;
  if (!trimmedOrNone(buyerName)) return "A qist sale needs the customer: enter the buyer name."_tr;
  if (!trimmedOrNone(buyerPhone)) return "A qist sale needs the customer: enter the buyer phone number."_tr;
  return std::nullopt;
}

Rupees SaleRecorder::buyerCreditAvailable(const OptionalText& buyerName, const OptionalText& buyerPhone) const {
  const OptionalText key = CustomerAccount::keyFor(buyerName, buyerPhone);
  // Without a key there is no account to look up, so an unnamed buyer has no credit.
  if (!key) return 0;
  return CustomerAccount::creditAvailable(*key, dovra_.box(boxes::phones).records(),
                                          dovra_.box(boxes::saleReversals).records());
}

Rupees SaleRecorder::creditUsedBy(const SaleDraft& draft) const {
  if (!draft.useBuyerCredit) return 0;
  // On qist the down payment is paid in money, so credit can only cover the rest.
  const Rupees coverable = draft.isInstallment ? draft.sellPrice - draft.downPayment : draft.sellPrice;
  // With a price of 50000 and 10000 down, a buyer holding 60000 of credit uses 40000. The inner
  // maximum keeps the upper bound from falling below 0 when the down payment exceeds the price;
  // std::clamp needs its bounds in order.
  return std::clamp<Rupees>(buyerCreditAvailable(draft.buyerName, draft.buyerPhone), 0, std::max<Rupees>(coverable, 0));
}

CreditCheck SaleRecorder::checkCreditLimit(const SaleDraft& draft) const {
  if (!draft.isInstallment) return noCheck();
  // Only the new debt is tested: 50000 less 10000 down and 5000 of credit leaves 35000.
  return checkCreditLimit(draft.sellPrice - draft.downPayment - creditUsedBy(draft), draft.buyerName, draft.buyerPhone);
}

CreditCheck SaleRecorder::checkCreditLimit(Rupees amount, const OptionalText& buyerName,
                                           const OptionalText& buyerPhone) const {
  if (amount <= 0) return noCheck();
  // What is still owed on one phone: its sale price, or 0 without one, less the payments counted
  // by paidFor().
  const auto owedOn = [this](const PhoneRecord& phone) {
    return phone.sellPrice.value_or(0) - PhoneActions::paidFor(dovra_, phone.clientId);
  };
  return CreditLimit::check(amount, buyerName, buyerPhone, shopCreditMode(), owedOn,
                            dovra_.box(boxes::phones).records(), dovra_.box(boxes::customerProfiles).records());
}

bool SaleRecorder::canOverrideCreditLimit() {
  const auto user = sessionUser();
  return user && user->canAccessCreditOverride();
}

QString SaleRecorder::shopCreditMode() const {
  const auto shop = dovra_.box(boxes::shops).get(sessionShopId());
  // A shop that is not found or has no mode set counts as "off".
  return shop && !shop->creditLimitMode.isEmpty() ? shop->creditLimitMode : credit_limit_mode::off;
}

// Does not test the permission or the credit limit; SaleChecks::pass() does that beforehand. Each
// refusal here comes before the commit, so a refused sale writes nothing.
Result<> SaleRecorder::record(const PhoneRecord& phone, const SaleDraft& draft) {
  if (auto locked = DateLock(dovra_).check(sessionShopId(), draft.sellDate); !locked) return locked;
  if (const OptionalText problem = qistProblem(draft.buyerName, draft.buyerPhone, draft.isInstallment)) {
    return refuse(*problem);
  }
  // The sale is built on the record this returns, not on the caller's `phone`, which may have been
  // read earlier.
  const auto stored = phoneStillInStock(dovra_, phone);
  if (!stored) return std::unexpected(stored.error());

  // On qist, 10000 down and 5000 of credit make 15000 paid. For a cash sale the full price already
  // counts as paid, so the credit is noted in creditApplied but not added again.
  const Rupees paidNow = draft.isInstallment ? draft.downPayment : draft.sellPrice;
  const Rupees creditUsed = creditUsedBy(draft);
  const DateTime now = Clock::now();
  PhoneRecord sold = **stored;
  PhoneSale sale{.date = draft.sellDate,
                 .price = draft.sellPrice,
                 .buyerName = draft.buyerName,
                 .buyerPhone = draft.buyerPhone,
                 .buyerCnic = draft.buyerCnic,
                 .paymentMethod = draft.paymentMethod,
                 .paymentRef = draft.paymentRef,
                 .returnWindowDays = draft.returnWindowDays,
                 .warrantyDays = draft.warrantyDays,
                 .creditApplied = creditUsed,
                 .paid = draft.isInstallment ? paidNow + creditUsed : paidNow};
  if (draft.isInstallment) {
    sale.qist = QistTerms{.count = draft.installmentCount,
                          .perMonth = perMonthOf(draft.sellPrice, draft.downPayment, draft.installmentCount),
                          .dayOfMonth = draft.installmentDayOfMonth,
                          .guarantor = draft.guarantor};
  }
  writeSale(sold, sale, now);

  const OptionalText salesman = draft.soldBy ? draft.soldBy : sessionUserName();
  // The phone and the records that depend on it go into the same commit, and the sync is asked for
  // only after it returns.
  dovra_.dovra().commit([&] {
    dovra_.box(boxes::phones).put(sold.clientId, sold);
    if (salesman) Salesmen(dovra_, sessionShopId(), sync_).assign(sold.clientId, salesman);
    if (draft.isInstallment) {
      Box<InstallmentEntry>& entries = dovra_.box(boxes::installments);
      // Down payment and credit become separate entries so the log of payments tells money from
      // credit. An amount of 0 leaves no entry, and a cash sale writes none at all.
      for (const auto& [amount, note] : {std::pair{paidNow, u"Down payment"_s}, {creditUsed, u"Credit applied"_s}}) {
        if (amount <= 0) continue;
        InstallmentEntry entry = entryOf(sold.clientId, draft, amount, note);
        entries.put(entry.clientId, entry);
      }
    }
  });
  sync_.triggerSync();
  return {};
}

// Hands the draft on by value: the coroutine may be suspended while the user decides, and a
// reference could outlive the caller's draft. The recorder and the prompts are passed as pointers
// and must live until the task ends.
QCoro::Task<bool> SaleChecks::pass(const SaleRecorder& recorder, UserPrompts& prompts, const SaleDraft& draft) {
  return passing(&recorder, &prompts, draft);
}

QCoro::Task<bool> SaleChecks::passing(const SaleRecorder* recorder, UserPrompts* prompts, SaleDraft draft) {
  if (Access::deny(permission::salesCreate, *prompts)) co_return false;
  const CreditCheck check = recorder->checkCreditLimit(draft);
  // A yes given earlier on this object still holds, so trying the same sale again does not ask
  // twice.
  if (!check.over || overrideConfirmed_) co_return true;
  if (!co_await asking(prompts, check, SaleRecorder::canOverrideCreditLimit())) co_return false;
  overrideConfirmed_ = true;
  co_return true;
}

// Only asks; unlike pass(), it does not remember the answer.
QCoro::Task<bool> SaleChecks::confirmOverLimit(UserPrompts& prompts, const CreditCheck& check, bool mayOverride) {
  return asking(&prompts, check, mayOverride);
}

QCoro::Task<bool> SaleChecks::asking(UserPrompts* prompts, CreditCheck check, bool mayOverride) {
  // In "warn" mode anyone may go on. In other modes it takes the right to override, and without it
  // the question carries the text that refers the user to the owner.
  const bool mayProceed = check.mode == credit_limit_mode::warn || mayOverride;
  OverLimitQuestion question{
      .title = check.blocks() ? "creditLimitBlocked"_tr : "creditLimitWarning"_tr,
      .message = "creditLimitDetail"_tr.trParams({{"over", PkrFormatter::formatNoPrefix(check.excess)},
                                                  {"limit", PkrFormatter::formatNoPrefix(check.limit.value_or(0))},
                                                  {"owed", PkrFormatter::formatNoPrefix(check.outstanding)}}),
      .refusal = mayProceed ? QString() : "creditLimitAskOwner"_tr,
      .proceedLabel = check.blocks() ? "Override and sell"_tr : "Sell anyway"_tr,
      .mayProceed = mayProceed};
  co_return co_await prompts->confirmOverLimit(std::move(question));
}

}  // namespace kelvaro
