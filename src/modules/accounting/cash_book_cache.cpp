/*
 * Keeps the planned entries of a shop's cash book current by working out again only what a changed
 * record touches. A refresh first asks a snapshot of each box what changed, then runs the planning
 * steps in an order where a step that counts claims on phones and bills comes before the steps
 * that read them. Each step hands a Unit of entries to place(), which swaps it for the old one and
 * marks the ids concerned. The index by id points into the entries held by the units, so entries
 * must leave the index before their unit goes. A caller follows refresh() with passed() when its
 * pass stood, or with forget() when it failed.
 */
#include "modules/accounting/cash_book_cache.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "core/expenses/expense_list.h"
#include "core/services/dovra_service.h"
#include "data/box_names.h"
#include "data/models/expense_entry.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/repair_ticket.h"
#include "data/models/sale_reversal.h"
#include "data/models/shop_extra.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "data/record_indexes.h"
#include "modules/accounting/cash_book_rules.h"
#include "modules/accounting/cleared_sales.h"

namespace kelvaro {

template <class T>
std::vector<typename BoxSnapshot<T>::Change> BoxSnapshot<T>::update(Box<T>& box) {
  // The same box at the same revision has nothing new, so a quiet box costs two comparisons.
  if (box_ == &box && revision_ == box.revision()) return {};
  const ChangeJournal& journal = box.changeJournal();
  std::optional<std::span<const BoxKey>> changed;
  // A position in one box's journal means nothing in another's, so the journal is asked only about
  // the box seen last time. With no answer from it, the whole box is walked.
  if (box_ == &box) changed = journal.since(journalAt_);
  std::vector<Change> changes = changed ? look(box, *changed) : walk(box);
  // Box, revision and journal position move on together. With an old revision the next call would
  // look again for nothing; with an old position it would be handed keys already dealt with.
  box_ = &box;
  revision_ = box.revision();
  journalAt_ = journal.end();
  return changes;
}

template <class T>
std::vector<typename BoxSnapshot<T>::Change> BoxSnapshot<T>::walk(const Box<T>& box) {
  // Entries of another box must not be compared with this one. With none held, each record is
  // reported as added.
  if (box_ != &box) records_.clear();
  std::vector<Change> changes;
  Records<T> now = box.records();
  std::vector<Entry> taken;
  // With room for half as many again, for the records of the run to come: grown by the first sale after the walk
  // instead, it would move every entry in that sale's pass.
  taken.reserve(now.size() + now.size() / 2);
  // Both lists are in key order, so one pass over them side by side finds the differences. Held a,
  // b, d against a, c, d now: a is the same object, at c the held b is reported as removed and c
  // as added, and d is the same object again.
  size_t old = 0;
  for (Shared<T>& record : now) {
    // A record that is still the same object is unchanged, and under the same key: a box binds each to one.
    if (old < records_.size() && records_[old].record == record) {
      taken.push_back(std::move(records_[old++]));
      continue;
    }
    // A record type may name a field `key` too.
    BoxKey key = static_cast<const DovraObject&>(*record).key().value();
    // Held keys below the current one were not met in the box, so their records are gone. This has
    // to run before the test for an equal key, which expects the next held entry to be at or
    // beyond the current key.
    for (; old < records_.size() && records_[old].key < key; ++old) {
      changes.push_back({records_[old].key, records_[old].record, nullptr});
    }
    if (old < records_.size() && records_[old].key == key) {
      changes.push_back({key, std::move(records_[old++].record), record});
    } else {
      changes.push_back({key, nullptr, record});
    }
    taken.push_back({std::move(key), std::move(record)});
  }
  // What is still held after the box's last record has been removed from its end.
  for (; old < records_.size(); ++old) changes.push_back({records_[old].key, records_[old].record, nullptr});
  records_ = std::move(taken);
  return changes;
}

template <class T>
std::vector<typename BoxSnapshot<T>::Change> BoxSnapshot<T>::look(const Box<T>& box, std::span<const BoxKey> changed) {
  std::vector<BoxKey> keys(changed.begin(), changed.end());
  // takeIn() searches onward from the last place found, so the keys must ascend: with c before a,
  // the search for a would start too late and take it as not held. The journal may also name a key
  // more than once.
  std::ranges::sort(keys);
  const auto [last, end] = std::ranges::unique(keys);
  keys.erase(last, end);
  std::vector<Change> changes;
  takeIn(box, keys, &changes);
  return changes;
}

template <class T>
void BoxSnapshot<T>::adopt(Box<T>& box, quint64 revisionBefore, const std::vector<BoxKey>& keys) {
  // If the box had moved on before the caller's own writes, the snapshot stays as it is, and the
  // next update() reports the foreign change along with those writes. Adopting here would hide the
  // foreign change.
  if (box_ != &box || revision_ != revisionBefore) return;
  std::vector<BoxKey> sorted = keys;
  std::ranges::sort(sorted);
  const auto [last, end] = std::ranges::unique(sorted);
  sorted.erase(last, end);
  takeIn(box, sorted, nullptr);
  revision_ = box.revision();
  journalAt_ = box.changeJournal().end();
}

template <class T>
void BoxSnapshot<T>::takeIn(const Box<T>& box, std::span<const BoxKey> keys, std::vector<Change>* changes) {
  // In place: on a box of hundreds of thousands, a copy of the entries for the two or three records of a sale kept
  // the window from turning for longer than a frame.
  const auto byKey = [](const Entry& entry, const BoxKey& key) { return entry.key < key; };
  std::vector<Entry> added;
  bool removed = false;
  auto at = records_.begin();
  for (const BoxKey& key : keys) {
    // The record comes from the box as it stands now, not from the journal, so several writes to
    // one key since the last look come out as one change. A null means that the key is gone.
    Shared<T> now = box.get(key);
    // Nothing is inserted into or erased from the entries inside this loop, so the iterator stays
    // valid, and each search covers only what lies beyond the previous key.
    at = std::lower_bound(at, records_.end(), key, byKey);
    const bool held = at != records_.end() && at->key == key;
    // A write undone, or the same record written again, changed nothing.
    if ((held ? at->record : nullptr) == now) continue;
    // Told before the entry is overwritten, because the previous record is read from it.
    if (changes) changes->push_back({key, held ? at->record : nullptr, now});
    if (held) {
      removed = removed || !now;
      // A removed record leaves an emptied entry that keeps its key, so the order still holds for
      // the searches to come. It is dropped after the loop.
      at->record = std::move(now);
    } else {
      added.push_back({key, std::move(now)});
    }
  }
  // Every entry held has a record: those just emptied are the ones removed.
  if (removed) std::erase_if(records_, [](const Entry& entry) { return !entry.record; });
  if (added.empty()) return;
  // Merged from the back: each new entry finds its place by halving, and the entries after it move as one block.
  // Keys compared one by one, over a box of hundreds of thousands, cost more than a frame.
  const size_t kept = records_.size();
  // Held a, c, e and added b, d: the list grows to five places. For d, e moves to the last place
  // and d goes before it; for b, c moves to the third place and b goes before it, giving a, b, c,
  // d, e. Going from the back, no entry is overwritten before it has moved.
  records_.resize(kept + added.size());
  auto end = records_.begin() + std::ptrdiff_t(kept);
  auto to = records_.end();
  for (auto next = added.end(); next != added.begin();) {
    --next;
    const auto place = std::lower_bound(records_.begin(), end, next->key, byKey);
    to = std::move_backward(place, end, to);
    end = place;
    *--to = std::move(*next);
  }
}

// Spelled out for the vouchers, which the tests also look through.
template class BoxSnapshot<Voucher>;

/// The entries of one source record, with what they point into kept alive.
struct CashBookCache::Unit {
  // The index by id holds the addresses of these entries, so the vector must not grow or shrink
  // once the unit has been placed.
  std::vector<CashBookEntry> entries;
  PlanPlace place;
  Shared<DovraObject> record;
  Shared<PhoneRecord> phone;
  std::shared_ptr<const ExpenseEntry> expense;
  Records<StockMovement> lines;
};

namespace {

/// The steps of the plan, in its order.
enum Step : int {
  // The number is both the first part of an entry's place in the plan and the index into
  // State::units. Changing the order therefore also changes which of two entries with one id
  // counts.
  invoiceStep,
  phoneStep,
  instalmentStep,
  expenseStep,
  repairStep,
  refundStep,
  supplierReturnStep,
  movementStep,
  accessorySaleStep,
  // Must stay last, as it gives the size of the array of units.
  stepCount
};

/// How many of something claim a key; a change between none and some is what counts.
class Claims {
public:
  /// True when the key went from none to some.
  bool add(const QString& key) { return ++counts_[key] == 1; }
  /// True when the key went from some to none.
  bool remove(const QString& key) {
    // With two claims on a key, the first removal leaves one and returns false; the second erases
    // the key and returns true. The key has to be erased at zero because contains() asks only
    // whether it is there. An unknown key changes nothing.
    const auto found = counts_.find(key);
    if (found == counts_.end() || --*found > 0) return false;
    counts_.erase(found);
    return true;
  }
  bool contains(const QString& key) const { return counts_.contains(key); }
  void clear() { counts_.clear(); }

private:
  QHash<QString, int> counts_;
};

void addKeys(QSet<QString>& to, const QStringList& keys) {
  for (const QString& key : keys) to.insert(key);
}

}  // namespace

struct CashBookCache::State {
  // These first fields tell what the plan was worked out for. refresh() compares them, the objects
  // among them by address, and starts afresh when one differs.
  const DovraService* dovra = nullptr;
  QString shopId;
  DateTime since;
  const ExpenseList* expenses = nullptr;
  const InvoiceReturns* invoiceReturns = nullptr;

