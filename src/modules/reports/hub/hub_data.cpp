#include "modules/reports/hub/hub_data.h"

#include <algorithm>

#include "core/access/access.h"
#include "core/branches/branches.h"
#include "core/expenses/expense_list.h"
#include "core/format/date_formatter.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "l10n/app_trans.h"
#include "modules/branches/expense_branch.h"
#include "modules/branches/phone_location.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/hub/hub_money.h"
#include "modules/sales/salesmen.h"

namespace kelvaro {

bool HubQuery::inRange(DateTime time) const {
  const auto day = time.dayNumber();
  return (!from || day >= from->dayNumber()) && (!to || day <= to->dayNumber());
}

bool HubQuery::canSeeCost() const {
  return seeCost ? *seeCost : Access::canSeeCost();
}

QString HubQuery::rangeText() const {
  if (from && to) return DateFormatter::toDisplay(*from) + u" - "_s + DateFormatter::toDisplay(*to);
  if (from) return "fromLabel"_tr.tr() + u' ' + DateFormatter::toDisplay(*from);
  if (to) return "toLabel"_tr.tr() + u' ' + DateFormatter::toDisplay(*to);
  return "All dates"_tr;
}

HubData::HubData(Lists lists) : lists_(std::move(lists)) {}

HubData::~HubData() = default;

std::shared_ptr<const HubData> HubData::load(DovraService& store, SyncTrigger& /*sync*/, const QString& shopId,
                                             const ExpenseList& expenses, LedgerDirectoryNotifier& directory,
                                             const InvoiceBook& /*invoices*/) {
  const auto ofShop = [&](const QString& recordShop) { return shopId.isEmpty() || recordShop == shopId; };
  Lists lists{.shopId = shopId, .directory = directory.directory()};

  const auto shop = store.box(boxes::shops).get(shopId);
  lists.shopName = shop ? shop->name : u"Kelvaro"_s;

  lists.branch = Branches::currentId(store);
  const OptionalText& branch = lists.branch;
  if (branch) lists.locations = PhoneLocation::map(store);
  lists.everyPhone = store.box(boxes::phones).records();
  for (const auto& phone : lists.everyPhone) {
    if (!ofShop(phone->shopId) || phone->isDeleted) continue;
    if (branch && !PhoneLocation::isAt(lists.locations, *phone, *branch)) continue;
    lists.phones.push_back(phone);
  }

  std::vector<ExpenseEntry> shopExpenses;
  for (const ExpenseEntry* entry : expenses.ofShop(shopId)) shopExpenses.push_back(*entry);
  lists.expenses = ExpenseBranch::scoped(store, shopExpenses);

  for (auto& voucher : store.box(boxes::vouchers).records()) {
    if (ofShop(voucher->shopId) && !voucher->isDeleted) lists.vouchers.push_back(std::move(voucher));
  }
  lists.everyMovement = store.box(boxes::stockMovements).records();
  for (const auto& movement : Branches::inCurrent(store, lists.everyMovement,
                                                  [](const Shared<StockMovement>& held) { return held->branchId; })) {
    if (ofShop(movement->shopId) && !movement->isDeleted) lists.movements.push_back(movement);
  }
  lists.everyProduct = store.box(boxes::products).records();
  for (const auto& product : lists.everyProduct) {
    if (ofShop(product->shopId) && !product->isDeleted) lists.products.push_back(product);
  }
  lists.invoices = store.box(boxes::invoices).records();
  lists.invoicePlans = store.box(boxes::invoicePlans).records();
  lists.installments = store.box(boxes::installments).records();
  lists.reversals = store.box(boxes::saleReversals).records();
  lists.purchaseReturns = store.box(boxes::purchaseReturns).records();
  lists.contacts = store.box(boxes::contacts).records();
  lists.accounts = store.box(boxes::accounts).records();
  lists.extras = store.box(boxes::shopExtras).records();
  return std::make_shared<const HubData>(std::move(lists));
}

const HubMoneyRule& HubData::moneyRule() const {
  const std::scoped_lock lock(making_);
  if (!moneyRule_) moneyRule_ = std::make_unique<const HubMoneyRule>(*this);
  return *moneyRule_;
}

QHash<QString, Shared<Product>> HubData::productById() const {
  const std::scoped_lock lock(making_);
  if (!productById_) {
    auto& made = productById_.emplace();
    made.reserve(static_cast<qsizetype>(lists_.products.size()));
    for (const auto& product : lists_.products) made.insert(product->clientId, product);
  }
  return *productById_;
}

const QHash<QString, QString>& HubData::invoiceOfBill() const {
  const std::scoped_lock lock(making_);
  if (!invoiceOfBill_) {
    QHash<QString, QString>& made = invoiceOfBill_.emplace();
    for (const auto& invoice : lists_.invoices) {
      if (!invoice->isCancelled && invoice->stockBillId) made.insert(*invoice->stockBillId, invoice->clientId);
    }
  }
  return *invoiceOfBill_;
}

const PhoneRecord* HubData::storedPhone(const QString& id) const {
  const std::scoped_lock lock(making_);
  if (!phoneById_) {
    auto& made = phoneById_.emplace();
    made.reserve(qsizetype(lists_.everyPhone.size()));
    for (const auto& phone : lists_.everyPhone) made.insert(phone->clientId, phone.get());
  }
  return phoneById_->value(id);
}

const SaleReversal* HubData::reversal(const QString& id) const {
  const std::scoped_lock lock(making_);
  if (!reversalById_) {
    auto& made = reversalById_.emplace();
    for (const auto& reversal : lists_.reversals) made.insert(reversal->clientId, reversal.get());
  }
  return reversalById_->value(id);
}

const SalesReturns& HubData::returns() const {
  const std::scoped_lock lock(making_);
  if (!returns_) returns_ = std::make_unique<ReturnsInRecords>(lists_.reversals, lists_.everyMovement);
  return *returns_;
}

OptionalText HubData::salesmanOf(const QString& saleId) const {
  const std::scoped_lock lock(making_);
  if (!salesmanOf_) {
    // Keyed by the sale's id within the row's own id, which the snapshot holds: nothing is copied to make it, and
    // nothing to look a sale up.
    auto& made = salesmanOf_.emplace();
    const QString prefix = Salesmen::assignmentId({});
    for (const auto& row : lists_.extras) {
      if (!row->isDeleted && row->text && row->clientId.startsWith(prefix)) {
        made.insert(QStringView(row->clientId).sliced(prefix.size()), &*row->text);
      }
    }
  }
  const auto found = salesmanOf_->constFind(QStringView(saleId));
  return found != salesmanOf_->cend() ? OptionalText(**found) : std::nullopt;
}

const QHash<QString, std::vector<const InstallmentEntry*>>& HubData::installmentsByPhone() const {
  const std::scoped_lock lock(making_);
  if (!installmentsByPhone_) {
    auto& made = installmentsByPhone_.emplace();
    for (const auto& entry : lists_.installments) {
      if (!entry->isDeleted) made[entry->phoneClientId].push_back(entry.get());
    }
  }
  return *installmentsByPhone_;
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
  if (first >= last) return positions;
  positions.reserve(static_cast<std::size_t>(last - first));
  for (auto it = first; it != last; ++it) positions.push_back(it->second);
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

const HubData::DateIndexes& HubData::dateIndexes() const {
  const std::scoped_lock lock(making_);
  if (!dateIndexes_) {
    auto& made = dateIndexes_.emplace();
    made.phones.reserve(lists_.phones.size() * 2);
    for (std::size_t i = 0; i < lists_.phones.size(); ++i) {
      const PhoneRecord& phone = *lists_.phones[i];
      made.phones.emplace_back(phone.buyDate, i);
      if (phone.sellDate) made.phones.emplace_back(*phone.sellDate, i);
    }
    made.movements.reserve(lists_.movements.size());
    for (std::size_t i = 0; i < lists_.movements.size(); ++i) made.movements.emplace_back(lists_.movements[i]->date, i);
    made.expenses.reserve(lists_.expenses.size());
    for (std::size_t i = 0; i < lists_.expenses.size(); ++i) made.expenses.emplace_back(lists_.expenses[i].date, i);
    std::ranges::sort(made.phones);
    std::ranges::sort(made.movements);
    std::ranges::sort(made.expenses);
  }
  return *dateIndexes_;
}

bool HubData::passesOver(Dated list) const {
  const std::scoped_lock lock(making_);
  return !dateIndexes_ && datedLookups_[std::size_t(list)]++ == 0;
}

std::vector<const PhoneRecord*> HubData::phonesSoldOrBought(std::optional<DateTime> from,
                                                            std::optional<DateTime> until) const {
  std::vector<const PhoneRecord*> phones;
  if (passesOver(Dated::phones)) {
    for (const auto& phone : lists_.phones) {
      if (isWithin(phone->buyDate, from, until) || (phone->sellDate && isWithin(*phone->sellDate, from, until)))
        phones.push_back(phone.get());
    }
    return phones;
  }
  for (const std::size_t i : positionsDated(dateIndexes().phones, from, until))
    phones.push_back(lists_.phones[i].get());
  return phones;
}

std::vector<const StockMovement*> HubData::movementsDated(std::optional<DateTime> from,
                                                          std::optional<DateTime> until) const {
  std::vector<const StockMovement*> movements;
  if (passesOver(Dated::movements)) {
    for (const auto& movement : lists_.movements) {
      if (isWithin(movement->date, from, until)) movements.push_back(movement.get());
    }
    return movements;
  }
  for (const std::size_t i : positionsDated(dateIndexes().movements, from, until)) {
    movements.push_back(lists_.movements[i].get());
  }
  return movements;
}

std::vector<const ExpenseEntry*> HubData::expensesDated(std::optional<DateTime> from,
                                                        std::optional<DateTime> until) const {
  std::vector<const ExpenseEntry*> expenses;
  if (passesOver(Dated::expenses)) {
    for (const ExpenseEntry& expense : lists_.expenses) {
      if (isWithin(expense.date, from, until)) expenses.push_back(&expense);
    }
    return expenses;
  }
  for (const std::size_t i : positionsDated(dateIndexes().expenses, from, until))
    expenses.push_back(&lists_.expenses[i]);
  return expenses;
}

const std::vector<const InstallmentEntry*>& HubData::installmentsOn(qint64 dayNumber) const {
  static const std::vector<const InstallmentEntry*> none;
  const std::scoped_lock lock(making_);
  if (!installmentsByDay_) {
    auto& made = installmentsByDay_.emplace();
    for (const auto& entry : lists_.installments) made[entry->paymentDate.dayNumber()].push_back(entry.get());
  }
  const auto found = installmentsByDay_->constFind(dayNumber);
  return found != installmentsByDay_->cend() ? *found : none;
}

OptionalText HubData::accountName(const QString& id) const {
  const std::scoped_lock lock(making_);
  if (!accountNameById_) {
    auto& made = accountNameById_.emplace();
    for (const auto& account : lists_.accounts) made.insert(account->clientId, account->name);
  }
  const auto found = accountNameById_->constFind(id);
  return found != accountNameById_->cend() ? OptionalText(*found) : std::nullopt;
}

const Invoice* HubData::storedInvoice(const QString& id) const {
  const std::scoped_lock lock(making_);
  if (!invoiceById_) {
    auto& made = invoiceById_.emplace();
    made.reserve(qsizetype(lists_.invoices.size()));
    for (const auto& invoice : lists_.invoices) made.insert(invoice->clientId, invoice.get());
  }
  return invoiceById_->value(id);
}

const DueMap& HubData::due() const {
  const std::scoped_lock lock(making_);
  if (!due_) due_ = InvoiceBook::dueAll(lists_.invoices, lists_.vouchers, returns(), lists_.shopId);
  return *due_;
}

const CollectionsMap& HubData::collections() const {
  const std::scoped_lock lock(making_);
  if (!collections_) {
    collections_ = InvoiceBook::collectionsAll(lists_.invoices, lists_.vouchers, returns(), lists_.shopId);
  }
  return *collections_;
}

std::vector<PlanBalance> HubData::planBalances() const {
  return InvoicePlans::withBalances(
      lists_.invoicePlans, [this](const QString& id) { return storedInvoice(id); }, lists_.shopId, due(),
      lists_.branch);
}

QistDay HubData::qistDay(DateTime moment) const {
  std::vector<const PhoneRecord*> phones;
  phones.reserve(lists_.phones.size());
  for (const auto& phone : lists_.phones) phones.push_back(phone.get());
  return QistDay::of(phones, installmentsOn(moment.startOfDay().dayNumber()), planBalances(), collections(), moment);
}

HubSnapshots::HubSnapshots(DovraService& store, SyncTrigger& sync, const Observable<QString>& shopId,
                           const ExpenseList& expenses, LedgerDirectoryNotifier& directory, const InvoiceBook& invoices)
    : store_(store), sync_(sync), shopId_(shopId), expenses_(expenses), directory_(directory), invoices_(invoices) {}

std::shared_ptr<const HubData> HubSnapshots::load() {
  const QString& shopId = shopId_.value();
  const OptionalText branch = Branches::currentId(store_);
  const BoxRevisions now = revisionsNow();
  // The directory has its own rule of when to build again; a new one means a new snapshot.
  const auto directory = directory_.directory();
  if (current_ && shopOfCurrent_ == shopId && branchOfCurrent_ == branch && revisions_ == now &&
      &current_->directory() == directory.get()) {
    return current_;
  }
  current_ = HubData::load(store_, sync_, shopId, expenses_, directory_, invoices_);
  shopOfCurrent_ = shopId;
  branchOfCurrent_ = branch;
  revisions_ = now;
  ++loads_;
  return current_;
}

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
