#include "modules/loans/loan_book.h"

#include <algorithm>
#include <unordered_map>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/models/party_type.h"
#include "data/party_key.h"
#include "data/record_id.h"
#include "data/record_indexes.h"
#include "l10n/app_trans.h"
#include "modules/branches/record_branch.h"
#include "modules/payables/voucher_posting.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

QString describe(const AppTrans& label, const OptionalText& note) {
  const QString trimmed = orEmpty(note).trimmed();
  return trimmed.isEmpty() ? label.tr() : label.tr() + u" · "_s + trimmed;
}

QString keyOf(const LoanEntry& loan) {
  return partyKeyOf(loan.partyPhone, loan.partyName).value_or(loan.clientId);
}

}  // namespace

Rupees LoanSummary::repaid() const {
  Rupees sum = 0;
  for (const auto& repayment : repayments) sum += repayment->amount;
  return sum;
}

Rupees LoanSummary::outstanding() const {
  return std::clamp<Rupees>(loan->amount - repaid(), 0, std::max<Rupees>(loan->amount, 0));
}

bool LoanSummary::isOverdue(DateTime day) const {
  return loan->dueDate && !isSettled() && loan->dueDate->dayNumber() < day.dayNumber();
}

Rupees PartyLoans::outstanding() const {
  Rupees sum = 0;
  for (const LoanSummary& summary : loans) sum += summary.outstanding();
  return sum;
}

Rupees PartyLoans::repaid() const {
  Rupees sum = 0;
  for (const LoanSummary& summary : loans) sum += summary.repaid();
  return sum;
}

Rupees PartyLoans::principal() const {
  Rupees sum = 0;
  for (const LoanSummary& summary : loans) sum += summary.loan->amount;
  return sum;
}

LoanBook::LoanBook(DovraService& dovra, SyncTrigger& sync, UserPrompts& prompts, QString shopId, bool branchScoped)
    : dovra_(dovra), sync_(sync), prompts_(prompts), shopId_(std::move(shopId)), branchScoped_(branchScoped) {}

Result<> LoanBook::validateLoan(Rupees amount, const QString& partyName) {
  if (partyName.trimmed().isEmpty()) return refuse("Enter the name."_tr);
  if (amount <= 0) return refuse("Enter the amount."_tr);
  return {};
}

Result<> LoanBook::validateRepayment(Rupees amount, Rupees outstanding) {
  if (amount < 1) return refuse("Enter the amount."_tr);
  if (amount > outstanding) return refuse("That is more than is still owed."_tr);
  return {};
}

QString LoanBook::nextNumber(const QString& kind) const {
  Box<LoanEntry>& loans = dovra_.box(boxes::loans);
  const qsizetype count = qsizetype(record_index::loansByShopAndKind(loans).find(shopId_ + u'|' + kind).size());
  return (kind == loan_kind::principal ? u"LN-"_s : u"LR-"_s) + QString::number(count + 1).rightJustified(4, u'0');
}

Result<> LoanBook::addLoan(const LoanDraft& draft, VoucherPosting& vouchers) const {
  if (Access::deny(permission::accountingCreate, prompts_)) return refuse(Access::deniedMessage());
  if (Result<> valid = validateLoan(draft.amount, draft.partyName); !valid) return valid;

  const bool given = draft.direction == loan_direction::given;
  const Result<> added = dovra_.dovra().commit([&]() -> Result<> {
    const Shared<Voucher> voucher =
        vouchers.addVoucher({.account = draft.account,
                             .amount = draft.amount,
                             .date = draft.date,
                             .description = describe(given ? "Loan given"_tr : "Loan taken"_tr, draft.note),
                             .partyType = party_type::other,
                             .type = given ? voucher_type::payment : voucher_type::receive,
                             .partyName = draft.partyName,
                             .partyPhone = draft.partyPhone});
    if (!voucher) return refuse("The loan could not be saved."_tr);
    const DateTime now = Clock::now();
    LoanEntry loan;
    loan.clientId = loan.loanId = newUuid();
    loan.shopId = shopId_;
    loan.number = nextNumber(loan_kind::principal);
    loan.direction = draft.direction;
    loan.kind = loan_kind::principal;
    loan.partyName = draft.partyName.trimmed();
    loan.partyPhone = trimmedOrNone(draft.partyPhone);
    loan.amount = draft.amount;
    loan.date = draft.date;
    loan.dueDate = draft.dueDate;
    loan.note = trimmedOrNone(draft.note);
    loan.accountClientId = draft.account->clientId;
    loan.accountName = draft.account->name;
    loan.voucherClientId = voucher->clientId;
    loan.createdAt = loan.updatedAt = now;
    RecordBranch::loans.stamp(dovra_, sync_, shopId_, loan.clientId);
    const QString id = loan.clientId;
    dovra_.box(boxes::loans).put(id, std::move(loan));
    return {};
  });
  if (added) sync_.triggerSync();
  return added;
}