  BoxSnapshot<Invoice> invoices;
  BoxSnapshot<PhoneRecord> phones;
  BoxSnapshot<InstallmentEntry> instalments;
  BoxSnapshot<RepairTicket> repairs;
  BoxSnapshot<SaleReversal> reversals;
  BoxSnapshot<PurchaseReturnEntry> supplierReturns;
  BoxSnapshot<StockMovement> movements;
  BoxSnapshot<ShopExtra> extras;
  BoxSnapshot<Voucher> vouchers;
  const Box<Value>* expenseBox = nullptr;
  // Expenses have no snapshot; a different revision has them all planned again.
  quint64 expenseRevision = 0;

  // One map for each Step, by the key of the source record, or by the group's id for accessory
  // sales. Records that plan no entries have no unit here.
  std::array<Units, stepCount> units;
  // What each invoice was last counted with. Its claims are released from here rather than worked
  // out from the old record, since they also depend on reversals that may have changed meanwhile.
  std::unordered_map<BoxKey, CashBookRules::Claims, IndexKeyHash> invoiceClaims;
  // Counted rather than kept as a set, because more than one invoice may claim a phone, and the
  // phone is free only when the last of them lets go.
  Claims phonesOnInvoices;
  // Fed by invoices and by the rows of cleared sales alike, so a bill stays claimed while either
  // of them names it.
  Claims billsOnInvoices;
  Claims returnedToSupplier;
  /// Phone id → the time of its sale that a cleared invoice held, by row key.
  QHash<QString, std::map<BoxKey, DateTime>> clearedSales;
  /// Phone id → the tokens of the live rows that tell what paid for it, by row key: the last one counts.
  QHash<QString, std::map<BoxKey, QString>> buyTokens;
  /// Reversal id → the instalment payments whose credit it may be.
  QHash<QString, QSet<BoxKey>> creditUsers;

