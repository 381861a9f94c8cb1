/*
 * Keeps the payments and terms of one phone sold on instalments. state() caches the phone with the
 * payments that count, newest first, and rebuilds them when the revision of either box has moved.
 * Each write checks the permission, then asks qistPhone() whether the phone still carries a plan,
 * and stores the phone again through settled(), which recounts the sum paid. Payment writes put
 * the entry and the phone in one commit. The sync is triggered only after the write has succeeded.
 */
#include "modules/installments/installments_notifier.h"

#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "data/record_id.h"
#include "data/record_indexes.h"
#include "l10n/app_trans.h"
#include "modules/khata/qist_log.h"
#include "modules/khata/sale_recorder.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"

namespace kelvaro {
namespace {

OptionalText numberOf(std::optional<qint64> value) {
  return value ? OptionalText(QString::number(*value)) : std::nullopt;
}

QString amountOn(Rupees amount, DateTime date) {
  return u"PKR "_s + QString::number(amount) + u" on "_s + date.toIsoDate();
}

}  // namespace

Rupees InstallmentsState::totalPaid() const {
  Rupees paid = 0;
  for (const Shared<InstallmentEntry>& entry : payments) paid += entry->amount;
  return paid;
}

Rupees InstallmentsState::outstanding() const {
  // A price of 50000 with 20000 paid leaves 30000. A missing phone or price counts as 0, so with
  // payments present the result falls below zero.
  return (phone ? phone->sellPrice.value_or(0) : 0) - totalPaid();
}

InstallmentsNotifier::InstallmentsNotifier(DovraService& dovra, QString phoneId, UserPrompts& prompts,
                                           SyncTrigger& sync)
    : dovra_(dovra), phoneId_(std::move(phoneId)), prompts_(prompts), sync_(sync) {
  // The figures come from the phone as much as from its payments: a plan changed on another device, or the sale
  // itself pulled in, changes them too.
  watchingPayments_ =
      dovra_.box(boxes::installments).changed().connect([this](std::span<const BoxEvent>) { changed_.notify(); });
  // Phone events are filtered by key, so work on other phones raises no signal here. Payment
  // events are keyed by the entry's own id, which does not tell the phone, so all of them are
  // passed on.
  watchingPhone_ = dovra_.box(boxes::phones).changed().connect([this](std::span<const BoxEvent> events) {
    if (std::ranges::any_of(events, [this](const BoxEvent& event) { return event.key == BoxKey(phoneId_); })) {
      changed_.notify();
    }
  });
}

// The reference returned is to the cached state, which a later call refills in place after a
// write. A caller that needs the old figures must copy them before writing.
const InstallmentsState& InstallmentsNotifier::state() const {
  Box<PhoneRecord>& phones = dovra_.box(boxes::phones);
  Box<InstallmentEntry>& entries = dovra_.box(boxes::installments);
  // The revisions belong to whole boxes, so a write to another phone also causes a rebuild here,
  // with the same result.
  const std::pair revisions{phones.revision(), entries.revision()};
  if (stateAt_ == revisions) return state_;
  state_.phone = phones.get(phoneId_);
  state_.payments.clear();
  for (Shared<InstallmentEntry> entry : recordsAt(entries, record_index::installmentsByPhone(entries).find(phoneId_))) {
    if (entry->counts()) state_.payments.push_back(std::move(entry));
  }
  stableSort(state_.payments.begin(), state_.payments.end(),
             [](const auto& a, const auto& b) { return a->paymentDate > b->paymentDate; });
  stateAt_ = revisions;
  return state_;
}

// The common gate of the four writes: the phone must exist, not be deleted, have a sale day and be
// sold on instalments. Null makes each of them refuse.
Shared<PhoneRecord> InstallmentsNotifier::qistPhone() const {
  Shared<PhoneRecord> phone = state().phone;
  if (!phone || phone->isDeleted || !phone->sellDate || !phone->isInstallment) return nullptr;
  return phone;
}

// Returns a copy of the phone to be stored, marked as unsynced. The sum paid is counted again from
// the box, not adjusted by a difference, so a changed entry must be put before this is called.
// With payments of 5000 and 3000, the second edited to 4000, the result is 9000 after the put but
// would still be 8000 before it.
PhoneRecord InstallmentsNotifier::settled(const PhoneRecord& phone, const OptionalText& change) const {
  const DateTime now = Clock::now();
  PhoneRecord next = phone;
  Box<InstallmentEntry>& entries = dovra_.box(boxes::installments);
  next.installmentPaid = 0;
  for (const auto& entry : recordsAt(entries, record_index::installmentsByPhone(entries).find(phone.clientId))) {
    if (entry->counts()) next.installmentPaid += entry->amount;
  }
  // Without a change text the log stays as it is; addPayment passes none, since the new entry is
  // itself the record.
  if (change) next.qistLog = withLogLine(phone.qistLog, now, *change);
  next.isSynced = false;
  next.updatedAt = now;
  return next;
}

// The amount is not compared with the outstanding sum here. InstallmentView::addPayment calls
// validateAmount first, and any other caller has to do the same.
bool InstallmentsNotifier::addPayment(Rupees amount, const OptionalText& note, DateTime date, const QString& method) {
  if (Access::deny(permission::installmentsCreate, prompts_)) return false;
  const auto phone = qistPhone();
  if (!phone) return false;
  InstallmentEntry entry;
  entry.clientId = newUuid();
  // This id is what installmentsByPhone finds the entry by, both in state() and in settled().
  entry.phoneClientId = phone->clientId;
  entry.paymentDate = date;
  entry.amount = amount;
  entry.paymentMethod = method;
  entry.note = trimmedOrNone(note);
  entry.isSynced = false;
  entry.createdAt = Clock::now();
  try {
    dovra_.dovra().commit([&] {
      // The entry goes in first so that settled() counts it. A failure in either put undoes both.
      dovra_.box(boxes::installments).put(entry.clientId, entry);
      const PhoneRecord paid = settled(*phone, std::nullopt);
      dovra_.box(boxes::phones).put(paid.clientId, paid);
    });
  } catch (const std::exception&) {
    prompts_.error("error"_tr, "failedAddPayment"_tr);
    return false;
  }
  lastAdded_ = entry;
  sync_.triggerSync();
  prompts_.success("paymentAddedTitle"_tr, "pkrAmountRecordedMsg"_tr.trParams({{"amount", QString::number(amount)}}));
  return true;
}

OptionalText InstallmentsNotifier::validateAmount(const QString& text) const {
  if (text.trimmed().isEmpty()) return "validatorFieldRequired"_tr.trParams({{"field", QString("amount"_tr)}});
  // The same conversion as in InstallmentView::addPayment, so the amount checked is the amount
  // recorded; the two must change together. Text that gives no number becomes 0 and is refused
  // below.
  const Rupees amount = parseInteger(digitsOf(text)).value_or(0);
  if (amount <= 0) return "validAmount"_tr;
  // Paying off the rest exactly is allowed: with 30000 owed, 30000 passes and 30001 is refused.
  if (const Rupees owed = state().outstanding(); owed < amount) {
    return "cannotExceedOutstanding"_tr.trParams({{"amount", QString::number(owed)}});
  }
  return std::nullopt;
}

OptionalText InstallmentsNotifier::paymentProblem(const InstallmentEntry& entry, Rupees amount) const {
  if (amount < 1) return "validAmount"_tr;
  const InstallmentsState& now = state();
  // The old amount of this entry is part of totalPaid(), so it is added back first. With a price
  // of 50000 and 20000 paid, 5000 of it by this entry, up to 50000 + 5000 - 20000 = 35000 may be
  // entered. An entry that does not count is not in the total and adds nothing.
  const Rupees available =
      (now.phone ? now.phone->sellPrice.value_or(0) : 0) + (entry.counts() ? entry.amount : 0) - now.totalPaid();
  if (available < amount) return "cannotExceedOutstanding"_tr.trParams({{"amount", QString::number(available)}});
  return std::nullopt;
}

OptionalText InstallmentsNotifier::updatePayment(const QString& entryId, Rupees amount, DateTime date,
                                                 const QString& method, const OptionalText& note) {
  if (Access::deny(permission::installmentsEdit, prompts_)) return Access::deniedMessage();
  const auto phone = qistPhone();
  const auto stored = dovra_.box(boxes::installments).get(entryId);
  // An entry of another phone is refused, since the recount below would update this phone's sum
  // and leave the other's stale.
  if (!phone || !stored || stored->phoneClientId != phone->clientId) return "error"_tr;
  if (const OptionalText problem = paymentProblem(*stored, amount)) return problem;

  // Edited as a copy, so the id and the creation time carry over and the log line below can still
  // name the old amount and date.
  InstallmentEntry entry = *stored;
  entry.amount = amount;
  entry.paymentDate = date;
  entry.paymentMethod = method;
  entry.note = trimmedOrNone(note);
  entry.isSynced = false;
  const QString change =
      u"Payment "_s + amountOn(stored->amount, stored->paymentDate) + u" -> "_s + amountOn(amount, date);
  try {
    dovra_.dovra().commit([&] {
      dovra_.box(boxes::installments).put(entry.clientId, entry);
      const PhoneRecord paid = settled(*phone, change);
      dovra_.box(boxes::phones).put(paid.clientId, paid);
    });
  } catch (const std::exception&) {
    return "error"_tr;
  }
  sync_.triggerSync();
  prompts_.success("Payment updated"_tr);
  return std::nullopt;
}

bool InstallmentsNotifier::deletePayment(const QString& entryId) {
  if (Access::deny(permission::installmentsDelete, prompts_)) return false;
  const auto phone = qistPhone();
  const auto stored = dovra_.box(boxes::installments).get(entryId);
  if (!phone || !stored || stored->phoneClientId != phone->clientId) return false;
  InstallmentEntry entry = *stored;
  // The record is flagged and kept instead of removed, so that the deletion can itself go out with
  // the sync.
  entry.isDeleted = true;
  entry.isSynced = false;
  const QString change =
      u"Payment deleted: PKR "_s + QString::number(entry.amount) + u" of "_s + entry.paymentDate.toIsoDate();
  try {
    dovra_.dovra().commit([&] {
      dovra_.box(boxes::installments).put(entry.clientId, entry);
      const PhoneRecord paid = settled(*phone, change);
      dovra_.box(boxes::phones).put(paid.clientId, paid);
    });
  } catch (const std::exception&) {
    prompts_.error("error"_tr);
    return false;
  }
  sync_.triggerSync();
  prompts_.success("Payment deleted"_tr);
  return true;
}

OptionalText InstallmentsNotifier::planProblem(qint64 count, Rupees total) const {
  if (total < 1) return "validAmount"_tr;
  const InstallmentsState& now = state();
  if (const Rupees paid = now.totalPaid(); total < paid) {
    return "The total cannot be less than the PKR @v1 already paid."_tr.trParams({{"v1", QString::number(paid)}});
  }
  // The till takes up to 99 instalments; a plan sold so stays correctable as long as its count is left alone.
  const bool kept = now.phone && now.phone->installmentCount == count;
  // A plan of 48 instalments passes while the count stays 48 and may be cut to 36, but a change to
  // 47 is refused.
  if (!kept && (count < 1 || count > 36)) return "Instalments must be 1 to 36."_tr;
  return std::nullopt;
}

OptionalText InstallmentsNotifier::updatePlan(const QistPlanChange& change) {
  if (Access::deny(permission::installmentsEdit, prompts_)) return Access::deniedMessage();
  const auto phone = qistPhone();
  if (!phone) return "error"_tr;
  if (const OptionalText problem = SaleRecorder::qistProblem(change.buyerName, change.buyerPhone, true)) {
    return problem;
  }
  if (const OptionalText problem = planProblem(change.count, change.total)) return problem;

  const std::vector<LoggedChange> people{
      {u"Customer"_s, phone->buyerName, trimmedOrNone(change.buyerName)},
      {u"Customer phone"_s, phone->buyerPhone, trimmedOrNone(change.buyerPhone)},
      {u"Customer CNIC"_s, phone->buyerCnic, trimmedOrNone(change.buyerCnic)},
      {u"Guarantor"_s, phone->guarantorName, trimmedOrNone(change.guarantorName)},
      {u"Guarantor phone"_s, phone->guarantorPhone, trimmedOrNone(change.guarantorPhone)},
      {u"Guarantor CNIC"_s, phone->guarantorCnic, trimmedOrNone(change.guarantorCnic)},
      {u"Guarantor address"_s, phone->guarantorAddress, trimmedOrNone(change.guarantorAddress)},
  };
  // Kept apart from the people because only a changed total or count leads to a new monthly amount
  // further down.
  const std::vector<LoggedChange> terms{
      {u"Total"_s, numberOf(phone->sellPrice), QString::number(change.total)},
      {u"Instalments"_s, numberOf(phone->installmentCount), QString::number(change.count)},
  };
  const LoggedChange dueDay{u"Due day"_s, numberOf(phone->installmentDayOfMonth), numberOf(change.dueDay)};
  std::vector<LoggedChange> all = people;
  all.insert(all.end(), terms.begin(), terms.end());
  all.push_back(dueDay);
  const QStringList changes = changesOf(all);
  // Saving an untouched form counts as success, but writes no record, adds no log line and
  // triggers no sync.
  if (changes.isEmpty()) return std::nullopt;

  PhoneRecord next = *phone;
  next.buyerName = trimmedOrNone(change.buyerName);
  next.buyerPhone = trimmedOrNone(change.buyerPhone);
  next.buyerCnic = trimmedOrNone(change.buyerCnic);
  next.guarantorName = trimmedOrNone(change.guarantorName);
  next.guarantorPhone = trimmedOrNone(change.guarantorPhone);
  next.guarantorCnic = trimmedOrNone(change.guarantorCnic);
  next.guarantorAddress = trimmedOrNone(change.guarantorAddress);
  // Both fields carry the total and move together; outstanding() reads sellPrice.
  next.sellPrice = change.total;
  next.installmentTotal = change.total;
  next.installmentCount = change.count;
  // A day outside the month's range is pulled to its edge, 0 to 1 and 45 to 31. No day given
  // clears the field.
  next.installmentDayOfMonth =
      change.dueDay ? std::optional<qint64>(std::clamp<qint64>(*change.dueDay, 1, 31)) : std::nullopt;
  // A corrected name or CNIC leaves the monthly amount alone: a customer who is on time stays on time.
  if (!changesOf(terms).isEmpty()) {
    const Rupees rest = change.total - state().totalPaid();
    // What is left is spread over the full count and rounded up, so the instalments cover it:
    // 30000 over 7 gives 4285 with 5 over, hence 4286. planProblem has refused a total below the
    // sum paid, so the rest is not negative. The test on the count avoids a division by zero, as
    // an unchanged count passes that check whatever its value.
    next.installmentPerMonth = change.count > 0 ? rest / change.count + (rest % change.count > 0 ? 1 : 0) : 0;
  }
  try {
    dovra_.box(boxes::phones).put(next.clientId, settled(next, changes.join(u"; "_s)));
  } catch (const std::exception& failure) {
    tellFailedWrite(prompts_, failure);
    return "error"_tr;
  }
  sync_.triggerSync();
  prompts_.success("Qist updated"_tr);
  return std::nullopt;
}

}  // namespace kelvaro
