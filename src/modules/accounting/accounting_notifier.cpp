/*
 * Keeps the books of the shop: an `AccountingState` holds the accounts and vouchers shown with
 * their sums, and `AccountingNotifier` builds it from the boxes and writes changes back. `state()`
 * works lazily: box events only notify, and the next call compares revisions, then returns the
 * state as it is, patches the changed vouchers in, or builds it anew. The writing methods check
 * the permission first, then the date lock where a voucher is concerned, write to the box, and
 * trigger a sync last. They never touch the state themselves; the changed box revision makes it
 * stale.
 */
#include "modules/accounting/accounting_notifier.h"

#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <stdexcept>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/audit_log.h"
#include "core/services/dovra_service.h"
#include "data/record_id.h"
#include "l10n/app_trans.h"
#include "modules/accounting/cash_book.h"
#include "modules/accounting/date_lock.h"
#include "modules/accounting/voucher_numbers.h"
#include "modules/accounting/voucher_register.h"
#include "modules/branches/record_branch.h"
#include "modules/ledger/ledger_directory.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"
#include "store/box/change_journal.h"

namespace kelvaro {
namespace {

// An empty shop id takes in the records of every shop.
bool belongs(const QString& recordShop, const QString& shopId) {
  return shopId.isEmpty() || recordShop == shopId;
}

/// Oldest first; of two on one date, the one made first.
bool earlier(const Shared<Voucher>& a, const Shared<Voucher>& b) {
  if (a->date != b->date) return a->date < b->date;
  return a->createdAt < b->createdAt;
}

/// Newest first; of two of the same times, the one of the lower key.
bool listedBefore(const Voucher& a, const Voucher& b) {
  if (a.date != b.date) return a.date > b.date;
  return a.createdAt > b.createdAt;
}

/// More changed vouchers than this are met by building the state anew.
constexpr size_t patchedAtMost = 64;

QString orDash(const OptionalText& text) {
  return text && !text->isEmpty() ? *text : u"-"_s;
}

}  // namespace

// The vouchers must come newest first: `patch` finds places by binary search, and
// `filteredVouchers` returns them unsorted for that order. The sum and the number of entries per
// account are gathered once here, so that a balance is a lookup; `patch` has to keep both in step
// with the list.
AccountingState::AccountingState(Records<Account> accounts, Records<Voucher> vouchers, QString typeFilter,
                                 ListSort sort)
    : accounts_(std::move(accounts)), vouchers_(std::move(vouchers)), typeFilter_(std::move(typeFilter)), sort_(sort) {
  for (const auto& voucher : vouchers_) {
    if (!voucher->accountClientId) continue;
    posted_[*voucher->accountClientId] += voucher->signedAmount();
    ++entries_[*voucher->accountClientId];
  }
  newGeneration();
}

// Gives this state a number that no other state built, patched or changed in this process has had.
// A plain copy keeps its number, which is why `withSort` and `withTypeFilter` ask for a new one.
void AccountingState::newGeneration() {
  static std::atomic<quint64> last = 0;
  generation_ = ++last;
}

// Takes `removed` out and puts `added` in without sorting the list again. The removals come first,
// or an edited voucher whose date did not change would tie with its own older record. On false the
// list and the sums may already be partly changed, so the caller must build a new state.
bool AccountingState::patch(const Records<Voucher>& removed, const Records<Voucher>& added, const QString& shopId) {
  for (const Shared<Voucher>& gone : removed) {
    const auto found = std::ranges::find(vouchers_, gone);
    // Cancelled vouchers and those of another shop were never in the list, so there is nothing to
    // take back for them.
    if (found == vouchers_.end()) continue;
    if (gone->accountClientId) {
      posted_[*gone->accountClientId] -= gone->signedAmount();
      --entries_[*gone->accountClientId];
    }
    vouchers_.erase(found);
  }
  for (const Shared<Voucher>& voucher : added) {
    if (voucher->isDeleted || !belongs(voucher->shopId, shopId)) continue;
    const auto at = std::ranges::lower_bound(
        vouchers_, voucher, [](const Shared<Voucher>& a, const Shared<Voucher>& b) { return listedBefore(*a, *b); });
    const auto ties = [&](const Shared<Voucher>& other) {
      return other->date == voucher->date && other->createdAt == voucher->createdAt;
    };
    // Vouchers of equal date and creation time stand in the order in which the full build met
    // them, which the times alone cannot tell, so the place is left to a full build.
    if (at != vouchers_.end() && ties(*at)) return false;
    vouchers_.insert(at, voucher);
    if (voucher->accountClientId) {
      posted_[*voucher->accountClientId] += voucher->signedAmount();
      ++entries_[*voucher->accountClientId];
    }
  }
  newGeneration();
  return true;
}

Records<Voucher> AccountingState::filteredVouchers() const {
  Records<Voucher> kept;
  for (const auto& voucher : vouchers_) {
    if (typeFilter_ == allTypes || voucher->type == typeFilter_) kept.push_back(voucher);
  }
  // The list is already newest first, so this order needs no sorting.
  if (sort_ == ListSort::dateNewest) return kept;
  return sort_.apply(
      kept,
      [](const Shared<Voucher>& voucher) {
        // The name to sort by is the first that is not blank: the party, else the description,
        // else the account.
        for (const OptionalText* name : {&voucher->partyName, &voucher->description, &voucher->accountName}) {
          if (*name && !(*name)->trimmed().isEmpty()) return **name;
        }
        return QString();
      },
      [](const Shared<Voucher>& voucher) { return std::optional(voucher->date); });
}

Rupees AccountingState::totalReceived() const {
  Rupees total = 0;
  for (const auto& voucher : filteredVouchers()) total += voucher->isReceive() ? voucher->amount : 0;
  return total;
}

// Whatever is not a receipt counts as paid, so received and paid together cover each voucher of
// the chosen type exactly once.
Rupees AccountingState::totalPaid() const {
  Rupees total = 0;
  for (const auto& voucher : filteredVouchers()) total += voucher->isReceive() ? 0 : voucher->amount;
  return total;
}

// Sums over the accounts' balances, so unlike the two totals above it does not depend on the type
// filter.
Rupees AccountingState::cashOnHand() const {
  Rupees total = 0;
  for (const auto& account : accounts_) total += account->isCashLike() ? balanceOf(*account) : 0;
  return total;
}

// An account without vouchers has no posted sum and shows its opening balance alone.
Rupees AccountingState::balanceOf(const Account& account) const {
  return account.openingBalance + posted_.value(account.clientId);
}

Records<Voucher> AccountingState::vouchersFor(const QString& accountId) const {
  Records<Voucher> found;
  for (const auto& voucher : vouchers_) {
    if (voucher->accountClientId == accountId) found.push_back(voucher);
  }
  return found;
}

// The running balance has to be added up from the oldest voucher, while the lines are shown newest
// first; hence the sort, the sum and then the reversal. With an opening balance of 1000 and signed
// amounts of 500 and then -200, the lines read 1300, 1500. The first line therefore equals
// `balanceOf`.
std::vector<LedgerLine> AccountingState::ledgerFor(const Account& account) const {
  Records<Voucher> vouchers = vouchersFor(account.clientId);
  stableSort(vouchers, earlier);
  std::vector<LedgerLine> lines;
  lines.reserve(vouchers.size());
  Rupees balance = account.openingBalance;
  for (const auto& voucher : vouchers) {
    balance += voucher->signedAmount();
    lines.push_back({balance, voucher});
  }
  std::ranges::reverse(lines);
  return lines;
}

AccountingState AccountingState::withSort(ListSort sort) const {
  AccountingState changed = *this;
  changed.sort_ = sort;
  changed.newGeneration();
  return changed;
}

AccountingState AccountingState::withTypeFilter(QString typeFilter) const {
  AccountingState changed = *this;
  changed.typeFilter_ = std::move(typeFilter);
  changed.newGeneration();
  return changed;
}

AccountingNotifier::AccountingNotifier(DovraService& dovra, const Observable<QString>& shopId, UserPrompts& prompts,
                                       SyncTrigger& sync, const InvoiceReturns& invoiceReturns)
    : dovra_(dovra), shopId_(shopId), prompts_(prompts), sync_(sync), branches_(dovra, invoiceReturns) {
  const auto notify = [this](std::span<const BoxEvent>) { changed_.notify(); };
  // The branch tags, the branch chosen and the records that place automatic vouchers in a branch count too.
  for (const BoxBase* box :
       std::initializer_list<const BoxBase*>{&dovra.box(boxes::accounts), &dovra.box(boxes::vouchers),
                                             &dovra.box(boxes::shopExtras), &dovra.box(boxes::settings)}) {
    watching_.push_back(box->changed().connect(notify));
  }
  watching_.push_back(shopId_.changed().connect([this] { changed_.notify(); }));
  // Made with the books: on a large shop, the first voucher numbered would otherwise wait for it.
  VoucherNumbers::follow(dovra.box(boxes::vouchers));
}

// Defined here, where voucher_register.h is included, because destroying what a unique_ptr holds
// needs its complete type.
AccountingNotifier::~AccountingNotifier() = default;

// Made at the first request and kept from then on, so later calls return the same register.
const VoucherRegister& AccountingNotifier::voucherRegister() const {
  if (!register_) register_ = std::make_unique<VoucherRegister>(*this);
  return *register_;
}

// The revisions that `state()` compares to see whether its result still holds. A box whose records
// influence the state must be listed here, or a change in it would leave the old state in use.
// Invoices, installments and stock movements count because they can decide the branch of an
// automatic voucher.
BoxRevisions AccountingNotifier::sources() const {
  return {&dovra_.box(boxes::accounts),      &dovra_.box(boxes::vouchers), &dovra_.box(boxes::shopExtras),
          &dovra_.box(boxes::settings),      &dovra_.box(boxes::invoices), &dovra_.box(boxes::installments),
          &dovra_.box(boxes::stockMovements)};
}

// What must be unchanged for a patch to be enough. The boxes that only help to place a voucher in
// a branch are left out, since a patch is tried only while no branch is chosen.
BoxRevisions AccountingNotifier::othersThanVouchers() const {
  return {&dovra_.box(boxes::accounts), &dovra_.box(boxes::shopExtras), &dovra_.box(boxes::settings)};
}

// Walks both lists side by side to find what differs. From A, B, C to A, a changed B and D, it
// skips A, removes and adds B, removes C because its key is lower than D's, and adds D. False
// means too many differences, with the state untouched, or a patch that failed halfway; either way
// the caller builds anew.
bool AccountingNotifier::patchVouchers(const Records<Voucher>& vouchers) const {
  // Both lists are in key order, and a record that did not change is the same record in both.
  const Records<Voucher>& before = keyedVouchers_;
  Records<Voucher> removed;
  Records<Voucher> added;
  size_t old = 0;
  size_t now = 0;
  while (old < before.size() || now < vouchers.size()) {
    if (old < before.size() && now < vouchers.size()) {
      if (before[old] == vouchers[now]) {
        ++old;
        ++now;
        continue;
      }
      if (before[old]->clientId == vouchers[now]->clientId) {
        removed.push_back(before[old++]);
        added.push_back(vouchers[now++]);
      } else if (BoxKey(before[old]->clientId) < BoxKey(vouchers[now]->clientId)) {
        removed.push_back(before[old++]);
      } else {
        added.push_back(vouchers[now++]);
      }
    } else if (old < before.size()) {
      removed.push_back(before[old++]);
    } else {
      added.push_back(vouchers[now++]);
    }
    if (removed.size() + added.size() > patchedAtMost) return false;
  }
  return state_.patch(removed, added, shopId_.value());
}

// Has three outcomes. True: the state and `keyedVouchers_` are up to date. No value: the journal
// could not serve or too much changed, and the state is untouched, so comparing the lists may
// still work. False: the patch stopped halfway, and only a full build helps.
std::optional<bool> AccountingNotifier::patchChangedVouchers() const {
  Box<Voucher>& box = dovra_.box(boxes::vouchers);
  // A journal position means something only for the box it was taken from.
  if (&box != journalBox_) return std::nullopt;
  const ChangeJournal& journal = box.changeJournal();
  const auto changed = journal.since(journalAt_);
  if (!changed) return std::nullopt;
  // A voucher changed several times since then appears once after this; otherwise its old record
  // would be removed and its new one added more than once.
  std::vector<BoxKey> keys(changed->begin(), changed->end());
  std::ranges::sort(keys);
  const auto [last, end] = std::ranges::unique(keys);
  keys.erase(last, end);
  if (keys.size() > patchedAtMost) return std::nullopt;

  // The records of the keys as the state has them, in key order as `keyedVouchers_` is, and as they are now.
  const auto keyOf = [](const Shared<Voucher>& voucher) { return BoxKey(voucher->clientId); };
  const auto placeOf = [&](const BoxKey& key) { return std::ranges::lower_bound(keyedVouchers_, key, {}, keyOf); };
  const auto holds = [&](auto at, const BoxKey& key) { return at != keyedVouchers_.end() && keyOf(*at) == key; };
  Records<Voucher> removed;
  Records<Voucher> added;
  std::vector<std::pair<BoxKey, Shared<Voucher>>> now;
  for (const BoxKey& key : keys) {
    const auto at = placeOf(key);
    Shared<Voucher> record = box.get(key);
    const Shared<Voucher> before = holds(at, key) ? *at : nullptr;
    // Also skips a voucher that came and went since the last look: both sides are null then.
    if (record == before) continue;
    if (before) removed.push_back(before);
    if (record) added.push_back(record);
    now.emplace_back(key, std::move(record));
  }
  if (removed.size() + added.size() > patchedAtMost) return std::nullopt;
  if (!state_.patch(removed, added, shopId_.value())) return false;
  // `keyedVouchers_` follows only after the state was patched. The place is searched again for
  // each key, because an insertion or removal before it moves the rest.
  for (auto& [key, record] : now) {
    const auto at = placeOf(key);
    if (holds(at, key)) {
      if (record) {
        *at = std::move(record);
      } else {
        keyedVouchers_.erase(at);
      }
    } else if (record) {
      keyedVouchers_.insert(at, std::move(record));
    }
  }
  // Moved on only after success, so that no change is passed over when an earlier step gives up.
  journalAt_ = journal.end();
  return true;
}

// Must go with each replacement of `keyedVouchers_` by a fresh reading of the box: the journal is
// later asked for what changed since that reading.
void AccountingNotifier::noteJournal() const {
  Box<Voucher>& box = dovra_.box(boxes::vouchers);
  journalBox_ = &box;
  journalAt_ = box.changeJournal().end();
}

// Returns a reference to the one state kept here, which a later call may patch or replace in
// place; whoever needs it for longer takes a copy.
const AccountingState& AccountingNotifier::state() const {
  const QString& shopId = shopId_.value();
  const OptionalText branch = Branches::currentId(dovra_);
  auto key = std::pair(sources(), std::pair(shopId, branch));
  if (builtFrom_ && *builtFrom_ == key) return state_;

  // While no branch is chosen the vouchers are all shown, whatever the records they were posted from say: when only
  // the vouchers changed, the few that did are taken out of the list and put back where they now belong. The box's
  // journal tells which did; failing that, the box is read and compared.
  BoxRevisions others = othersThanVouchers();
  const bool patchable = builtFrom_ && !branch && builtFrom_->second == key.second && othersFrom_ == others;
  const std::optional<bool> patched = patchable ? patchChangedVouchers() : std::nullopt;
  if (patched == true) {
    builtFrom_ = std::move(key);
    return state_;
  }
  Records<Voucher> stored = recordsOf(dovra_.box(boxes::vouchers));
  // `!patched` asks whether there was no answer, not whether the answer was false. After false the
  // state may be half patched, and patching it again would count vouchers twice, so that case
  // falls through to the full build.
  if (patchable && !patched && patchVouchers(stored)) {
    keyedVouchers_ = std::move(stored);
    noteJournal();
    builtFrom_ = std::move(key);
    return state_;
  }

  Records<Account> accounts;
  for (const auto& account : recordsOf(dovra_.box(boxes::accounts))) {
    if (!account->isDeleted && belongs(account->shopId, shopId)) accounts.push_back(account);
  }
  std::vector<std::pair<QString, Shared<Account>>> byName;
  // Each name is lowercased once, ahead of the sort, instead of in every comparison. Accounts
  // whose names differ only in case keep their order, as the sort is stable.
  for (auto& account : accounts) byName.emplace_back(account->name.toLower(), std::move(account));
  stableSort(byName, [](const auto& a, const auto& b) { return a.first < b.first; });
  accounts.clear();
  for (auto& [name, account] : byName) accounts.push_back(std::move(account));

  Records<Voucher> vouchers;
  vouchers.reserve(stored.size());
  std::ranges::copy_if(stored, std::back_inserter(vouchers), [&](const Shared<Voucher>& voucher) {
    return !voucher->isDeleted && belongs(voucher->shopId, shopId);
  });
  // The whole box is kept, cancelled vouchers and other shops' included, because later comparisons
  // are made against the whole box.
  keyedVouchers_ = std::move(stored);
  noteJournal();
  othersFrom_ = std::move(others);
  vouchers = branches_.scoped(std::move(vouchers));
  // Newest first, sorted on their times held side by side with their places: the records themselves lie all over
  // memory. Of two of the same times, the one met first stays first.
  struct Dated {
    qint64 date;
    qint64 created;
    std::uint32_t at;
  };
  std::vector<Dated> dated;
  dated.reserve(vouchers.size());
  for (std::uint32_t at = 0; at < vouchers.size(); ++at) {
    dated.push_back(
        {vouchers[at]->date.microsecondsSinceEpoch(), vouchers[at]->createdAt.microsecondsSinceEpoch(), at});
  }
  std::ranges::sort(dated, [](const Dated& a, const Dated& b) {
    if (a.date != b.date) return a.date > b.date;
    if (a.created != b.created) return a.created > b.created;
    // `std::ranges::sort` is not stable; the place as last criterion makes the order definite.
    return a.at < b.at;
  });
  Records<Voucher> newest;
  newest.reserve(vouchers.size());
  for (const Dated& entry : dated) newest.push_back(std::move(vouchers[entry.at]));

  state_ = AccountingState(std::move(accounts), std::move(newest), typeFilter_, sort_);
  builtFrom_ = std::move(key);
  return state_;
}

// The order is not part of the key that `state()` compares, so the kept state is changed here
// directly. `sort_` remembers the choice for the next full build. The type filter below works the
// same way.
void AccountingNotifier::setSort(ListSort sort) {
  sort_ = sort;
  state_ = state_.withSort(sort);
  changed_.notify();
}

void AccountingNotifier::setTypeFilter(const QString& typeFilter) {
  typeFilter_ = typeFilter;
  state_ = state_.withTypeFilter(typeFilter);
  changed_.notify();
}

// Shows the reason as well as answering, so a caller that gets true only has to stop.
bool AccountingNotifier::isLocked(DateTime date) const {
  const Result<> open = DateLock(dovra_).check(shopId_.value(), date);
  if (!open) prompts_.error(open.error().title, open.error().message);
  return !open;
}

// Returns the stored voucher, or null when the permission or the date lock refused it, after a
// message for the date lock. A missing or unknown account throws, since callers have to choose one
// first.
Shared<Voucher> AccountingNotifier::addVoucher(const VoucherDraft& draft) {
  if (Access::deny(permission::accountingCreate, prompts_)) return nullptr;
  if (isLocked(draft.date)) return nullptr;
  const auto account = draft.account ? dovra_.box(boxes::accounts).get(draft.account->clientId) : nullptr;
  if (!account) throw std::invalid_argument("a voucher was posted to an account that does not exist");

  const QString& shopId = shopId_.value();
  Box<Voucher>& vouchers = dovra_.box(boxes::vouchers);
  const DateTime now = Clock::now();
  Voucher voucher;
  voucher.clientId = newUuid();
  voucher.shopId = shopId;
  voucher.accountClientId = account->clientId;
  voucher.accountName = account->name;
  voucher.type = draft.type;
  // Numbers are drawn per shop and per the prefix of the type.
  voucher.number = VoucherNumbers::next(vouchers, shopId, VoucherNumbers::prefixFor(draft.type));
  voucher.amount = draft.amount;
  voucher.date = draft.date;
  voucher.description = trimmedOrNone(draft.description);
  voucher.partyName = trimmedOrNone(draft.partyName);
  voucher.partyPhone = trimmedOrNone(draft.partyPhone);
  voucher.partyType = draft.partyType;
  voucher.phoneClientId = draft.phoneClientId;
  voucher.createdAt = now;
  voucher.updatedAt = now;
  // Copied out because the voucher is moved into the box below, while the id is needed after that.
  const QString id = voucher.clientId;
  // The branch stamp and the voucher go in together, so that neither is stored without the other.
  dovra_.dovra().commit([&] {
    RecordBranch::vouchers.stamp(dovra_, sync_, shopId, id);
    vouchers.put(id, std::move(voucher));
  });
  sync_.triggerSync();
  return vouchers.get(id);
}

// The type, the number and the creation time stay as they were, whatever the draft says. False
// means that nothing was written.
bool AccountingNotifier::editVoucher(const QString& voucherId, const VoucherDraft& draft) {
  if (Access::deny(permission::accountingEdit, prompts_)) return false;
  Box<Voucher>& vouchers = dovra_.box(boxes::vouchers);
  const auto voucher = vouchers.get(voucherId);
  if (!voucher) return false;
  if (CashBook::isAuto(*voucher)) {
    prompts_.info("autoEntryBadge"_tr, "autoEntryLocked"_tr);
    return false;
  }
  // A voucher may be moved neither out of a locked period nor into one.
  if (isLocked(voucher->date) || (draft.date != voucher->date && isLocked(draft.date))) return false;
  const auto account = draft.account ? dovra_.box(boxes::accounts).get(draft.account->clientId) : nullptr;
  if (!account) throw std::invalid_argument("a voucher was moved to an account that does not exist");

  // Gathered before the update, while the old values are at hand. Texts are compared trimmed, so
  // added spaces alone are no change: an amount raised from 500 to 700 with a new description
  // gives "amount 500 → 700, description".
  QStringList changes;
  if (draft.amount != voucher->amount) {
    changes.push_back(u"amount %1 → %2"_s.arg(voucher->amount).arg(draft.amount));
  }
  if (draft.date != voucher->date) {
    changes.push_back(u"date %1 → %2"_s.arg(voucher->date.toIsoDate(), draft.date.toIsoDate()));
  }
  if (voucher->accountClientId != account->clientId) {
    changes.push_back(u"account %1 → %2"_s.arg(orDash(voucher->accountName), account->name));
  }
  const OptionalText partyName = trimmedOrNone(draft.partyName);
  if (trimmedOrNone(voucher->partyName) != partyName) {
    changes.push_back(u"person %1 → %2"_s.arg(orDash(voucher->partyName), orDash(partyName)));
  }
  const OptionalText description = trimmedOrNone(draft.description);
  if (trimmedOrNone(voucher->description) != description) changes.push_back(u"description"_s);

  vouchers.update(voucherId, [&](Voucher& changed) {
    changed.accountClientId = account->clientId;
    changed.accountName = account->name;
    changed.amount = draft.amount;
    changed.date = draft.date;
    changed.description = description;
    changed.partyName = partyName;
    changed.partyPhone = trimmedOrNone(draft.partyPhone);
    changed.partyType = draft.partyType;
    changed.phoneClientId = draft.phoneClientId;
    changed.isSynced = false;
    changed.updatedAt = Clock::now();
  });
  QString summary = u"Edited "_s + voucher->number;
  if (!changes.isEmpty()) summary += u" ("_s + changes.join(u", "_s) + u')';
  AuditLog::record(audit_action::voucherEdit, summary, voucherId);
  sync_.triggerSync();
  return true;
}

// Only marks the voucher; it stays in the box with its number, and `state()` and `AccountVouchers`
// leave it out. A second cancellation returns false before anything is logged.
bool AccountingNotifier::cancelVoucher(const QString& voucherId, const QString& reason) {
  if (Access::deny(permission::accountingDelete, prompts_)) return false;
  Box<Voucher>& vouchers = dovra_.box(boxes::vouchers);
  const auto voucher = vouchers.get(voucherId);
  if (!voucher || voucher->isDeleted) return false;
  if (isLocked(voucher->date)) return false;

  vouchers.update(voucherId, [](Voucher& cancelled) {
    cancelled.isDeleted = true;
    cancelled.isSynced = false;
    cancelled.updatedAt = Clock::now();
  });
  QString summary = u"Cancelled "_s + voucher->number + u" (PKR "_s + QString::number(voucher->amount);
  if (voucher->partyName && !voucher->partyName->isEmpty()) summary += u" · "_s + *voucher->partyName;
  summary += u')';
  if (const QString why = reason.trimmed(); !why.isEmpty()) summary += u" — "_s + why;
  AuditLog::record(audit_action::voucherCancel, summary, voucherId);
  sync_.triggerSync();
  return true;
}

// Without an id a new account is made, otherwise the stored one is changed; the permission asked
// for differs accordingly.
Shared<Account> AccountingNotifier::saveAccount(const std::optional<QString>& accountId, const AccountDraft& draft) {
  if (Access::deny(accountId ? permission::accountingEdit : permission::accountingCreate, prompts_)) return nullptr;
  Box<Account>& accounts = dovra_.box(boxes::accounts);
  const DateTime now = Clock::now();
  Account account;
  if (accountId) {
    const auto stored = accounts.get(*accountId);
    if (!stored) throw std::invalid_argument("an account that does not exist was saved");
    // Starts from the stored record so that the fields a draft does not carry, such as the shop
    // and the creation time, are kept.
    account = *stored;
  } else {
    account.clientId = newUuid();
    account.shopId = shopId_.value();
    account.createdAt = now;
  }
  account.name = draft.name.trimmed();
  account.type = draft.type;
  account.openingBalance = draft.openingBalance;
  account.note = trimmedOrNone(draft.note);
  account.isActive = draft.isActive;
  account.isSynced = false;
  account.updatedAt = now;
  const QString id = account.clientId;
  accounts.put(id, std::move(account));
  sync_.triggerSync();
  return accounts.get(id);
}

// The account is marked, not erased, and its vouchers are not touched.
bool AccountingNotifier::deleteAccount(const QString& accountId) {
  if (Access::deny(permission::accountingDelete, prompts_)) return false;
  const bool removed = dovra_.box(boxes::accounts).update(accountId, [](Account& account) {
    account.isDeleted = true;
    account.isSynced = false;
    account.updatedAt = Clock::now();
  });
  if (removed) sync_.triggerSync();
  return removed;
}

// What is still owed for one phone bought on credit. If the suppliers' figures do not mention the
// phone, its whole credit counts as owed: 5000 on credit and no figure gives 5000. The first check
// also ensures that the credit has a value before it is read.
Rupees AccountingNotifier::purchaseOutstanding(const PhoneRecord& phone, const LedgerDirectory& ledgers) {
  if (phone.purchaseCreditAmount.value_or(0) < 1) return 0;
  return purchaseOutstandingOf(ledgers.suppliers()).value(phone.clientId, *phone.purchaseCreditAmount);
}

Records<PhoneRecord> AccountingNotifier::unpaidPurchases(const LedgerDirectory& ledgers) const {
  // The suppliers' figures are worked out once here, not once per phone.
  const QHash<QString, Rupees> outstanding = purchaseOutstandingOf(ledgers.suppliers());
  Records<PhoneRecord> unpaid;
  for (const auto& phone : recordsOf(dovra_.box(boxes::phones))) {
    if (phone->isDeleted || !belongs(phone->shopId, shopId_.value()) || !phone->purchaseCreditAmount) continue;
    const Rupees credit = *phone->purchaseCreditAmount;
    if (credit >= 1 && outstanding.value(phone->clientId, credit) > 0) unpaid.push_back(phone);
  }
  return unpaid;
}

// The phone number decides before the name: all suppliers are tried by number first, and only then
// by name, ignoring case. The first match wins. The pointer leads into the directory's own list
// and is valid only as long as that is.
const LedgerPerson* AccountingNotifier::supplierFor(const QString& name, const QString& phone,
                                                    const LedgerDirectory& ledgers) {
  const QString number = phone.trimmed();
  // A blank number is not searched for, as it would match the first supplier without one.
  if (!number.isEmpty()) {
    for (const LedgerPerson& supplier : ledgers.suppliers()) {
      if (orEmpty(supplier.phone()).trimmed() == number) return &supplier;
    }
  }
  const QString wanted = name.trimmed().toLower();
  if (wanted.isEmpty()) return nullptr;
  for (const LedgerPerson& supplier : ledgers.suppliers()) {
    if (supplier.name().trimmed().toLower() == wanted) return &supplier;
  }
  return nullptr;
}

}  // namespace kelvaro
