/*
 * Gathers the shop's records into one snapshot that the report builders read, and works out lookup
 * tables from it on demand. `HubSnapshots::load` compares box revisions, shop, branch and ledger
 * directory, and hands back the current snapshot or has `HubData::load` make a new one, which
 * shares the lists whose boxes did not move. The lists stay fixed afterwards, while the tables are
 * mutable caches filled on first use under the lock `making_`. Public accessors take that lock and
 * then call `make...` helpers, which take none for their own cache and count on the caller holding
 * it. Since building one table may ask for another on the same thread, the lock has to allow
 * re-entry.
 */
#include "modules/reports/hub/hub_data.h"

#include <algorithm>
#include <array>

#include "core/access/access.h"
#include "core/branches/branches.h"
#include "core/expenses/expense_list.h"
#include "core/format/date_formatter.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/automatic_voucher_id.h"
#include "l10n/app_trans.h"
#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/hub/hub_money.h"
#include "modules/sales/salesmen.h"
#include "platform/parallel.h"

namespace kelvaro {

// Compares whole days and includes both ends, so the time of day in `from` and `to` has no effect:
// with `from` on the 3rd at 18:00, a record of the 3rd at 09:00 is in range. The `...Dated`
// lookups below differ: they compare exact moments and leave `until` out.
bool HubQuery::inRange(DateTime time) const {
  const auto day = time.dayNumber();
  return (!from || day >= from->dayNumber()) && (!to || day <= to->dayNumber());
}

bool HubQuery::canSeeCost() const {
  // A `seeCost` that is set decides by itself, false as well as true; `Access` is asked only when
  // it is unset.
  return seeCost ? *seeCost : Access::canSeeCost();
}

QString HubQuery::rangeText() const {
  if (from && to) return DateFormatter::toDisplay(*from) + u" - "_s + DateFormatter::toDisplay(*to);
  if (from) return "fromLabel"_tr.tr() + u' ' + DateFormatter::toDisplay(*from);
  if (to) return "toLabel"_tr.tr() + u' ' + DateFormatter::toDisplay(*to);
  return "All dates"_tr;
}

HubData::HubData(Lists lists) : lists_(std::move(lists)) {}

// Defined here, where hub_money.h is included, because a `unique_ptr` needs the complete type of
// what it deletes.
HubData::~HubData() = default;

// `previous` may be null. It is only read during the call: lists taken from it are shared through
// their own pointers, so the new snapshot does not depend on the old one staying alive.
std::shared_ptr<const HubData> HubData::load(DovraService& store, const QString& shopId, const ExpenseList& expenses,
                                             LedgerDirectoryNotifier& directory, const HubData* previous) {
  // An empty `shopId` means every shop.
  const auto ofShop = [&](const QString& recordShop) { return shopId.isEmpty() || recordShop == shopId; };
  Lists lists{.shopId = shopId, .directory = directory.directory(), .branch = Branches::currentId(store)};
  const auto shop = store.box(boxes::shops).get(shopId);
  lists.shopName = shop ? shop->name : u"Kelvaro"_s;
  const OptionalText& branch = lists.branch;
  // Several lists are filtered by shop and branch, and box revisions do not tell when those
  // change, so after a switch of either nothing is reused.
  if (previous && (previous->shopId() != shopId || previous->branch() != branch)) previous = nullptr;

  const auto boxAt = [&](const QString& name) -> const BoxBase* { return store.dovra().boxWithoutCheck(name); };
  // Takes the previous snapshot's list while the boxes it was read from stand where they stood; else reads it.
  const auto take = [&]<class T>(Part<T> Lists::* part, BoxRevisions now, auto read) {
    if (previous && (previous->lists_.*part).readAt == now) {
      lists.*part = previous->lists_.*part;
    } else {
      // `now` was made before `read()` runs, so the stamp is never newer than the records it
      // stands for.
      lists.*part = {.list = std::make_shared<const T>(read()), .readAt = std::move(now)};
    }
  };
  // Side rows hold where phones and expenses are.
  const BoxBase* sideRows = boxAt(boxes::shopExtras.name);
  // For lists kept unfiltered: deleted, cancelled or other shops' records stay in, and whoever
  // reads them must leave out what does not belong, as `makeInvoiced` does with invoices.
  const auto whole = [&]<class T>(Part<Records<T>> Lists::* part, const StoreBox<T>& name) {
    take(part, {boxAt(name.name)}, [&] { return store.box(name).records(); });
  };

  // Without a branch the phones do not depend on the side rows, so a null stands in their place
  // and a change to those rows does not cause a new read.
  take(&Lists::phones, {boxAt(boxes::phones.name), branch ? sideRows : nullptr}, [&] {
    PhoneLists read;
    if (branch) read.locations = PhoneLocation::map(store);
    // `every` keeps deleted phones and those of other shops and branches, so that `storedPhone`
    // can still resolve an old id; `shown` is the part that passes the filters.
    read.phones.every = store.box(boxes::phones).records();
    for (const auto& phone : read.phones.every) {
      if (!ofShop(phone->shopId) || phone->isDeleted) continue;
      if (branch && !PhoneLocation::isAt(read.locations, *phone, *branch)) continue;
      read.phones.shown.push_back(phone);
    }
    return read;
  });
  take(&Lists::expenses, {boxAt(boxes::expenses.name), sideRows}, [&] {
    // Entries are copied by value here. `expensesDated` later hands out pointers into the
    // snapshot's own list, not into `ExpenseList`.
    std::vector<ExpenseEntry> shopExpenses;
    for (const ExpenseEntry* entry : expenses.ofShop(shopId)) shopExpenses.push_back(*entry);
    return ExpenseBranch::scoped(store, shopExpenses);
  });
  take(&Lists::vouchers, {boxAt(boxes::vouchers.name)}, [&] {
    Records<Voucher> read;
    for (auto& voucher : store.box(boxes::vouchers).records()) {
      if (ofShop(voucher->shopId) && !voucher->isDeleted) read.push_back(std::move(voucher));
    }
    return read;
  });
  // `every` keeps deleted movements and other branches' too, because the returns are worked out
  // from it; `shown` is narrowed to the current branch, the shop and records not deleted.
  take(&Lists::movements, {boxAt(boxes::stockMovements.name)}, [&] {
    Shown<StockMovement> read{.every = store.box(boxes::stockMovements).records()};
    for (const auto& movement :
         Branches::inCurrent(store, read.every, [](const Shared<StockMovement>& held) { return held->branchId; })) {
      if (ofShop(movement->shopId) && !movement->isDeleted) read.shown.push_back(movement);
    }
    return read;
  });
  take(&Lists::products, {boxAt(boxes::products.name)}, [&] {
    Shown<Product> read{.every = store.box(boxes::products).records()};
    for (const auto& product : read.every) {
      if (ofShop(product->shopId) && !product->isDeleted) read.shown.push_back(product);
    }
    return read;
  });
  whole(&Lists::invoices, boxes::invoices);
  whole(&Lists::invoicePlans, boxes::invoicePlans);
  whole(&Lists::installments, boxes::installments);
  whole(&Lists::reversals, boxes::saleReversals);
  whole(&Lists::purchaseReturns, boxes::purchaseReturns);
  whole(&Lists::contacts, boxes::contacts);
  whole(&Lists::accounts, boxes::accounts);
  whole(&Lists::extras, boxes::shopExtras);
  return std::make_shared<const HubData>(std::move(lists));
}

const HubMoneyRule& HubData::moneyRule() const {
  const std::scoped_lock lock(making_);
  if (!moneyRule_) {
    // What the rule reads, and what the lists of a range's money read beside it (the range's vouchers and
    // instalments and the phones those were paid for), made first on several cores while this thread holds the
    // lock; then the rule, which asks the snapshot for more.
    const std::array<void (HubData::*)() const, 6> makes = {&HubData::makeReturns,
                                                            &HubData::makeLinesByBill,
                                                            &HubData::makeShownPhones,
                                                            &HubData::makeManualVouchersByDate,
                                                            &HubData::makeInstallmentsByDate,
                                                            &HubData::makeInstallmentsByPhone};
    // The workers call the helpers without locking. A helper that went through a locking accessor
    // would wait for this thread, which holds the lock and waits for the workers;
    // `makeDueAndCollections`, which calls `returns()`, could not be listed for that reason. Each
    // helper listed fills a cache of its own, so no two write to the same one; `makeInvoiced`
    // fills others' caches and would break that.
    forEachInParallel(makes.size(), [&](size_t at) { (this->*makes[at])(); });
    // The constructor calls back into the snapshot on this thread while the lock is held.
    // `moneyRule_` is still null then, so it must not ask for `moneyRule()` itself.
    moneyRule_ = std::make_unique<const HubMoneyRule>(*this);
  }
  return *moneyRule_;
}

// Returned by value, which is cheap as `QHash` shares its data until one copy is changed; a caller
// may alter its copy without touching the cache.
QHash<QString, Shared<Product>> HubData::productById() const {
  const std::scoped_lock lock(making_);
  if (!productById_) {
    auto& made = productById_.emplace();
    made.reserve(static_cast<qsizetype>(products().size()));
    for (const auto& product : products()) made.insert(product->clientId, product);
  }
  return *productById_;
}

const QHash<QString, QString>& HubData::invoiceOfBill() const {
  const std::scoped_lock lock(making_);
  if (!invoiceOfBill_) {
    QHash<QString, QString>& made = invoiceOfBill_.emplace();
    for (const auto& invoice : invoiceRecords()) {
      // Cancelled invoices are passed over, so a bill with cancelled invoice A and live invoice B
      // gives B in whichever order they stand. With two live invoices on one bill the later in the
      // list wins.
      if (!invoice->isCancelled && invoice->stockBillId) made.insert(*invoice->stockBillId, invoice->clientId);
    }
  }
  return *invoiceOfBill_;
}

// Looks among all stored phones, deleted ones and other branches' included, and gives null for an
// unknown id; `shownPhone` finds only those in the snapshot's filtered list. The pointer is good
// as long as the snapshot is held.
const PhoneRecord* HubData::storedPhone(const QString& id) const {
  const std::scoped_lock lock(making_);
  if (!phoneById_) {
    auto& made = phoneById_.emplace();
    made.reserve(qsizetype(lists_.phones.list->phones.every.size()));
    for (const auto& phone : lists_.phones.list->phones.every) made.insert(phone->clientId, phone.get());
  }
  return phoneById_->value(id);
}

const SaleReversal* HubData::reversal(const QString& id) const {
  const std::scoped_lock lock(making_);
  if (!reversalById_) {
    auto& made = reversalById_.emplace();
    for (const auto& reversal : reversals()) made.insert(reversal->clientId, reversal.get());
  }
  return reversalById_->value(id);
}

const SalesReturns& HubData::returns() const {
  const std::scoped_lock lock(making_);
  makeReturns();
  return *returns_;
}

void HubData::makeReturns() const {
  // Takes all movements, not just the shown ones, so the returns also see deleted lines and other
  // branches' lines.
  if (!returns_) returns_ = std::make_unique<ReturnsInRecords>(reversals(), lists_.movements.list->every);
}

const HubData::LinesByBill& HubData::linesByBill() const {
  const std::scoped_lock lock(making_);
  makeLinesByBill();
  return *linesByBill_;
}

// Groups the sale and return lines of each bill; lines without a bill and other kinds of movement
// are passed over. The caller must hold `making_`.
void HubData::makeLinesByBill() const {
  if (linesByBill_) return;
  auto& made = linesByBill_.emplace();
  std::vector<QString> sold;
  for (const auto& movement : movements()) {
    if (!movement->billId) continue;
    if (movement->kind == movement_kind::sale) {
      auto& lines = made.of[*movement->billId].sales;
      // A bill is noted at its first sale line, so it appears in `sold` once, in the order of
      // those lines. A bill with nothing but returns gets an entry in `of` but none in `sold`.
      if (lines.empty()) sold.push_back(*movement->billId);
      lines.push_back(movement.get());
    } else if (movement->kind == movement_kind::returnIn) {
      made.of[*movement->billId].returns.push_back(movement.get());
    }
  }
  // Only now, the table grown to its size: a value's place holds until the next insert, and none comes after.
  made.sold.reserve(sold.size());
  for (const QString& bill : sold) {
    const BillLines& lines = *made.of.constFind(bill);
    // `firstSale` is the date of the first sale line in list order, which need not be the earliest
    // date. `front()` is valid because only bills with a sale line were noted.
    made.sold.push_back({.firstSale = lines.sales.front()->date, .lines = &lines});
  }
}

const HubData::Invoiced& HubData::invoiced() const {
  const std::scoped_lock lock(making_);
  makeInvoiced();
  return *invoiced_;
}

// Matches live invoices with their phones and bill lines first, then collects what no invoice
// accounts for. The second half relies on `made.phones` and `made.bills` being complete, so the
// order of the loops matters. The caller must hold `making_`.
void HubData::makeInvoiced() const {
  if (invoiced_) return;
  makeLinesByBill();
  makeShownPhones();
  const QHash<QString, BillLines>& bills = linesByBill_->of;
  const QHash<QString, const PhoneRecord*>& shown = *shownPhoneById_;
  makeReturns();
  const SalesReturns& returns = *returns_;
  // Most invoices had nothing back: what came back is worked out only for those with a phone that was ever
  // reversed or a bill with a return line, deleted ones too.
  QSet<QString> reversedPhones;
  for (const auto& reversal : reversals()) reversedPhones.insert(reversal->phoneClientId);
  QSet<QString> billsWithReturns;
  for (const auto& movement : lists_.movements.list->every) {
    if (movement->billId && movement->kind == movement_kind::returnIn) billsWithReturns.insert(*movement->billId);
  }
  auto& made = invoiced_.emplace();
  for (const auto& invoice : invoiceRecords()) {
    if (invoice->isCancelled || (!shopId().isEmpty() && invoice->shopId != shopId())) continue;
    // `firstPhone` and `phoneCount` mark the invoice's stretch of `onInvoices`: with 5 entries
    // there already and two phones found, they are 5 and 2, for positions 5 and 6. The invoice's
    // phones must therefore be added without another's in between.
    Invoiced::Live& live = made.live.emplace_back(
        Invoiced::Live{.date = invoice->date, .invoice = invoice.get(), .firstPhone = made.onInvoices.size()});
    const bool phoneBack =
        std::ranges::any_of(invoice->phoneIds, [&](const QString& id) { return reversedPhones.contains(id); });
    if (phoneBack || (invoice->stockBillId && billsWithReturns.contains(*invoice->stockBillId))) {
      live.fullyReturned = InvoiceBook::isFullyReturned(*invoice, returns);
      live.returnedValue = InvoiceBook::returnedValue(*invoice, returns);
    }
    if (invoice->stockBillId) {
      const auto onBill = bills.constFind(*invoice->stockBillId);
      if (onBill != bills.cend()) {
        // Points into the table made by `makeLinesByBill`, which gets no more inserts, so the
        // address stays valid and can serve as the bill's identity in `made.bills`.
        live.bill = &*onBill;
        made.bills.insert(live.bill);
        for (const auto* lines : {&onBill->sales, &onBill->returns}) {
          const qint64 sign = lines == &onBill->sales ? 1 : -1;
          for (const StockMovement* line : *lines) {
            // The list a line is in gives the direction, so the quantity's own sign is dropped.
            // Three sold at a unit cost of 100 and one returned give 3 - 1 = 2 items and a cost of
            // 300 - 100 = 200.
            const qint64 count = std::abs(line->quantity);
            live.items += sign * count;
            live.amount += sign * line->total();
            live.cost += sign * count * line->unitCost;
          }
        }
      }
    }
    // Another branch's invoice is that branch's bill; its phones are not in the snapshot.
    if (invoice->phoneIds.isEmpty() || !Branches::matches(invoice->branchId, branch())) continue;
    const QSet<QString> returned = phoneBack ? InvoiceBook::returnedPhoneIds(*invoice, returns) : QSet<QString>();
    for (const QString& id : invoice->phoneIds) {
      const PhoneRecord* phone = shown.value(id);
      // An id that is not among the shown phones, such as a deleted phone's, adds neither to the
      // sums nor to `phoneCount`.
      if (!phone) continue;
      const bool back = returned.contains(id);
      // A returned phone stays in `onInvoices`, marked as such, but is left out of the sums and of
      // `made.phones`. If it carries a sale date and no other invoice holds it as sold, the next
      // loop counts it as sold outside invoices.
      if (!back) {
        made.phones.insert(phone);
        ++live.items;
        live.amount += phone->sellPrice.value_or(0);
        live.cost += phone->buyPrice;
      }
      made.onInvoices.push_back({.phone = phone, .returned = back});
      ++live.phoneCount;
    }
  }

  for (const auto& phone : phones()) {
    if (phone->sellDate && !made.phones.contains(phone.get()))
      made.phonesOutside.push_back({*phone->sellDate, phone.get()});
  }
  for (const auto& movement : movements()) {
    const bool loose = movement->kind == movement_kind::sale && !movement->billId;
    const bool looseReturn = movement->kind == movement_kind::returnIn &&
                             (!movement->billId || !made.bills.contains(&*bills.constFind(*movement->billId)));
    if (loose || looseReturn) made.linesOutside.push_back({movement->date, movement.get()});
  }
  for (const LinesByBill::Sold& sold : linesByBill_->sold) {
    if (!made.bills.contains(sold.lines)) made.billsOutside.push_back(sold);
  }
}

OptionalText HubData::salesmanOf(const QString& saleId) const {
  const std::scoped_lock lock(making_);
  if (!salesmanOf_) {
    // Keyed by the sale's id within the row's own id, which the snapshot holds: nothing is copied to make it, and
    // nothing to look a sale up.
    auto& made = salesmanOf_.emplace();
    // The prefix is the assignment id made for an empty sale id; what follows it in a row's id is
    // taken as the sale's id.
    const QString prefix = Salesmen::assignmentId({});
    for (const auto& row : *lists_.extras.list) {
      if (!row->isDeleted && row->text && row->clientId.startsWith(prefix)) {
        // Key and value both refer into the row, so they hold only while the snapshot keeps
        // `lists_.extras`.
        made.insert(QStringView(row->clientId).sliced(prefix.size()), &*row->text);
      }
    }
  }
  const auto found = salesmanOf_->constFind(QStringView(saleId));
  return found != salesmanOf_->cend() ? OptionalText(**found) : std::nullopt;
}

const QHash<QString, std::vector<const InstallmentEntry*>>& HubData::installmentsByPhone() const {
  const std::scoped_lock lock(making_);
  makeInstallmentsByPhone();
  return *installmentsByPhone_;
}

// Leaves out deleted entries, unlike the tables by date and by day, which take whatever
// `installments()` holds; their readers must check `isDeleted` themselves. The caller must hold
// `making_`.
void HubData::makeInstallmentsByPhone() const {
  if (installmentsByPhone_) return;
  auto& made = installmentsByPhone_.emplace();
  for (const auto& entry : installments()) {
    if (!entry->isDeleted) made[entry->phoneClientId].push_back(entry.get());
  }
}

namespace {

/// The positions under a date from `from` until before `until`, each once and in the list's order.
std::vector<std::size_t> positionsDated(const std::vector<std::pair<DateTime, std::size_t>>& index,
                                        std::optional<DateTime> from, std::optional<DateTime> until) {
  const auto first =
      from ? std::ranges::lower_bound(index, *from, {}, &std::pair<DateTime, std::size_t>::first) : index.begin();
  const auto last =
      until ? std::ranges::lower_bound(index, *until, {}, &std::pair<DateTime, std::size_t>::first) : index.end();
  std::vector<std::size_t> positions;
  // Covers an empty range and also `from` later than `until`, where the distance below would be
  // negative.
  if (first >= last) return positions;
  positions.reserve(static_cast<std::size_t>(last - first));
  for (auto it = first; it != last; ++it) positions.push_back(it->second);
  // Puts the positions back in list order and brings repeats together for `unique`, which drops
  // only neighbours. If phone 4 was bought on the 2nd and sold on the 5th and phone 1 sold on the
  // 3rd, the index gives 4, 1, 4, which becomes 1, 4, 4 and then 1, 4.
  std::ranges::sort(positions);
  const auto repeated = std::ranges::unique(positions);
  positions.erase(repeated.begin(), repeated.end());
  return positions;
}

/// Whether `date` falls from `from` until before `until`, as the indexes by date find it.
bool isWithin(DateTime date, std::optional<DateTime> from, std::optional<DateTime> until) {
  return (!from || !(date < *from)) && (!until || date < *until);
}

}  // namespace

// Builds all three indexes at once. They hold positions, not pointers, so that a lookup can
// restore the list's order.
const HubData::DateIndexes& HubData::dateIndexes() const {
  const std::scoped_lock lock(making_);
  if (!dateIndexes_) {
    auto& made = dateIndexes_.emplace();
    // Up to two entries for each phone, one for the buying date and one for the sale.
    made.phones.reserve(phones().size() * 2);
    for (std::size_t i = 0; i < phones().size(); ++i) {
      const PhoneRecord& phone = *phones()[i];
      made.phones.emplace_back(phone.buyDate, i);
      if (phone.sellDate) made.phones.emplace_back(*phone.sellDate, i);
    }
    made.movements.reserve(movements().size());
    for (std::size_t i = 0; i < movements().size(); ++i) made.movements.emplace_back(movements()[i]->date, i);
    made.expenses.reserve(expenses().size());
    for (std::size_t i = 0; i < expenses().size(); ++i) made.expenses.emplace_back(expenses()[i].date, i);
    std::ranges::sort(made.phones);
    std::ranges::sort(made.movements);
    std::ranges::sort(made.expenses);
  }
  return *dateIndexes_;
}

// True for the first lookup of a list while no index exists: a single walk costs less than
// sorting. The counter goes 0, 1, so the second lookup of that list gets false and leads to
// `dateIndexes()`. Once that exists, the other lists use it from their first lookup on.
bool HubData::passesOver(Dated list) const {
  const std::scoped_lock lock(making_);
  return !dateIndexes_ && datedLookups_[std::size_t(list)]++ == 0;
}

// The walk and the index must give the same answer: phones with either date in the range, each
// once, in list order.
std::vector<const PhoneRecord*> HubData::phonesSoldOrBought(std::optional<DateTime> from,
                                                            std::optional<DateTime> until) const {
  std::vector<const PhoneRecord*> phones;
  if (passesOver(Dated::phones)) {
    for (const auto& phone : this->phones()) {
      if (isWithin(phone->buyDate, from, until) || (phone->sellDate && isWithin(*phone->sellDate, from, until)))
        phones.push_back(phone.get());
    }
    return phones;
  }
  for (const std::size_t i : positionsDated(dateIndexes().phones, from, until))
    phones.push_back(this->phones()[i].get());
  return phones;
}

std::vector<const StockMovement*> HubData::movementsDated(std::optional<DateTime> from,
                                                          std::optional<DateTime> until) const {
  std::vector<const StockMovement*> movements;
  if (passesOver(Dated::movements)) {
    for (const auto& movement : this->movements()) {
      if (isWithin(movement->date, from, until)) movements.push_back(movement.get());
    }
    return movements;
  }
  for (const std::size_t i : positionsDated(dateIndexes().movements, from, until)) {
    movements.push_back(this->movements()[i].get());
  }
  return movements;
}

std::vector<const ExpenseEntry*> HubData::expensesDated(std::optional<DateTime> from,
                                                        std::optional<DateTime> until) const {
  std::vector<const ExpenseEntry*> expenses;
  // The walk tests with `isWithin` and the index with `lower_bound`; both include `from` and
  // exclude `until`, so the result does not depend on which lookup came first.
  if (passesOver(Dated::expenses)) {
    for (const ExpenseEntry& expense : this->expenses()) {
      if (isWithin(expense.date, from, until)) expenses.push_back(&expense);
    }
    return expenses;
  }
  for (const std::size_t i : positionsDated(dateIndexes().expenses, from, until))
    expenses.push_back(&this->expenses()[i]);
  return expenses;
}

namespace {

/// The positions of a list's records that `keeps`, by the date of each.
template <class List, class DateOf, class Keeps>
std::vector<std::pair<DateTime, std::size_t>> byDate(const List& list, DateOf dateOf, Keeps keeps) {
  std::vector<std::pair<DateTime, std::size_t>> index;
  index.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Stores the position in the full list even when earlier records were left out, so callers can
    // index the original list with it.
    if (keeps(*list[i])) index.emplace_back(dateOf(*list[i]), i);
  }
  std::ranges::sort(index);
  return index;
}

}  // namespace

