/*
 * Sorts open debts into age buckets, one row per party, by counting the days between each debt's
 * date and today. `receivables` and `payables` feed an `Accumulator` the extra debts before the
 * phones, because the first debt met under a key settles the name and phone its row shows.
 * `receivablesOf` and `payablesOf` collect the inputs from the store and the directory and pass a
 * function that tells what a phone still owes. Days overdue are worked out apart from age, so an
 * old purchase whose due date lies ahead is not late.
 */
#include "modules/reports/aging_report.h"

#include <cmath>
#include <numeric>
#include <unordered_map>

#include "core/services/dovra_service.h"
#include "data/models/installment_entry.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {

AppTrans labelOf(AgingBucket bucket) {
  switch (bucket) {
    case AgingBucket::current:
      return "agingCurrent"_tr;
    case AgingBucket::days1to30:
      return "aging1to30"_tr;
    case AgingBucket::days31to60:
      return "aging31to60"_tr;
    case AgingBucket::days61to90:
      return "aging61to90"_tr;
    case AgingBucket::days90plus:
      return "aging90plus"_tr;
  }
  // Reached only by a value outside the five enumerators, since each case returns.
  return "agingCurrent"_tr;
}

// A debt dated ahead of today has a negative age and counts as current; 30 days stays in
// `days1to30` and 31 moves on to `days31to60`.
AgingBucket agingBucketOf(qint64 days) {
  if (days < 1) return AgingBucket::current;
  if (days <= 30) return AgingBucket::days1to30;
  if (days <= 60) return AgingBucket::days31to60;
  if (days <= 90) return AgingBucket::days61to90;
  return AgingBucket::days90plus;
}

Rupees AgingRow::total() const {
  // The start value sets the type `std::accumulate` sums in, so it has to be `Rupees`: a bare 0
  // would add up in `int`.
  return std::accumulate(amounts.begin(), amounts.end(), Rupees(0));
}

AgingBucket AgingRow::worstBucket() const {
  // The test comes before the decrement, so the unsigned index runs from 4 down to 0 and stops
  // without wrapping.
  for (size_t i = agingBuckets.size(); i-- > 0;) {
    if (amounts[i] >= 1) return agingBuckets[i];
  }
  return AgingBucket::current;
}

namespace {

/// The rows as they fill, in the order their parties were first met.
class Accumulator {
public:
  explicit Accumulator(DateTime today) : today_(today.dayNumber()) {}

  qint64 ageOf(DateTime date) const { return today_ - date.dayNumber(); }

  // Gives the row of a key, adding it when new. The reference points into `rows_`, which may move
  // when another party is added, so finish with it before the next call.
  AgingRow& rowOf(const QString& key, const QString& name, const OptionalText& phone) {
    const auto [at, added] = positions_.try_emplace(key, rows_.size());
    if (added) {
      AgingRow& row = rows_.emplace_back();
      row.key = key;
      row.name = name.isEmpty() ? QString("unknownFallback"_tr) : name;
      row.phone = phone;
    }
    return rows_[at->second];
  }

  static void add(AgingRow& row, Rupees amount, qint64 age) {
    const auto bucket = size_t(agingBucketOf(age));
    row.amounts[bucket] += amount;
    row.filled[bucket] = true;
    ++row.count;
    row.oldestDays = std::max(row.oldestDays, age);
  }

  void addExtra(const std::vector<AgingDebt>& extra) {
    for (const AgingDebt& debt : extra) {
      if (debt.amount <= 0) continue;
      add(rowOf(debt.key, debt.name, debt.phone), debt.amount, ageOf(debt.date));
    }
  }

  /// The row of a phone's party, none when the phone names neither.
  AgingRow* rowOfParty(const OptionalText& name, const OptionalText& phone) {
    const QString trimmedName = orEmpty(name).trimmed();
    const QString trimmedPhone = orEmpty(phone).trimmed();
    if (trimmedName.isEmpty() && trimmedPhone.isEmpty()) return nullptr;
    // The phone wins over the name, so two spellings of a name with one number share a row, and so
    // do names without a number that differ only in case.
    const QString key = trimmedPhone.isEmpty() ? trimmedName.toLower() : trimmedPhone;
    return &rowOf(key, trimmedName, trimmedPhone.isEmpty() ? OptionalText() : OptionalText(trimmedPhone));
  }

  std::vector<AgingRow> take() {
    stableSort(rows_, [](const AgingRow& a, const AgingRow& b) { return a.total() > b.total(); });
    return std::move(rows_);
  }

private:
  qint64 today_;
  std::vector<AgingRow> rows_;
  std::unordered_map<QString, size_t> positions_;
};

}  // namespace

std::vector<AgingRow> AgingReport::receivables(std::span<const Shared<PhoneRecord>> phones,
                                               const std::vector<AgingDebt>& extra, const AmountOf& amountOf,
                                               const LastPayments& lastPayments) {
  const DateTime today = Clock::today();
  Accumulator rows(today);
  rows.addExtra(extra);
  for (const auto& phone : phones) {
    if (phone->isDeleted || !phone->sellDate || !phone->isInstallment) continue;
    const Rupees amount = amountOf(*phone);
    // Also drops a phone paid beyond its price, whose negative amount would otherwise lower the
    // party's other debts.
    if (amount < 1) continue;
    AgingRow* row = rows.rowOfParty(phone->buyerName, phone->buyerPhone);
    if (!row) continue;
    Accumulator::add(*row, amount, rows.ageOf(*phone->sellDate));
    row->daysOverdue = std::max(row->daysOverdue, daysOverdue(*phone, today, lastPayments));
  }
  return rows.take();
}

