/*
 * Plans instalments, records their payment and lists what is due to or from each party.
 * Instalments and a supplier's credit terms share the box `payPlans`, told apart by `kind`.
 * `createPlan` checks the number of parts, splits the total and writes the rows; `dueList` turns
 * unpaid rows and credit purchases into `DueRow`s, and `settle` posts a voucher for one and marks
 * its instalment paid. `withUnscheduled` then adds what suppliers are owed beyond those rows.
 * Writes to the box are followed by a sync request.
 */
#include "modules/payables/payables.h"

#include <algorithm>
#include <unordered_set>

#include "core/format/pkr_formatter.h"
#include "core/interaction/sync_trigger.h"
#include "core/services/dovra_service.h"
#include "data/models/party_type.h"
#include "data/party_key.h"
#include "data/record_id.h"
#include "data/record_indexes.h"
#include "l10n/app_trans.h"
#include "modules/ledger/supplier_account.h"
#include "modules/payables/voucher_posting.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

const QString unknownName = u"—"_s;

/// Sorts the positions and moves each row once: a row is too big to move about in every pass of the sort.
void sortByDueDate(std::vector<DueRow>& rows) {
  // The dates are copied out so that comparisons never touch the rows. Dates 3, 1, 2 give
  // positions 1, 2, 0; rows with equal dates keep their order.
  std::vector<qint64> order;
  order.reserve(rows.size());
  for (const DueRow& row : rows) order.push_back(row.dueDate.microsecondsSinceEpoch());
  std::vector<size_t> positions(rows.size());
  for (size_t at = 0; at < positions.size(); ++at) positions[at] = at;
  stableSort(positions, [&](size_t a, size_t b) { return order[a] < order[b]; });
  std::vector<DueRow> sorted;
  sorted.reserve(rows.size());
  for (const size_t at : positions) sorted.push_back(std::move(rows[at]));
  rows = std::move(sorted);
}

}  // namespace

// Every party type other than customer counts as money to pay, and the texts below and the voucher
// type in `settle` follow this choice.
bool DueRow::isToCollect() const {
  return partyType == party_type::customer;
}

QString DueRow::settleTitle() const {
  return (isToCollect() ? "Collect"_tr.tr() : "Pay"_tr.tr()) + u' ' + PkrFormatter::format(amount) + u" · "_s + name;
}

QString DueRow::settleQuestion() const {
  return isToCollect() ? "Receive into which account?"_tr : "Pay from which account?"_tr;
}

QString DueRow::settledTitle() const {
  return isToCollect() ? "Receipt recorded"_tr : "Payment recorded"_tr;
}

Payables::Payables(const DovraService& dovra, SyncTrigger& sync, QString shopId)
    : dovra_(dovra), sync_(sync), shopId_(std::move(shopId)) {}

std::vector<Rupees> Payables::split(Rupees total, qint64 count) {
  if (count < 1 || total < 1) return {};
  const Rupees base = total / count;
  std::vector<Rupees> parts(size_t(count), base);
  // The last part takes the remainder so that the parts add up to the total: 100 in 3 gives 33,
  // 33, 34.
  parts.back() = base + (total - base * count);
  return parts;
}

std::vector<Rupees> Payables::splitBy(Rupees total, Rupees each) {
  if (total < 1 || each < 1) return {};
  std::vector<Rupees> parts;
  parts.reserve(size_t(partCount(total, 0, each)));
  // Full parts come first and the last is whatever remains: 100 by 30 gives 30, 30, 30, 10.
  for (Rupees left = total; left > 0; left -= parts.back()) parts.push_back(std::min(left, each));
  return parts;
}

qint64 Payables::partCount(Rupees total, qint64 payments, std::optional<Rupees> amountEach) {
  if (total < 1) return 0;
  // A given amount wins over `payments`. The division rounds up, so 100 by 30 counts 3 + 1 = 4,
  // the number of parts `splitBy` makes.
  if (amountEach) return *amountEach < 1 ? 0 : total / *amountEach + (total % *amountEach != 0 ? 1 : 0);
  return std::max<qint64>(payments, 0);
}