void HubData::makeManualVouchersByDate() const {
  if (!manualVouchersByDate_) {
    // Vouchers with an automatic id are left out here, so the lookup needs no further test.
    manualVouchersByDate_ = byDate(
        vouchers(), [](const Voucher& voucher) { return voucher.date; },
        [](const Voucher& voucher) { return !AutomaticVoucherId::isAutomatic(voucher.clientId); });
  }
}

void HubData::makeInstallmentsByDate() const {
  if (!installmentsByDate_) {
    installmentsByDate_ = byDate(
        installments(), [](const InstallmentEntry& entry) { return entry.paymentDate; },
        [](const InstallmentEntry&) { return true; });
  }
}

std::vector<const Voucher*> HubData::manualVouchersDated(std::optional<DateTime> from,
                                                         std::optional<DateTime> until) const {
  std::unique_lock lock(making_);
  makeManualVouchersByDate();
  // Once made, the index does not change, so it can be read without the lock, and other threads
  // need not wait for the search.
  lock.unlock();
  std::vector<const Voucher*> found;
  for (const std::size_t i : positionsDated(*manualVouchersByDate_, from, until)) found.push_back(vouchers()[i].get());
  return found;
}

// Gives shared records, which stay valid after the snapshot is gone, whereas the pointers from
// `manualVouchersDated` do not keep theirs alive.
std::vector<Shared<InstallmentEntry>> HubData::installmentsDated(std::optional<DateTime> from,
                                                                 std::optional<DateTime> until) const {
  std::unique_lock lock(making_);
  makeInstallmentsByDate();
  lock.unlock();
  std::vector<Shared<InstallmentEntry>> found;
  for (const std::size_t i : positionsDated(*installmentsByDate_, from, until)) found.push_back(installments()[i]);
  return found;
}