Result<> LoanBook::repay(const LoanSummary& summary, const Account& account, Rupees amount, DateTime date,
                         const OptionalText& note, VoucherPosting& vouchers) const {
  if (Result<> valid = validateRepayment(amount, summary.outstanding()); !valid) return valid;
  const LoanEntry& loan = *summary.loan;
  const bool given = loan.isGiven();
  const Shared<Voucher> voucher =
      vouchers.addVoucher({.account = std::make_shared<Account>(account),
                           .amount = amount,
                           .date = date,
                           .description = describe(given ? "Loan repayment received"_tr : "Loan repaid"_tr, note),
                           .partyType = party_type::other,
                           .type = given ? voucher_type::receive : voucher_type::payment,
                           .partyName = loan.partyName,
                           .partyPhone = loan.partyPhone});
  if (!voucher) return refuse("The repayment could not be saved."_tr);
  const DateTime now = Clock::now();
  LoanEntry repayment;
  repayment.clientId = newUuid();
  repayment.shopId = shopId_;
  repayment.number = nextNumber(loan_kind::repayment);
  repayment.direction = loan.direction;
  repayment.kind = loan_kind::repayment;
  repayment.loanId = loan.clientId;
  repayment.partyName = loan.partyName;
  repayment.partyPhone = loan.partyPhone;
  repayment.amount = amount;
  repayment.date = date;
  repayment.note = trimmedOrNone(note);
  repayment.accountClientId = account.clientId;
  repayment.accountName = account.name;
  repayment.voucherClientId = voucher->clientId;
  repayment.createdAt = repayment.updatedAt = now;
  const QString id = repayment.clientId;
  dovra_.box(boxes::loans).put(id, std::move(repayment));
  return {};
}

Result<> LoanBook::addRepayment(const QString& loanId, const Account& account, Rupees amount, DateTime date,
                                const OptionalText& note, VoucherPosting& vouchers) const {
  if (Access::deny(permission::accountingCreate, prompts_)) return refuse(Access::deniedMessage());
  const std::optional<LoanSummary> summary = summaryOf(loanId);
  if (!summary) return refuse("That is more than is still owed."_tr);
  const Result<> repaid = dovra_.dovra().commit([&] { return repay(*summary, account, amount, date, note, vouchers); });
  if (repaid) sync_.triggerSync();
  return repaid;
}

std::pair<Rupees, std::vector<std::pair<LoanSummary, Rupees>>> LoanBook::allocate(std::vector<LoanSummary> loans,
                                                                                  Rupees amount) {
  std::erase_if(loans, [](const LoanSummary& summary) { return summary.outstanding() <= 0; });
  stableSort(loans, [](const LoanSummary& a, const LoanSummary& b) { return a.loan->date < b.loan->date; });
  std::vector<std::pair<LoanSummary, Rupees>> parts;
  for (LoanSummary& summary : loans) {
    if (amount <= 0) break;
    const Rupees part = std::min(amount, summary.outstanding());
    amount -= part;
    parts.emplace_back(std::move(summary), part);
  }
  return {amount, std::move(parts)};
}

Result<> LoanBook::repayPeople(const QString& direction, const QString& partyKey, const Account& account, Rupees amount,
                               DateTime date, const OptionalText& note, VoucherPosting& vouchers) const {
  const std::vector<PartyLoans> people = parties(direction);
  const auto person = std::ranges::find(people, partyKey, &PartyLoans::key);
  if (amount < 1) return refuse("Enter the amount."_tr);
  if (person == people.end() || amount > person->outstanding()) return refuse("That is more than is still owed."_tr);
  for (const auto& [summary, part] : allocate(person->loans, amount).second) {
    if (Result<> repaid = repay(summary, account, part, date, note, vouchers); !repaid) return repaid;
  }
  return {};
}

