/*
 * Turns the records of one customer or supplier into the figures shown for them. The public
 * constructor has `figuresOf` gather the active plans and the latest activity, then hands over to
 * `settleCustomer` or `settleSupplier` for the money. `placeSoldPhone` is the short way round: it
 * swaps one phone in a supplier's records and patches the dates and lists that can change, leaving
 * the money figures alone.
 */
#include "modules/ledger/ledger_person.h"

#include <algorithm>

#include "modules/ledger/customer_account.h"
#include "platform/stable_sort.h"
#include "store/box_key.h"

namespace kelvaro {

namespace {

void keepLatest(std::optional<DateTime>& latest, DateTime time) {
  if (!latest || time > *latest) latest = time;
}

/// Sold on qist and not yet paid off.
bool isActivePlan(const PhoneRecord& phone) {
  return phone.sellDate && phone.isInstallment && !phone.isFullyPaid();
}

/// The phone's purchase or, when later, its sale.
DateTime latestOf(const PhoneRecord& phone) {
  return phone.sellDate ? std::max(phone.buyDate, *phone.sellDate) : phone.buyDate;
}

/// The place among `phones`, which are in key order, where `phone` is or would be.
auto placeOf(Records<PhoneRecord>& phones, const PhoneRecord& phone) {
  // May give the end or a different phone, so a caller looking for this very phone must compare
  // what it finds.
  return std::ranges::lower_bound(phones, BoxKey(phone.clientId), {},
                                  [](const Shared<PhoneRecord>& own) { return BoxKey(own->clientId); });
}

// Stays empty for a person without phones, invoices or vouchers; stock movements and reversals do
// not count as activity.
std::optional<DateTime> lastActivityOf(const LedgerPersonRecords& records) {
  std::optional<DateTime> latest;
  for (const Shared<PhoneRecord>& phone : records.phones) {
    keepLatest(latest, phone->buyDate);
    if (phone->sellDate) keepLatest(latest, *phone->sellDate);
  }
  for (const Shared<Invoice>& invoice : records.invoices) keepLatest(latest, invoice->date);
  for (const Records<Voucher>* vouchers : {&records.payments, &records.collections, &records.customerPayments}) {
    for (const Shared<Voucher>& voucher : *vouchers) keepLatest(latest, voucher->date);
  }
  return latest;
}

// Adds onto `f`, whose sums must start at zero and whose `activePlans` must already be filled.
void settleCustomer(const LedgerPersonRecords& records, const SalesReturns& returns, LedgerPerson::Figures& f) {
  for (const Shared<PhoneRecord>& phone : records.phones) {
    if (phone->sellDate) f.totalAmount += phone->sellPrice.value_or(0);
  }
  // Only the accessory part of an invoice counts here, less what came back of it; its phones count above.
  for (const Shared<Invoice>& invoice : records.invoices) {
    if (invoice->isCancelled) continue;
    // An invoice with 5,000 of accessories, of which 1,200 came back, adds 3,800.
    f.totalAmount += invoice->accessoriesTotal.value_or(0) - InvoiceBook::returnedAccessoryValue(*invoice, returns);
  }

  f.invoiceDues = InvoiceBook::dueByInvoice(records.invoices, records.collections, returns);
  for (const Rupees due : std::as_const(f.invoiceDues)) f.invoiceDue += due;
  f.outstanding = f.invoiceDue;
  for (const Shared<PhoneRecord>& phone : f.activePlans) f.outstanding += phone->installmentOutstanding();

  Rupees paidOut = 0;
  // `advance` gets only this sum, so deleted payments have to be dropped here.
  for (const Shared<Voucher>& voucher : records.customerPayments) {
    if (!voucher->isDeleted) paidOut += voucher->amount;
  }
  f.invoiceAdvance = InvoiceBook::advance(records.invoices, records.collections, paidOut);
  f.creditAvailable = CustomerAccount::creditRemaining(records.phones, records.reversals) + f.invoiceAdvance;
}

// Payments go to phones first; only what the phones leave over reaches accessory purchases.
void settleSupplier(const LedgerPersonRecords& records, LedgerPerson::Figures& f) {
  for (const Shared<PhoneRecord>& phone : records.phones) f.totalAmount += phone->buyPrice;
  for (const Shared<StockMovement>& movement : records.stockPurchases) f.totalAmount += movement->total();
  for (const Shared<StockMovement>& movement : records.stockReturns) f.totalAmount -= movement->total();

  // The deleted phones take part only so that payments tied to them count as untied ones.
  Records<PhoneRecord> withRemoved;
  // The removed phones go at the end, so the joined list is not in key order. The copy is made
  // only when there are any.
  if (!records.removedPhones.empty()) {
    withRemoved = records.phones;
    withRemoved.insert(withRemoved.end(), records.removedPhones.begin(), records.removedPhones.end());
  }
  const Records<PhoneRecord>& phones = records.removedPhones.empty() ? records.phones : withRemoved;
  f.allocation = SupplierAccount::allocate(phones, records.payments);
  const Rupees unapplied = SupplierAccount::unappliedPayments(phones, records.payments, f.allocation);
  Rupees pool = unapplied;
  const Rupees phonesOwed = SupplierAccount::payablesOutstanding(phones, f.allocation);
  f.unpaidPurchases = SupplierAccount::unpaidPurchases(phones, f.allocation);

  for (const Shared<StockMovement>& movement : records.stockReturns)
    f.stockReturnCredit += LedgerPerson::stockCreditOf(*movement);
  Records<StockMovement> onCredit;
  for (const Shared<StockMovement>& movement : records.stockPurchases) {
    if (LedgerPerson::stockCreditOf(*movement) > 0) onCredit.push_back(movement);
  }
  // Credit and payments are used up in this order, so the oldest purchase is settled first; equal
  // dates keep the order of the records.
  stableSort(onCredit,
             [](const Shared<StockMovement>& a, const Shared<StockMovement>& b) { return a->date < b->date; });

  // With 1,000 of return credit, a pool of 2,500 and purchases of 3,000 and 2,000, the first takes
  // the 1,000 and 2,000 of the pool, the second the last 500, leaving 1,500 owed.
  Rupees returnCredit = f.stockReturnCredit;
  Rupees paidToStock = 0;
  for (const Shared<StockMovement>& purchase : onCredit) {
    Rupees owed = LedgerPerson::stockCreditOf(*purchase);
    const Rupees setOff = std::min(returnCredit, owed);
    returnCredit -= setOff;
    owed -= setOff;
    // `setOff` never exceeds `owed`, so the upper bound cannot fall below 0, as clamp requires; a
    // negative pool pays nothing.
    const Rupees paid = std::clamp<Rupees>(pool, 0, owed);
    pool -= paid;
    paidToStock += paid;
    // Entered even when 0, whereas `stockDebts` lists only purchases still owing.
    f.stockPaid.insert(purchase->clientId, paid);
    if (owed - paid > 0) {
      f.stockDebts.push_back({.purchase = purchase, .owed = owed - paid});
      f.stockOutstanding += owed - paid;
    }
  }
  f.outstanding = phonesOwed + f.stockOutstanding;
  f.advance = unapplied - paidToStock + returnCredit;
}

}  // namespace

QString toString(LedgerPersonType type) {
  return type == LedgerPersonType::customer ? u"LedgerPersonType.customer"_s : u"LedgerPersonType.supplier"_s;
}

// `figuresOf` reads the member, since the parameter has been moved from; `records_` must therefore
// be declared before `figures_`.
LedgerPerson::LedgerPerson(LedgerPersonRecords records, const SalesReturns& returns)
    : records_(std::move(records)), figures_(figuresOf(records_, returns)) {}

// Takes the figures as given, so they must belong to these records.
LedgerPerson::LedgerPerson(LedgerPersonRecords&& records, Figures&& figures)
    : records_(std::move(records)), figures_(std::move(figures)) {}

LedgerPerson::Figures LedgerPerson::figuresOf(const LedgerPersonRecords& records, const SalesReturns& returns) {
  Figures figures;
  for (const Shared<PhoneRecord>& phone : records.phones) {
    // Filled before settling, because `settleCustomer` adds up these plans; they keep the order of
    // `records.phones`.
    if (isActivePlan(*phone)) figures.activePlans.push_back(phone);
  }
  figures.lastActivity = lastActivityOf(records);
  if (records.type == LedgerPersonType::supplier) {
    settleSupplier(records, figures);
  } else {
    settleCustomer(records, returns, figures);
  }
  return figures;
}

bool LedgerPerson::placeSoldPhone(const Shared<PhoneRecord>& before, const Shared<PhoneRecord>& after) {
  const PhoneRecord& was = *before;
  const PhoneRecord& is = *after;
  // Totals and payment allocation rest on these fields, so with them unchanged the money figures
  // still hold.
  if (!isSupplier() || was.buyPrice != is.buyPrice || was.purchaseCreditAmount != is.purchaseCreditAmount ||
      was.buyDate != is.buyDate || was.isDeleted != is.isDeleted) {
    return false;
  }
  const auto own = placeOf(records_.phones, is);
  if (own == records_.phones.end() || *own != before) return false;

  // The latest activity is worked out again only where the phone held it and now comes earlier.
  std::optional<DateTime>& latest = figures_.lastActivity;
  // If the latest activity was a sale on 10 May and the phone now has only its purchase of 1 May,
  // another record may be the latest, so all are scanned. An empty `latest` also takes that path,
  // which keeps it from being dereferenced below.
  const bool heldIt = !latest || (latestOf(was) >= *latest && latestOf(is) < *latest);
  *own = after;
  latest = heldIt ? lastActivityOf(records_) : std::max(*latest, latestOf(is));

  // The allocation is by phone id: the unpaid purchases hold the same phones in their own order.
  for (Shared<PhoneRecord>& unpaid : figures_.unpaidPurchases) {
    if (unpaid == before) unpaid = after;
  }
  Records<PhoneRecord>& plans = figures_.activePlans;
  if (const auto plan = std::ranges::find(plans, before); plan != plans.end()) plans.erase(plan);
  // Inserted by key, so the plans stand as `figuresOf` would list them.
  if (isActivePlan(is)) plans.insert(placeOf(plans, is), after);
  return true;
}

std::optional<DateTime> LedgerPerson::nextDueDate() const {
  // A supplier's `activePlans` are filled too, but those instalments are for the phones' buyers to
  // pay.
  if (isSupplier()) return std::nullopt;
  return CustomerAccount::earliestDue(figures_.activePlans);
}

// A credit of 5,000 on a movement totalling 4,000 counts as 4,000; a missing, zero or negative
// credit counts as 0.
Rupees LedgerPerson::stockCreditOf(const StockMovement& movement) {
  const Rupees credit = movement.creditAmount.value_or(0);
  return credit < 1 ? 0 : std::min(credit, movement.total());
}

}  // namespace kelvaro