const PhoneRecord* HubData::shownPhone(const QString& id) const {
  return shownPhones().value(id);
}

const QHash<QString, const PhoneRecord*>& HubData::shownPhones() const {
  const std::scoped_lock lock(making_);
  makeShownPhones();
  return *shownPhoneById_;
}

void HubData::makeShownPhones() const {
  if (shownPhoneById_) return;
  auto& made = shownPhoneById_.emplace();
  made.reserve(qsizetype(phones().size()));
  for (const auto& phone : phones()) made.insert(phone->clientId, phone.get());
}

const std::vector<const InstallmentEntry*>& HubData::installmentsOn(qint64 dayNumber) const {
  // A lasting empty list, so that a day without instalments can also be answered by reference.
  static const std::vector<const InstallmentEntry*> none;
  const std::scoped_lock lock(making_);
  if (!installmentsByDay_) {
    auto& made = installmentsByDay_.emplace();
    for (const auto& entry : installments()) made[entry->paymentDate.dayNumber()].push_back(entry.get());
  }
  const auto found = installmentsByDay_->constFind(dayNumber);
  return found != installmentsByDay_->cend() ? *found : none;
}

// Null means that no account has this id, which differs from an account whose name is empty.
OptionalText HubData::accountName(const QString& id) const {
  const std::scoped_lock lock(making_);
  if (!accountNameById_) {
    auto& made = accountNameById_.emplace();
    for (const auto& account : accounts()) made.insert(account->clientId, account->name);
  }
  const auto found = accountNameById_->constFind(id);
  return found != accountNameById_->cend() ? OptionalText(*found) : std::nullopt;
}