Result<> LoanBook::repayParty(const QString& direction, const QString& partyKey, const Account& account, Rupees amount,
                              DateTime date, const OptionalText& note, VoucherPosting& vouchers) const {
  if (Access::deny(permission::accountingCreate, prompts_)) return refuse(Access::deniedMessage());
  const Result<> repaid =
      dovra_.dovra().commit([&] { return repayPeople(direction, partyKey, account, amount, date, note, vouchers); });
  if (repaid) sync_.triggerSync();
  return repaid;
}

Result<> LoanBook::repayFromAdvance(const QString& direction, const QString& partyKey, const Records<Account>& accounts,
                                    Rupees amount, Rupees advance, const Records<Voucher>& collections,
                                    VoucherPosting& vouchers) const {
  if (Access::deny(permission::accountingCreate, prompts_)) return refuse(Access::deniedMessage());
  const std::vector<PartyLoans> people = parties(direction);
  const auto person = std::ranges::find(people, partyKey, &PartyLoans::key);
  if (amount < 1) return refuse("Enter the amount."_tr);
  if (person == people.end() || amount > person->outstanding()) return refuse("That is more than is still owed."_tr);
  if (amount > advance) return refuse("That is more than the advance they have given."_tr);

  Records<Voucher> receipts;
  Rupees usable = 0;
  for (const Shared<Voucher>& receipt : collections) {
    if (receipt->isDeleted || receipt->amount <= 0) continue;
    receipts.push_back(receipt);
    usable += receipt->amount;
  }
  if (usable < amount) return refuse("That is more than the advance they have given."_tr);
  stableSort(receipts, [](const auto& a, const auto& b) { return a->date < b->date; });

  const Result<> repaid = dovra_.dovra().commit([&]() -> Result<> {
    Rupees left = amount;
    for (const Shared<Voucher>& receipt : receipts) {
      if (left < 1) break;
      const auto account = std::ranges::find_if(
          accounts, [&](const Shared<Account>& candidate) { return candidate->clientId == receipt->accountClientId; });
      if (account == accounts.end()) return refuse("The account of an earlier receipt is no longer available."_tr);
      const Rupees part = std::min(receipt->amount, left);
      vouchers.cancelVoucher(receipt->clientId, "Advance used to repay a loan"_tr);
      const auto after = dovra_.box(boxes::vouchers).get(receipt->clientId);
      if (after && !after->isDeleted) return refuse("This date is locked, so it cannot be changed."_tr);
      if (receipt->amount > part) {
        // The rest of the receipt stays the customer's advance.
        const Shared<Voucher> rest = vouchers.addVoucher({.account = *account,
                                                          .amount = receipt->amount - part,
                                                          .date = receipt->date,
                                                          .description = orEmpty(receipt->description),
                                                          .partyType = party_type::customer,
                                                          .type = voucher_type::receive,
                                                          .partyName = receipt->partyName,
                                                          .partyPhone = receipt->partyPhone});
        if (!rest) return refuse("This date is locked, so it cannot be changed."_tr);
      }
      if (Result<> done = repayPeople(direction, partyKey, **account, part, Clock::now(), advanceUsedNote, vouchers);
          !done) {
        return done;
      }
      left -= part;
    }
    return {};
  });
  if (repaid) sync_.triggerSync();
  return repaid;
}

Result<> LoanBook::cancel(const QString& entryId, VoucherPosting& vouchers) const {
  if (Access::deny(permission::accountingDelete, prompts_)) return refuse(Access::deniedMessage());
  Box<LoanEntry>& loans = dovra_.box(boxes::loans);
  const Shared<LoanEntry> entry = loans.get(entryId);
  if (!entry || entry->isDeleted) return {};
  if (!entry->isPrincipal() && entry->note == advanceUsedNote) {
    return refuse("This repayment was made from the customer's advance, so it cannot be cancelled."_tr);
  }
  if (entry->isPrincipal()) {
    for (const BoxKey& key : record_index::loansByLoan(loans).find(entry->clientId)) {
      const auto other = loans.get(key);
      if (!other->isPrincipal() && !other->isDeleted && other->shopId == entry->shopId) {
        return refuse("Cancel its repayments first."_tr);
      }
    }
  }
  const Result<> cancelled = dovra_.dovra().commit([&]() -> Result<> {
    if (entry->voucherClientId) {
      const Box<Voucher>& stored = dovra_.box(boxes::vouchers);
      if (const auto voucher = stored.get(*entry->voucherClientId); voucher && !voucher->isDeleted) {
        vouchers.cancelVoucher(voucher->clientId);
        const auto after = stored.get(voucher->clientId);
        if (after && !after->isDeleted) return refuse("This date is locked, so it cannot be cancelled."_tr);
      }
    }
    loans.update(entryId, [](LoanEntry& changed) {
      changed.isDeleted = true;
      changed.updatedAt = Clock::now();
    });
    return {};
  });
  if (cancelled) sync_.triggerSync();
  return cancelled;
}