Result<> Payables::checkPartCount(Rupees total, qint64 payments, std::optional<Rupees> amountEach) {
  if (partCount(total, payments, amountEach) > maxPayments) {
    return refuse("That makes too many payments. Enter a larger amount or fewer payments."_tr);
  }
  return {};
}

DateTime Payables::dateFor(DateTime first, qint64 index, qint64 daysBetween, bool monthly) {
  const QDate date = first.date();
  // The day may pass the end of the month, as 25 + 1 * 10 = 35 does, so this relies on
  // `DateTime::local` to carry it into the next one.
  if (!monthly) return DateTime::local(date.year(), date.month(), int(date.day() + index * daysBetween));
  // Months are counted from zero so that division gives the years to add. November with index 3 is
  // 10 + 3 = 13, which is February of the next year.
  const qint64 months = date.month() - 1 + index;
  const int year = int(date.year() + months / 12);
  const int month = int(months % 12) + 1;
  // A day the month lacks becomes its last day. Each date is worked out from the first one, so a
  // plan from 31 January falls on 28 or 29 February and then on 31 March again.
  return DateTime::local(year, month, std::min(date.day(), daysInMonth(year, month)));
}

OptionalText Payables::keyOf(const OptionalText& name, const OptionalText& phone) {
  return partyKeyOf(phone, name);
}

Result<std::vector<std::shared_ptr<const PayPlanItem>>> Payables::createPlan(const PlanRequest& request) const {
  // Comes before the split, so an oversized request is refused before a long list is built.
  if (Result<> fits = checkPartCount(request.total, request.payments, request.amountEach); !fits) {
    return std::unexpected(fits.error());
  }
  const std::vector<Rupees> parts =
      request.amountEach ? splitBy(request.total, *request.amountEach) : split(request.total, request.payments);
  // A total or count below 1 is no refusal: the caller gets an empty list and nothing is written.
  if (parts.empty()) return {};

  const QString planId = newUuid();
  const DateTime now = Clock::now();
  std::vector<std::pair<BoxKey, PayPlanItem>> rows;
  rows.reserve(parts.size());
  for (qint64 index = 0; index < qint64(parts.size()); ++index) {
    PayPlanItem row;
    row.clientId = newUuid();
    row.shopId = shopId_;
    row.kind = pay_plan_kind::instalment;
    row.partyKey = request.partyKey;
    row.partyName = request.partyName;
    row.partyPhone = request.partyPhone;
    row.partyType = request.partyType;
    row.planId = planId;
    row.seq = index + 1;
    row.amount = parts[size_t(index)];
    row.dueDate = dateFor(request.firstDate, index, request.daysBetween, request.monthly);
    row.updatedAt = row.createdAt = now;
    // The pair's key is built before its second member, so the id is copied before the row is
    // moved away.
    rows.emplace_back(row.clientId, std::move(row));
  }
  Box<PayPlanItem>& box = dovra_.box(boxes::payPlans);
  // One commit for the whole plan, so its instalments are stored together.
  dovra_.dovra().commit([&] { box.putAll(rows); });
  sync_.triggerSync();

  std::vector<std::shared_ptr<const PayPlanItem>> written;
  written.reserve(rows.size());
  for (const auto& [key, row] : rows) written.push_back(box.get(key));
  return written;
}

Records<Account> Payables::settleAccounts(const Records<Account>& accounts) {
  Records<Account> usable;
  for (const Shared<Account>& account : accounts) {
    if (account->isCashLike() && account->isActive && !account->isDeleted) usable.push_back(account);
  }
  return usable;
}

// The counterpart of `settleAccounts` for callers that need a refusal to show when no account
// qualifies.
Result<> Payables::checkSettleAccounts(const Records<Account>& accounts) {
  if (settleAccounts(accounts).empty()) return refuse("Add a cash or bank account first"_tr, QString());
  return {};
}