const Invoice* HubData::storedInvoice(const QString& id) const {
  const std::scoped_lock lock(making_);
  if (!invoiceById_) {
    auto& made = invoiceById_.emplace();
    made.reserve(qsizetype(invoiceRecords().size()));
    for (const auto& invoice : invoiceRecords()) made.insert(invoice->clientId, invoice.get());
  }
  return invoiceById_->value(id);
}

const DueMap& HubData::due() const {
  const std::scoped_lock lock(making_);
  makeDueAndCollections();
  return *due_;
}

const CollectionsMap& HubData::collections() const {
  const std::scoped_lock lock(making_);
  makeDueAndCollections();
  return *collections_;
}

void HubData::makeDueAndCollections() const {
  // Both maps come from one pass and are set together under the lock, so testing `due_` is enough
  // for the two.
  if (due_) return;
  // `returns()` takes `making_` again while the caller holds it, so this helper may run only on
  // the thread that has the lock.
  auto [due, collections] = InvoiceBook::dueAndCollectionsAll(invoiceRecords(), vouchers(), returns(), lists_.shopId);
  due_ = std::move(due);
  collections_ = std::move(collections);
}

// Worked out anew on each call, unlike the cached tables it draws on; a caller that needs the
// balances more than once should keep the result.
std::vector<PlanBalance> HubData::planBalances() const {
  return InvoicePlans::withBalances(
      invoicePlans(), [this](const QString& id) { return storedInvoice(id); }, lists_.shopId, due(), lists_.branch);
}