std::vector<AgingRow> AgingReport::payables(std::span<const Shared<PhoneRecord>> phones,
                                            const std::vector<AgingDebt>& extra, const AmountOf& amountOf) {
  const DateTime today = Clock::today();
  Accumulator rows(today);
  rows.addExtra(extra);
  for (const auto& phone : phones) {
    if (phone->isDeleted || !phone->purchaseCreditAmount) continue;
    const Rupees amount = amountOf(*phone);
    if (amount < 1) continue;
    AgingRow* row = rows.rowOfParty(phone->sellerName, phone->sellerPhone);
    if (!row) continue;
    // Age runs from the purchase, lateness from the due date: bought 40 days ago and due 10 days
    // ago gives `days31to60` and 10 days overdue.
    Accumulator::add(*row, amount, rows.ageOf(phone->buyDate));
    // A purchase due today is not late yet.
    if (phone->purchaseDueDate) row->daysOverdue = std::max(row->daysOverdue, rows.ageOf(*phone->purchaseDueDate));
  }
  return rows.take();
}

AgingAmounts AgingReport::totals(std::span<const AgingRow> rows) {
  AgingAmounts sums{};
  for (const AgingRow& row : rows) {
    for (size_t i = 0; i < sums.size(); ++i) sums[i] += row.amounts[i];
  }
  return sums;
}

namespace {

Records<PhoneRecord> phonesOf(const DovraService& dovra, const QString& shopId) {
  Records<PhoneRecord> phones = dovra.box(boxes::phones).records();
  if (!shopId.isEmpty())
    std::erase_if(phones, [&shopId](const Shared<PhoneRecord>& phone) { return phone->shopId != shopId; });
  return phones;
}

}  // namespace

std::vector<AgingRow> AgingReport::receivablesOf(const DovraService& dovra, const QString& shopId,
                                                 const LedgerDirectory& people) {
  const Records<InstallmentEntry> entries = dovra.box(boxes::installments).records();
  // Payments are added up per phone first, so the function below needs one lookup per phone. A
  // price of 50,000 with 20,000 paid leaves 30,000; a phone with no payments owes its whole price.
  QHash<QString, Rupees> paid;
  paid.reserve(qsizetype(entries.size()));
  for (const Shared<InstallmentEntry>& entry : entries) {
    if (entry->counts()) paid[entry->phoneClientId] += entry->amount;
  }
  return receivables(
      phonesOf(dovra, shopId), invoiceDebtsOf(people.customers()),
      [&paid](const PhoneRecord& phone) { return phone.sellPrice.value_or(0) - paid.value(phone.clientId, 0); },
      QistSchedule::lastPayments(entries));
}

std::vector<AgingRow> AgingReport::payablesOf(const DovraService& dovra, const QString& shopId,
                                              const LedgerDirectory& people) {
  const QHash<QString, Rupees> outstanding = purchaseOutstandingOf(people.suppliers());
  // A phone absent from `outstanding` counts as owing 0, and `payables` then passes over it.
  return payables(phonesOf(dovra, shopId), stockDebtsOf(people.suppliers()),
                  [&outstanding](const PhoneRecord& phone) { return outstanding.value(phone.clientId, 0); });
}

qint64 AgingReport::daysOverdue(const PhoneRecord& phone, DateTime today, const LastPayments& lastPayments) {
  if (!phone.sellDate) return 0;
  const std::optional<qint64> day = QistSchedule::dueDay(phone);
  if (!day) return 0;
  const MonthlySchedule schedule = QistSchedule::scheduleOf(phone);
  if (schedule.isEmpty()) {
    // Without a schedule only this month's due day can be late, and only once it came after the sale and no
    // payment settled it.
    if (QistSchedule::unscheduledLate(phone, today, lastPayments) <= 0) return 0;
    return today.dayNumber() - QistSchedule::occurrence(*day, today.year(), today.month()).dayNumber();
  }
  const qint64 passed = schedule.countBefore(today);
  if (passed == 0) return 0;
  const Rupees monthly = phone.installmentPerMonth.value_or(0);
  const Rupees remaining = phone.installmentOutstanding();
  // What the instalments still ahead can bring in: 5,000 a month with 12 instalments and 4 passed
  // gives 40,000. A rest within that sum means nothing was missed.
  const double future = double(monthly) * double(schedule.size() - passed);
  if (future >= double(remaining)) return 0;
  // The instalments the rest cannot cover are the missed ones, and the oldest of them is where lateness began.
  const auto missed = std::clamp<qint64>(qint64(std::ceil((double(remaining) - future) / double(monthly))), 1, passed);
  // With those figures, a rest of 47,000 exceeds 40,000 by 7,000, which rounds up to 2 missed, so
  // lateness counts from index 4 - 2 = 2, the third due date. The clamp to `passed` keeps the
  // index from going below 0.
  return today.dayNumber() - schedule.at(passed - missed).dayNumber();
}

std::vector<AgingRow> orderAging(const std::vector<AgingRow>& rows, std::optional<ListSort> sort, DateTime now) {
  if (!sort) return rows;
  return sort->apply(rows, &AgingRow::name,
                     [now](const AgingRow& row) -> std::optional<DateTime> { return now.addDays(-row.oldestDays); });
}

}  // namespace kelvaro