Result<Shared<Voucher>> Payables::settle(const DueRow& row, const Account& account, VoucherPosting& vouchers) const {
  const QString description =
      row.plan ? "Instalment"_tr.tr() + u' ' + QString::number(row.plan->seq) : "Credit purchase payment"_tr.tr();
  // The voucher and the paid mark share one commit, so an instalment is not marked paid without
  // its voucher.
  const auto settled = dovra_.dovra().commit([&]() -> Result<Shared<Voucher>> {
    Shared<Voucher> voucher =
        vouchers.addVoucher({.account = std::make_shared<Account>(account),
                             .amount = row.amount,
                             .date = Clock::now(),
                             .description = description,
                             .partyType = row.partyType,
                             .type = row.isToCollect() ? voucher_type::receive : voucher_type::payment,
                             .partyName = row.name,
                             .partyPhone = row.phone,
                             .phoneClientId = row.purchase ? std::optional(row.purchase->clientId) : std::nullopt});
    // Leaves before the instalment is touched; the failed result also skips the sync below.
    if (!voucher) return std::unexpected(Refusal{});
    if (row.plan) {
      // Setting `paidAt` is what takes the instalment out of `dueList`. A row without a plan has
      // nothing to mark.
      dovra_.box(boxes::payPlans).update(row.plan->clientId, [&](PayPlanItem& paid) {
        paid.paidAt = voucher->date;
        paid.voucherClientId = voucher->clientId;
        paid.updatedAt = Clock::now();
      });
    }
    return voucher;
  });
  if (settled) sync_.triggerSync();
  return settled;
}

// The key is built from shop and party, so a party has at most one terms row per shop and it can
// be fetched without a search.
QString Payables::termsKey(const QString& partyKey) const {
  return u"terms:"_s + shopId_ + u':' + partyKey;
}

std::optional<qint64> Payables::creditDays(const QString& partyKey) const {
  const auto row = dovra_.box(boxes::payPlans).get(termsKey(partyKey));
  if (!row || row->isDeleted) return std::nullopt;
  return row->creditDays;
}

void Payables::setCreditDays(const QString& partyKey, std::optional<qint64> days, const OptionalText& name,
                             const OptionalText& phone) const {
  const DateTime now = Clock::now();
  const QString key = termsKey(partyKey);
  Box<PayPlanItem>& box = dovra_.box(boxes::payPlans);
  PayPlanItem row;
  if (const auto stored = box.get(key)) {
    // Starting from the stored row keeps its creation time and the fields not set below.
    row = *stored;
  } else {
    row.clientId = key;
    row.shopId = shopId_;
    row.kind = pay_plan_kind::terms;
    row.partyKey = partyKey;
    row.partyType = party_type::supplier;
    row.createdAt = now;
  }
  row.partyName = name;
  // A missing phone keeps the stored one, whereas the name is always replaced.
  if (phone) row.partyPhone = phone;
  // No days, or fewer than 1, removes the terms. The row stays in the box marked deleted, which
  // `creditDays` reads as none; setting days later clears the mark on the same row.
  const bool removed = !days || *days < 1;
  row.creditDays = removed ? std::nullopt : days;
  row.isDeleted = removed;
  row.updatedAt = now;
  box.put(key, std::move(row));
  sync_.triggerSync();
}

bool Payables::isMine(const PayPlanItem& row) const {
  // An empty shop id matches the rows of every shop.
  return !row.isDeleted && (shopId_.isEmpty() || row.shopId == shopId_);
}