QistDay HubData::qistDay(DateTime moment) const {
  std::vector<const PhoneRecord*> phones;
  phones.reserve(this->phones().size());
  for (const auto& phone : this->phones()) phones.push_back(phone.get());
  // Instalments are picked by the day of `moment`, while the exact moment is passed on as well.
  // The entries for that day may include deleted ones.
  return QistDay::of(phones, installmentsOn(moment.startOfDay().dayNumber()), planBalances(), collections(), moment);
}

HubSnapshots::HubSnapshots(DovraService& store, const Observable<QString>& shopId, const ExpenseList& expenses,
                           LedgerDirectoryNotifier& directory)
    : store_(store), shopId_(shopId), expenses_(expenses), directory_(directory) {}

std::shared_ptr<const HubData> HubSnapshots::load() {
  const QString& shopId = shopId_.value();
  const OptionalText branch = Branches::currentId(store_);
  // Taken before the load, so a change that comes later differs from the stored revisions and
  // leads to a new snapshot next time.
  const BoxRevisions now = revisionsNow();
  // The directory has its own rule of when to build again; a new one means a new snapshot.
  const auto directory = directory_.directory();
  // Shop and branch are compared separately because switching either leaves the boxes as they
  // were. The directory is compared by address: the same object means it was not built again.
  if (current_ && shopOfCurrent_ == shopId && branchOfCurrent_ == branch && revisions_ == now &&
      &current_->directory() == directory.get()) {
    return current_;
  }
  // `current_` is replaced only after the load returns, so the old snapshot stays valid while its
  // lists are taken over. Builders still holding the old one keep it alive and unchanged.
  current_ = HubData::load(store_, shopId, expenses_, directory_, current_.get());
  shopOfCurrent_ = shopId;
  branchOfCurrent_ = branch;
  revisions_ = now;
  ++loads_;
  return current_;
}

// Must name each box that `HubData::load` reads, including `shops`, which only supplies the shop's
// name. With one left out, a change to that box alone would still give back the old snapshot.
BoxRevisions HubSnapshots::revisionsNow() const {
  const auto box = [&](const QString& name) -> const BoxBase* { return store_.dovra().boxWithoutCheck(name); };
  // Side rows hold where phones and expenses are and who sold what.
  return {box(boxes::phones.name),        box(boxes::expenses.name),        box(boxes::vouchers.name),
          box(boxes::products.name),      box(boxes::stockMovements.name),  box(boxes::shops.name),
          box(boxes::shopExtras.name),    box(boxes::invoices.name),        box(boxes::installments.name),
          box(boxes::saleReversals.name), box(boxes::purchaseReturns.name), box(boxes::contacts.name),
          box(boxes::accounts.name),      box(boxes::invoicePlans.name)};
}

}  // namespace kelvaro