  // One row that covers the phone's sale is enough, whatever the others hold.
  bool saleCleared(const PhoneRecord& phone) const {
    const auto found = clearedSales.constFind(phone.clientId);
    return found != clearedSales.cend() && std::ranges::any_of(*found, [&](const auto& row) {
             return ClearedSales::covers(phone, std::optional<DateTime>(row.second));
           });
  }

  QString buyTokenOf(const QString& phone) const {
    // The map is ordered by row key, so its last element is the row that counts. The result is an
    // empty string when no row tells.
    const auto found = buyTokens.constFind(phone);
    return found == buyTokens.cend() || found->empty() ? QString() : found->rbegin()->second;
  }
};

CashBookCache::CashBookCache() : state_(std::make_unique<State>()) {}
CashBookCache::~CashBookCache() = default;

void CashBookCache::clear() {
  // Dropping the state destroys the entries that the index by id points to, so the index has to be
  // emptied with it.
  state_ = std::make_unique<State>();
  byId_.clear();
  kept_.clear();
}

void CashBookCache::forget() {
  clear();
}

const CashBookCache::Planned* CashBookCache::planned(const QString& id) const {
  const auto found = byId_.constFind(id);
  if (found == byId_.cend() || found->empty()) return nullptr;
  // Step is compared first, then key, then index: of an invoice entry (step 0) and a phone entry
  // (step 1) with the same id, the phone entry is returned. The pointer leads into the index and
  // holds only until the next change of the plan.
  return &*std::ranges::max_element(*found, {}, &Planned::place);
}

void CashBookCache::unplan(const CashBookEntry& entry) {
  const auto found = byId_.find(entry.id);
  if (found == byId_.end()) return;
  // Matched by address and not by id, so that another record's entry with the same id stays
  // planned. The entry must still be in its unit when this is called.
  std::erase_if(*found, [&](const Planned& one) { return one.entry == &entry; });
  if (found->empty()) byId_.erase(found);
}

void CashBookCache::erase(Units& units, const BoxKey& key, Changes& changes) {
  const auto found = units.find(key);
  if (found == units.end()) return;
  // The entries leave the index while they still exist; erasing the unit first would leave the
  // index with dangling pointers.
  for (const CashBookEntry& entry : found->second.entries) {
    unplan(entry);
    changes.ids.insert(entry.id);
  }
  units.erase(found);
}

void CashBookCache::place(Units& units, const BoxKey& key, Unit fresh, Changes& changes) {
  // An entry that stays with its id and date needs no look, unless another record plans the same id.
  const auto sameIn = [](const std::vector<CashBookEntry>& entries, const CashBookEntry& entry) {
    return std::ranges::any_of(
        entries, [&](const CashBookEntry& other) { return other.id == entry.id && other.date == entry.date; });
  };
  // In a fresh plan the caller looks at every id anyway, so single ids are not gathered.
  const auto look = [&](const QString& id) {
    if (!changes.everything) changes.ids.insert(id);
  };
  const auto found = units.find(key);
  if (found != units.end()) {
    const Unit& old = found->second;
    // An entry with id x that moves from day 3 to day 4 finds no match here and marks x. One that
    // keeps both id and date is not marked by these two loops.
    for (const CashBookEntry& entry : old.entries) {
      unplan(entry);
      if (!sameIn(fresh.entries, entry)) look(entry.id);
    }
    for (const CashBookEntry& entry : fresh.entries) {
      if (!sameIn(old.entries, entry)) look(entry.id);
    }
    units.erase(found);
  } else {
    for (const CashBookEntry& entry : fresh.entries) look(entry.id);
  }
  // A record without entries keeps no unit, so handing in an empty one is how a removed record
  // leaves the plan.
  if (fresh.entries.empty()) return;
  // Addresses are taken only after the unit has moved into the map. An unordered_map does not move
  // its elements when it grows, so they hold until this unit is erased.
  const Unit& unit = units.emplace(key, std::move(fresh)).first->second;
  for (size_t i = 0; i < unit.entries.size(); ++i) {
    std::vector<Planned>& planned = byId_[unit.entries[i].id];
    planned.push_back({&unit.entries[i], {unit.place.step, unit.place.key, int(i)}});
    // Another record plans this id too, so which entry counts may have changed even though this
    // one kept its date.
    if (planned.size() > 1) look(unit.entries[i].id);
  }
}

CashBookCache::Changes CashBookCache::refresh(const CashBookSources& sources) {
  DovraService& dovra = sources.dovra;
  Box<Invoice>& invoiceBox = dovra.box(boxes::invoices);
  Box<PhoneRecord>& phoneBox = dovra.box(boxes::phones);
  Box<InstallmentEntry>& instalmentBox = dovra.box(boxes::installments);
  Box<RepairTicket>& repairBox = dovra.box(boxes::repairTickets);
  Box<SaleReversal>& reversalBox = dovra.box(boxes::saleReversals);
  Box<PurchaseReturnEntry>& returnBox = dovra.box(boxes::purchaseReturns);
  Box<StockMovement>& movementBox = dovra.box(boxes::stockMovements);
  Box<ShopExtra>& extraBox = dovra.box(boxes::shopExtras);
  Box<Voucher>& voucherBox = dovra.box(boxes::vouchers);
  const Box<Value>& expenseBox = dovra.box(boxes::expenses);

  Changes changes;
  {
    const State& s = *state_;
    const auto sameBox = [](const auto& snapshot, const auto& box) { return snapshot.box() == &box; };
    // Boxes are compared by address as well, so a store opened anew with other box objects counts
    // as a different source.
    const bool same = s.dovra == &dovra && s.shopId == sources.shopId && s.since == sources.since &&
                      s.expenses == &sources.expenses && s.invoiceReturns == &sources.invoiceReturns &&
                      sameBox(s.invoices, invoiceBox) && sameBox(s.phones, phoneBox) &&
                      sameBox(s.instalments, instalmentBox) && sameBox(s.repairs, repairBox) &&
                      sameBox(s.reversals, reversalBox) && sameBox(s.supplierReturns, returnBox) &&
                      sameBox(s.movements, movementBox) && sameBox(s.extras, extraBox) &&
                      sameBox(s.vouchers, voucherBox) && s.expenseBox == &expenseBox;
    if (!same) {
      clear();
      changes.everything = true;
    }
  }
  // Fetched only now, because clear() replaces the state object and would leave an earlier
  // reference dangling.
  State& s = *state_;
  s.dovra = &dovra;
  s.shopId = sources.shopId;
  s.since = sources.since;
  s.expenses = &sources.expenses;
  s.invoiceReturns = &sources.invoiceReturns;
  const bool everything = changes.everything;
  const CashBookRules rules(sources);
  if (everything) {
    // The lookups that later passes make, built now rather than in the first of them.
    record_index::invoicesByPhone(invoiceBox);
    record_index::reversalsByPhone(reversalBox);
    record_index::installmentsByPhone(instalmentBox);
    record_index::movementsByBill(movementBox);
  }

  // All snapshots are brought up before anything is planned, since one step's changes decide what
  // a later step must plan again. After a fresh start each snapshot is empty, so every change is
  // an addition with no record before it.
  const auto reversalChanges = s.reversals.update(reversalBox);
  const auto invoiceChanges = s.invoices.update(invoiceBox);
  const auto phoneChanges = s.phones.update(phoneBox);
  const auto instalmentChanges = s.instalments.update(instalmentBox);
  const auto repairChanges = s.repairs.update(repairBox);
  const auto returnChanges = s.supplierReturns.update(returnBox);
  const auto movementChanges = s.movements.update(movementBox);
  const auto extraChanges = s.extras.update(extraBox);
  const auto voucherChanges = s.vouchers.update(voucherBox);

  // What depends on a record beyond itself, found from what changed. Afresh, every record is worked out anyway.
  std::set<BoxKey> invoicesToClaim;
  QSet<QString> phonesToPlan;
  QSet<QString> billsToGroup;
  std::set<BoxKey> instalmentsToPlan;

  // Refunds; and the invoices, kept receipts and credit payments of the returned phones.
  for (const auto& change : reversalChanges) {
    Unit unit{.place = {refundStep, change.key}, .record = change.after};
    if (change.after) rules.refund(*change.after, unit.entries);
    place(s.units[refundStep], change.key, std::move(unit), changes);
    if (everything) continue;
    // Both versions count: a reversal that now names another phone concerns the phone it left as
    // well as the one it came to.
    for (const Shared<SaleReversal>& reversal : {change.before, change.after}) {
      if (!reversal) continue;
      changes.phones.insert(reversal->phoneClientId);
      for (const BoxKey& invoice : record_index::invoicesByPhone(invoiceBox).find(reversal->phoneClientId)) {
        invoicesToClaim.insert(invoice);
      }
    }
    // These links are those of the last pass. A payment whose own link changed since is among the
    // instalment changes and is planned again there.
    for (const BoxKey& payment : s.creditUsers.value(change.key.toString())) instalmentsToPlan.insert(payment);
  }

  // Invoices: their entries, and the phones and bills they take from the sales outside invoices.
  const auto planInvoice = [&](const BoxKey& key, const Shared<Invoice>& invoice) {
    // The old claims are released before the new ones are counted. An invoice that held phones p
    // and q and now holds only p takes q to none, so q is planned again as a phone outside
    // invoices; p is let go and claimed again, which costs one more planning and changes nothing.
    const auto claimed = s.invoiceClaims.find(key);
    if (claimed != s.invoiceClaims.end()) {
      for (const QString& phone : claimed->second.phones) {
        if (s.phonesOnInvoices.remove(phone)) phonesToPlan.insert(phone);
      }
      if (claimed->second.bill && s.billsOnInvoices.remove(*claimed->second.bill)) {
        billsToGroup.insert(*claimed->second.bill);
      }
      s.invoiceClaims.erase(claimed);
    }
    Unit unit{.place = {invoiceStep, key}, .record = invoice};
    if (invoice) {
      // Only tells whether any phone of the invoice has a reversal at all; the rules then work out
      // the claims with that answer.
      const bool mayHaveReturns = std::ranges::any_of(invoice->phoneIds, [&](const QString& phone) {
        return record_index::reversalsByPhone(reversalBox).contains(phone);
      });
      CashBookRules::Claims claims = rules.claimsOf(*invoice, mayHaveReturns);
      for (const QString& phone : claims.phones) {
        if (s.phonesOnInvoices.add(phone)) phonesToPlan.insert(phone);
      }
      if (claims.bill && s.billsOnInvoices.add(*claims.bill)) billsToGroup.insert(*claims.bill);
      // Stored last, since the move empties the claims that the lines above still read.
      if (!claims.phones.isEmpty() || claims.bill) s.invoiceClaims.emplace(key, std::move(claims));
      rules.invoice(*invoice, unit.entries);
    }
    place(s.units[invoiceStep], key, std::move(unit), changes);
  };
  for (const auto& change : invoiceChanges) {
    planInvoice(change.key, change.after);
    invoicesToClaim.erase(change.key);
    if (everything) continue;
    for (const Shared<Invoice>& invoice : {change.before, change.after}) {
      if (invoice) addKeys(changes.phones, invoice->phoneIds);
    }
  }
  // Invoices that did not change but contain a phone whose reversals did.
  for (const BoxKey& key : invoicesToClaim) planInvoice(key, invoiceBox.get(key));

  // What paid for each phone bought, and the phones returned to their sellers.
  for (const auto& change : extraChanges) {
    const auto isBuyRow = [](const Shared<ShopExtra>& row) {
      return row && row->kind == shop_extra_kind::buyAccount && row->refId;
    };
    // The row is taken out under its old phone and put back under its new one, so a row that moves
    // between phones has both planned again. Taking out a row that was never counted does nothing.
    if (isBuyRow(change.before)) {
      const QString& phone = *change.before->refId;
      auto tokens = s.buyTokens.find(phone);
      if (tokens != s.buyTokens.end()) {
        tokens->erase(change.key);
        if (tokens->empty()) s.buyTokens.erase(tokens);
      }
      phonesToPlan.insert(phone);
    }
    if (isBuyRow(change.after)) {
      const ShopExtra& row = *change.after;
      // Kept by row key and not as a single token, so that when the last row goes, the one before
      // it counts again.
      if (!row.isDeleted && rules.belongs(row.shopId)) s.buyTokens[*row.refId][change.key] = row.key;
      phonesToPlan.insert(*row.refId);
    }
    // The sales of invoices cleared from the shop's data stay on an invoice.
    if (const auto sale = change.before ? ClearedSales::read(*change.before) : std::nullopt;
        sale && rules.belongs(change.before->shopId)) {
      if (!sale->second) {
        if (s.billsOnInvoices.remove(sale->first)) billsToGroup.insert(sale->first);
      } else if (const auto rows = s.clearedSales.find(sale->first); rows != s.clearedSales.end()) {
        rows->erase(change.key);
        if (rows->empty()) s.clearedSales.erase(rows);
        phonesToPlan.insert(sale->first);
      }
    }
    if (const auto sale = change.after ? ClearedSales::read(*change.after) : std::nullopt;
        sale && rules.belongs(change.after->shopId)) {
      if (!sale->second) {
        if (s.billsOnInvoices.add(sale->first)) billsToGroup.insert(sale->first);
      } else {
        s.clearedSales[sale->first][change.key] = *sale->second;
        phonesToPlan.insert(sale->first);
      }
    }
  }
  for (const auto& change : returnChanges) {
    // Counted before the phones are planned, since a phone's entries depend on whether it went
    // back to its seller.
    if (change.before && rules.isReturnToSupplier(*change.before) &&
        s.returnedToSupplier.remove(change.before->phoneClientId)) {
      phonesToPlan.insert(change.before->phoneClientId);
    }
    if (change.after && rules.isReturnToSupplier(*change.after) &&
        s.returnedToSupplier.add(change.after->phoneClientId)) {
      phonesToPlan.insert(change.after->phoneClientId);
    }
  }
  const auto planSupplierReturn = [&](const BoxKey& key, const Shared<PurchaseReturnEntry>& entry) {
    Unit unit{.place = {supplierReturnStep, key}, .record = entry};
    if (entry) {
      unit.phone = phoneBox.get(entry->phoneClientId);
      rules.supplierReturn(*entry, unit.phone.get(), unit.entries);
    }
    place(s.units[supplierReturnStep], key, std::move(unit), changes);
  };
  for (const auto& change : returnChanges) planSupplierReturn(change.key, change.after);
  if (!everything && !phoneChanges.empty() && !s.units[supplierReturnStep].empty()) {
    // Their texts name the phone.
    QSet<QString> changedPhones;
    for (const auto& change : phoneChanges) changedPhones.insert(change.key.toString());
    // Keys are gathered first because planning a return again erases and inserts units in the very
    // map being walked.
    std::vector<BoxKey> again;
    for (const auto& [key, unit] : s.units[supplierReturnStep]) {
      // The record is never null here: only a return that exists gives entries, and only units
      // with entries are kept.
      if (changedPhones.contains(static_cast<const PurchaseReturnEntry&>(*unit.record).phoneClientId)) {
        again.push_back(key);
      }
    }
    for (const BoxKey& key : again) planSupplierReturn(key, returnBox.get(key));
  }

  // Phones: their purchases and sales.
  const auto planPhone = [&](const BoxKey& key, const Shared<PhoneRecord>& phone) {
    Unit unit{.place = {phoneStep, key}, .record = phone};
    if (phone) {
      // Reads the claims of invoices, the cleared sales, the buying rows and the returns, so all
      // of those have to be up to date by now.
      rules.phone(*phone, s.phonesOnInvoices.contains(phone->clientId) || s.saleCleared(*phone),
                  s.buyTokenOf(phone->clientId), s.returnedToSupplier.contains(phone->clientId), unit.entries);
    }
    place(s.units[phoneStep], key, std::move(unit), changes);
  };
  for (const auto& change : phoneChanges) {
    planPhone(change.key, change.after);
    // Already planned with the claims as they now stand, so a second time would bring nothing.
    phonesToPlan.remove(change.key.toString());
    if (everything) continue;
    for (const BoxKey& payment : record_index::installmentsByPhone(instalmentBox).find(change.key.toString())) {
      instalmentsToPlan.insert(payment);
    }
  }
  // In a fresh plan every phone in the box has just been planned, and an id that is claimed but
  // not in the box has nothing to plan.
  if (!everything) {
    for (const QString& phone : std::as_const(phonesToPlan)) planPhone(phone, phoneBox.get(phone));
  }

  // Instalment payments.
  const auto planInstalment = [&](const BoxKey& key, const Shared<InstallmentEntry>& payment) {
    Unit unit{.place = {instalmentStep, key}, .record = payment};
    if (payment) {
      // A payment without a phone id is planned with a null phone rather than looked up under an
      // empty key.
      if (!payment->phoneClientId.isEmpty()) unit.phone = phoneBox.get(payment->phoneClientId);
      rules.instalment(*payment, unit.phone.get(), unit.entries);
    }
    place(s.units[instalmentStep], key, std::move(unit), changes);
  };
  for (const auto& change : instalmentChanges) {
    for (const Shared<InstallmentEntry>& payment : {change.before, change.after}) {
      const OptionalText reversal = payment ? CashBookRules::creditReversalOf(*payment) : std::nullopt;
      if (!reversal) continue;
      if (payment == change.before) {
        auto users = s.creditUsers.find(*reversal);
        if (users != s.creditUsers.end() && (users->remove(change.key), users->isEmpty())) s.creditUsers.erase(users);
      } else {
        s.creditUsers[*reversal].insert(change.key);
      }
    }
    planInstalment(change.key, change.after);
    instalmentsToPlan.erase(change.key);
  }
  // Payments left over here did not change; their phone or the reversal behind their credit did.
  for (const BoxKey& key : instalmentsToPlan) planInstalment(key, instalmentBox.get(key));

  // Expenses, afresh whenever the box changed: they are few, and read from maps.
  if (everything || s.expenseBox != &expenseBox || s.expenseRevision != expenseBox.revision()) {
    Units& units = s.units[expenseStep];
    // Starts with every expense planned so far. Those met again are taken out, and what remains is
    // no longer in the shop's list.
    std::set<BoxKey> gone;
    for (const auto& [key, unit] : units) gone.insert(key);
    // The place is the running number in the shop's list. With a, b, c at 0, 1, 2, removing b
    // gives c the place 1, so the later expenses have to be placed again too.
    qint64 at = 0;
    for (const ExpenseEntry* expense : sources.expenses.ofShop(sources.shopId)) {
      // The unit holds its own copy, so its entries do not depend on how long the list keeps its
      // object.
      Unit unit{.place = {expenseStep, at++}, .expense = std::make_shared<const ExpenseEntry>(*expense)};
      rules.expense(*unit.expense, unit.entries);
      const BoxKey key = expense->id;
      gone.erase(key);
      place(units, key, std::move(unit), changes);
    }
    for (const BoxKey& key : gone) erase(units, key, changes);
    s.expenseBox = &expenseBox;
    s.expenseRevision = expenseBox.revision();
  }

  for (const auto& change : repairChanges) {
    Unit unit{.place = {repairStep, change.key}, .record = change.after};
    if (change.after) rules.repair(*change.after, unit.entries);
    place(s.units[repairStep], change.key, std::move(unit), changes);
  }

  // Accessory movements one by one, and accessory sales by bill.
  const auto billOnInvoice = [&](const StockMovement& movement) {
    // Needs the bill claims of this refresh, so movements come after invoices and cleared sales.
    return movement.billId && s.billsOnInvoices.contains(*movement.billId);
  };
  const auto planGroup = [&](const QString& group, const Records<StockMovement>& lines) {
    Unit unit{.lines = lines};
    if (!lines.empty()) {
      // The first line's key gives the sale its place in the plan, so the lines must come in box
      // order. Without lines there are no entries, and the place is never read.
      unit.place = {accessorySaleStep, static_cast<const DovraObject&>(*lines.front()).key().value()};
      std::vector<const StockMovement*> raw;
      raw.reserve(lines.size());
      for (const Shared<StockMovement>& line : lines) raw.push_back(line.get());
      rules.accessorySale(group, raw, unit.entries);
    }
    place(s.units[accessorySaleStep], group, std::move(unit), changes);
  };
  // Afresh, one pass sorts all the lines into groups, instead of a lookup in the index for each
  // bill.
  if (everything) {
    // Holds positions in the vector rather than pointers, which would not survive its growth.
    QHash<QString, size_t> groupOf;
    std::vector<std::pair<QString, Records<StockMovement>>> groups;
    for (const auto& change : movementChanges) {
      const StockMovement& movement = *change.after;
      if (const QString* group = rules.saleGroupOf(movement, billOnInvoice(movement))) {
        auto found = groupOf.constFind(*group);
        if (found == groupOf.cend()) {
          found = groupOf.insert(*group, groups.size());
          groups.push_back({*group, {}});
        }
        groups[*found].second.push_back(change.after);
        continue;
      }
      Unit unit{.place = {movementStep, change.key}, .record = change.after};
      rules.movement(movement, unit.entries);
      place(s.units[movementStep], change.key, std::move(unit), changes);
    }
    for (const auto& [group, lines] : groups) planGroup(group, lines);
  } else {
    for (const auto& change : movementChanges) {
      Unit unit{.place = {movementStep, change.key}, .record = change.after};
      if (change.after) rules.movement(*change.after, unit.entries);
      place(s.units[movementStep], change.key, std::move(unit), changes);
      // A line moved from one bill to another has both planned again. One without a bill is its
      // own group: with own id m and no bill, m is the group.
      for (const Shared<StockMovement>& movement : {change.before, change.after}) {
        if (movement && movement->kind == movement_kind::sale) {
          billsToGroup.insert(movement->billId.value_or(movement->clientId));
        }
      }
    }
    for (const QString& group : std::as_const(billsToGroup)) {
      // The lines of the bill, and a movement without a bill whose own id the group bears, in box order.
      std::set<BoxKey> keys = record_index::movementsByBill(movementBox).find(group);
      keys.insert(group);
      Records<StockMovement> lines;
      for (const BoxKey& key : keys) {
        Shared<StockMovement> movement = movementBox.get(key);
        if (!movement) continue;
        // The keys above are only candidates. The rules are asked again with the current claims,
        // and a bill left with no line that joins it loses its entries through the empty list.
        const QString* joins = rules.saleGroupOf(*movement, billOnInvoice(*movement));
        if (joins && *joins == group) lines.push_back(std::move(movement));
      }
      planGroup(group, lines);
    }

    // Vouchers changed by someone else: the sync, a hand cancelled or restored one.
    for (const auto& change : voucherChanges) {
      // The vouchers written by the last pass were taken into the snapshot by passed(), so they do
      // not come up here. Keys that are not automatic ids are passed over.
      if (change.key.isText() && CashBook::isAutoId(change.key.text())) changes.ids.insert(change.key.text());
    }
  }
  return changes;
}

void CashBookCache::passed(const Changes& looked, const QHash<QString, QStringList>& kept, Box<Voucher>& vouchers,
                           quint64 vouchersBefore, const std::vector<BoxKey>& written) {
  // After a fresh plan the given receipts stand for all phones, so older ones must not linger.
  // Otherwise phones that were not looked at keep theirs.
  if (looked.everything) kept_.clear();
  for (const auto& [phone, receipts] : kept.asKeyValueRange()) {
    // An empty list means that the phone no longer keeps a receipt. Its key is removed, which
    // reads the same in keptOf() and keeps the map small.
    if (receipts.isEmpty()) {
      kept_.remove(phone);
    } else {
      kept_.insert(phone, receipts);
    }
  }
  // The revision given must be the one from before the caller's first write. If it is not the one
  // last seen, nothing is adopted, and the next refresh marks the automatic ids changed since.
  state_->vouchers.adopt(vouchers, vouchersBefore, written);
}

}  // namespace kelvaro