std::vector<std::shared_ptr<const PayPlanItem>> Payables::instalmentsFor(const QString& partyKey) const {
  Box<PayPlanItem>& box = dovra_.box(boxes::payPlans);
  std::vector<std::shared_ptr<const PayPlanItem>> rows;
  for (const BoxKey& key : record_index::payPlansByParty(box).find(partyKey)) {
    if (auto row = box.get(key); row->isInstalment() && isMine(*row)) rows.push_back(std::move(row));
  }
  // Keeps each plan's instalments together and in sequence. Paid ones are included, unlike in
  // `dueList`.
  stableSort(rows, [](const auto& a, const auto& b) {
    const int byPlan = orEmpty(a->planId).compare(orEmpty(b->planId));
    return byPlan != 0 ? byPlan < 0 : a->seq < b->seq;
  });
  return rows;
}

bool Payables::markPaid(const QString& rowId, const Voucher& voucher) const {
  const bool found = dovra_.box(boxes::payPlans).update(rowId, [&](PayPlanItem& row) {
    row.paidAt = voucher.date;
    row.voucherClientId = voucher.clientId;
    row.updatedAt = Clock::now();
  });
  // No sync is requested when there was no row to update.
  if (found) sync_.triggerSync();
  return found;
}

std::vector<DueRow> Payables::dueList(const std::vector<LedgerPerson>& suppliers) const {
  std::vector<DueRow> rows;
  std::unordered_set<QString> planned;
  for (const Shared<PayPlanItem>& row : dovra_.box(boxes::payPlans).records()) {
    if (!row->isInstalment() || row->paidAt || !isMine(*row)) continue;
    // Noted before the date check, so even an undated instalment keeps the party's purchases out
    // of the second pass.
    planned.insert(row->partyKey);
    if (!row->dueDate) continue;
    const QString name = !orEmpty(row->partyName).isEmpty()    ? *row->partyName
                         : !orEmpty(row->partyPhone).isEmpty() ? *row->partyPhone
                                                               : unknownName;
    rows.push_back({row->partyKey, name, row->partyPhone, row->partyType, row->amount, *row->dueDate, row, nullptr});
  }

  for (const LedgerPerson& supplier : suppliers) {
    // A party with unpaid instalments is represented by those alone; listing its purchases too
    // would count the same debt twice.
    if (planned.contains(supplier.key())) continue;
    for (const Shared<PhoneRecord>& phone : supplier.records().phones) {
      if (!phone->purchaseDueDate) continue;
      // What is owed on the phone less the payments allocated to it, zero when there are none:
      // 50,000 owed with 20,000 allocated leaves 30,000. Nothing is listed below 1.
      const Rupees left = SupplierAccount::owedOn(*phone) - supplier.allocation().value(phone->clientId, 0);
      if (left < 1) continue;
      const QString name = phone->sellerName.trimmed().isEmpty() ? unknownName : phone->sellerName;
      rows.push_back({supplier.key(), name, phone->sellerPhone, party_type::supplier, left, *phone->purchaseDueDate,
                      nullptr, phone});
    }
  }
  sortByDueDate(rows);
  return rows;
}

std::vector<DueRow> Payables::withUnscheduled(std::vector<DueRow> rows, const std::vector<LedgerPerson>& suppliers,
                                              DateTime day) {
  std::unordered_map<QString, Rupees> scheduled;
  for (const DueRow& row : rows) {
    // Customers' rows are money coming in, so they must not lower what a supplier is still owed.
    if (row.partyType != party_type::customer) scheduled[row.partyKey] += row.amount;
  }
  for (const LedgerPerson& supplier : suppliers) {
    const auto found = scheduled.find(supplier.key());
    // The part of the debt that no row covers: 80,000 outstanding with 50,000 scheduled adds a row
    // of 30,000, dated at the start of `day`. A supplier without rows gets the whole balance.
    const Rupees extra = supplier.outstanding() - (found == scheduled.end() ? 0 : found->second);
    if (extra >= 1) {
      rows.push_back({supplier.key(), supplier.name(), supplier.phone(), party_type::supplier, extra, day.startOfDay(),
                      nullptr, nullptr});
    }
  }
  // The added rows were appended at the end, so the list needs sorting again.
  sortByDueDate(rows);
  return rows;
}

}  // namespace kelvaro