Records<LoanEntry> LoanBook::entries() const {
  Records<LoanEntry> live;
  for (Shared<LoanEntry> entry : dovra_.box(boxes::loans).records()) {
    if (!entry->isDeleted && (shopId_.isEmpty() || entry->shopId == shopId_)) live.push_back(std::move(entry));
  }
  if (!branchScoped_) return live;
  return RecordBranch::loans.scoped(dovra_, live, [](const auto& entry) { return entry->loanId; });
}

std::vector<LoanSummary> LoanBook::summaries(const std::optional<QString>& direction) const {
  const Records<LoanEntry> live = entries();
  std::unordered_map<QString, Records<LoanEntry>> repaymentsOf;
  for (const auto& entry : live) {
    if (!entry->isPrincipal()) repaymentsOf[entry->loanId].push_back(entry);
  }
  std::vector<LoanSummary> loans;
  for (const auto& entry : live) {
    if (!entry->isPrincipal() || (direction && entry->direction != *direction)) continue;
    Records<LoanEntry> repayments = std::move(repaymentsOf[entry->clientId]);
    stableSort(repayments, [](const auto& a, const auto& b) { return a->date < b->date; });
    loans.push_back({entry, std::move(repayments)});
  }
  stableSort(loans, [](const LoanSummary& a, const LoanSummary& b) { return a.loan->date > b.loan->date; });
  return loans;
}

std::optional<LoanSummary> LoanBook::summaryOf(const QString& loanId) const {
  for (LoanSummary& summary : summaries()) {
    if (summary.loan->clientId == loanId) return std::move(summary);
  }
  return std::nullopt;
}

std::vector<PartyLoans> LoanBook::parties(const QString& direction) const {
  return partiesOf(summaries(direction), direction);
}

std::vector<PartyLoans> LoanBook::partiesOf(std::vector<LoanSummary> summaries, const QString& direction) {
  std::vector<PartyLoans> people;
  std::unordered_map<QString, size_t> personOf;
  for (LoanSummary& summary : summaries) {
    if (summary.loan->direction != direction) continue;
    const QString key = keyOf(*summary.loan);
    const auto [found, added] = personOf.try_emplace(key, people.size());
    if (added) people.push_back({.key = key, .name = summary.loan->partyName});
    PartyLoans& person = people[found->second];
    if (!person.phone && !orEmpty(summary.loan->partyPhone).trimmed().isEmpty())
      person.phone = summary.loan->partyPhone;
    person.loans.push_back(std::move(summary));
  }
  stableSort(people, [](const PartyLoans& a, const PartyLoans& b) { return a.outstanding() > b.outstanding(); });
  return people;
}

std::vector<LoanSummary> LoanBook::forPerson(const OptionalText& name, const OptionalText& phone) const {
  const QString nameKey = orEmpty(name).trimmed().toLower();
  const QString phoneKey = orEmpty(phone).trimmed();
  std::vector<LoanSummary> found;
  if (nameKey.isEmpty() && phoneKey.isEmpty()) return found;
  for (LoanSummary& summary : summaries()) {
    const QString loanPhone = orEmpty(summary.loan->partyPhone).trimmed();
    // Two phones that are both known decide alone; a name decides only where a phone is missing.
    const bool matches = !phoneKey.isEmpty() && !loanPhone.isEmpty()
                             ? phoneKey == loanPhone
                             : !nameKey.isEmpty() && summary.loan->partyName.trimmed().toLower() == nameKey;
    if (matches) found.push_back(std::move(summary));
  }
  return found;
}

Rupees LoanBook::outstandingTotal(const QString& direction) const {
  Rupees sum = 0;
  for (const LoanSummary& summary : summaries(direction)) sum += summary.outstanding();
  return sum;
}

Rupees LoanBook::overdueTotal(const QString& direction, DateTime day) const {
  Rupees sum = 0;
  for (const LoanSummary& summary : summaries(direction)) {
    if (summary.isOverdue(day)) sum += summary.outstanding();
  }
  return sum;
}

qint64 LoanBook::overdueCount(DateTime day) const {
  qint64 count = 0;
  for (const LoanSummary& summary : summaries()) count += summary.isOverdue(day) ? 1 : 0;
  return count;
}

}  // namespace kelvaro
