/*
 * Takes back a phone's sale, sends a phone back to its seller or deletes it, and works out how
 * much money may go back. Each operation checks permission and state, computes from the stored
 * record, puts changed copies into the boxes and asks for a sync last. Payments live in a box of
 * their own, so what was paid is summed from there on each request. A return writes down the sale
 * as it stood before clearing it from the phone, so whatever it needs must be read first.
 */
#include "modules/khata/phone_actions.h"

#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/sync_trigger.h"
#include "core/services/audit_log.h"
#include "core/services/dovra_service.h"
#include "data/record_id.h"
#include "data/record_indexes.h"
#include "l10n/app_trans.h"
#include "modules/accounting/date_lock.h"
#include "modules/khata/imei_ledger.h"
#include "modules/khata/khata_session.h"
#include "modules/khata/phone_sale.h"
#include "modules/ledger/customer_account.h"
#include "modules/sales/invoice_book.h"
#include "platform/clock.h"

namespace kelvaro {
namespace {

bool isKnownSettlement(const QString& kind) {
  return kind == settlement_kind::refund || kind == settlement_kind::credit || kind == settlement_kind::adjust;
}

/// The settlement as stored: the amount held to 0 … `most`, and "adjust" with 0 when nothing can be settled.
Settlement heldTo(const Settlement& asked, Rupees most) {
  // The default is "adjust" with 0, so a refund asked for where nothing was paid turns into that.
  // It also keeps `std::clamp` below from getting an upper bound under its lower one, which is
  // undefined. With `most` at 300, an asked 500 becomes 300 and -50 becomes 0.
  if (most < 1) return {};
  return {.kind = isKnownSettlement(asked.kind) ? asked.kind : settlement_kind::adjust,
          .amount = std::clamp<Rupees>(asked.amount, 0, most)};
}

/// The phone's sale undone: in stock again, marked returned. The guarantor, due day, warranty, return window and
/// log stay, as the record of what happened.
void undoSale(PhoneRecord& phone, const OptionalText& reason, DateTime now) {
  phone.isReturned = true;
  phone.returnDate = now;
  phone.returnReason = reason;
  // The checks here read a missing sell date as "in stock", so this is the line that makes the
  // phone sellable again.
  phone.sellDate.reset();
  phone.sellPrice.reset();
  phone.buyerName.reset();
  phone.buyerPhone.reset();
  phone.buyerCnic.reset();
  phone.paymentMethod.reset();
  phone.paymentRef.reset();
  phone.installmentTotal.reset();
  phone.installmentPerMonth.reset();
  phone.installmentCount.reset();
  phone.isInstallment = false;
  phone.installmentPaid = 0;
  // `refundableFor` takes this credit off the price, so an amount left over would lower what the
  // next buyer could get back.
  phone.creditApplied = 0;
  phone.isSynced = false;
  phone.updatedAt = now;
}

/// Refused when the same handset was bought back since, on another record, and is in stock again: its sale can no
/// longer be taken back, or one phone would stand in stock twice.
Result<> notBoughtBack(DovraService& dovra, const PhoneRecord& phone) {
  Box<PhoneRecord>& phones = dovra.box(boxes::phones);
  QStringList seen;
  for (const QString& imei : QStringList{phone.imei} + phone.imeis) {
    const QString digits = ImeiLedger::normalize(imei);
    // The main IMEI may be repeated in the list, and two spellings can give the same digits; each
    // number is looked up once.
    if (digits.isEmpty() || seen.contains(digits)) continue;
    seen << digits;
    const Records<PhoneRecord> records = ImeiLedger::recordsFor(ImeiLedger::carriersIn(phones, digits), digits,
                                                                phone.shopId, {.exceptId = phone.clientId});
    // The phone itself was left out by its id, so one other record without a sell date is enough
    // to refuse; records sold since do not count.
    const auto inStock = std::ranges::find_if(records, [](const auto& record) { return !record->sellDate; });
    if (inStock == records.end()) continue;
    const DateTime bought = (*inStock)->buyDate.toLocal();
    return refuse(
        "This phone (IMEI @imei) was bought back on @date and is in stock again, so this old sale cannot be "
        "returned."_tr.trParams(
            {{"imei", digits}, {"date", u"%1/%2/%3"_s.arg(bought.day()).arg(bought.month()).arg(bought.year())}}));
  }
  return {};
}

}  // namespace

PhoneActions::PhoneActions(DovraService& dovra, const InvoiceBook& invoices, UserPrompts& prompts, SyncTrigger& sync)
    : dovra_(dovra), invoices_(invoices), prompts_(prompts), sync_(sync) {}

// Uses the index by phone, not the whole box. A key without a record and an entry that does not
// count add nothing, so a phone without payments gives 0.
Rupees PhoneActions::paidFor(const DovraService& dovra, const QString& phoneId) {
  Box<InstallmentEntry>& entries = dovra.box(boxes::installments);
  Rupees paid = 0;
  for (const BoxKey& key : record_index::installmentsByPhone(entries).find(phoneId)) {
    if (const auto entry = entries.get(key); entry && entry->counts()) paid += entry->amount;
  }
  return paid;
}

// On qist, payments of 30000 with 5000 of them store credit give 25000.
Rupees PhoneActions::refundableFor(const PhoneRecord& phone) const {
  // The store credit set against a qist sale is among its payments, but it was no money: it stays used, as on a
  // cash sale.
  if (phone.isInstallment) return std::max<Rupees>(paidFor(phone) - phone.creditApplied, 0);
  const Rupees price = phone.sellPrice.value_or(0);
  // The upper bound is itself held to 0 because `std::clamp` needs its bounds in order. A price of
  // 50000 with 5000 of credit leaves 45000.
  const Rupees paid = std::clamp<Rupees>(price - phone.creditApplied, 0, std::max<Rupees>(price, 0));
  // Sold on an invoice, only what was collected on it can go back.
  const auto invoice = invoices_.currentInvoiceOf(phone.clientId);
  if (!invoice) return paid;
  // An invoice absent from the due amounts counts as fully collected. With 20000 still due, 45000
  // becomes 25000.
  return std::max<Rupees>(paid - invoices_.dueAll(invoice->shopId).value(invoice->clientId, 0), 0);
}

// Without a credit amount the whole price was paid. A price of 40000 with 15000 owed gives 25000;
// with 45000 owed it gives 0.
Rupees PhoneActions::paidToSupplier(const PhoneRecord& phone) {
  if (!phone.purchaseCreditAmount) return phone.buyPrice;
  return std::clamp<Rupees>(phone.buyPrice - *phone.purchaseCreditAmount, 0, std::max<Rupees>(phone.buyPrice, 0));
}

Result<> PhoneActions::returnSale(const QString& phoneId, const OptionalText& reason, const Settlement& settlement,
                                  const OptionalText& note) {
  if (Access::deny(permission::salesReverse, prompts_)) return refuse(Access::deniedMessage());
  const DateTime now = Clock::now();
  // The lock is checked for now, not for the sell date, because the return is booked at this
  // moment: a sale from a locked day can still be returned on an open one.
  if (auto locked = DateLock(dovra_).check(sessionShopId(), now); !locked) return locked;
  const auto stored = dovra_.box(boxes::phones).get(phoneId);
  if (!stored || stored->isDeleted) return refuse("The item no longer exists."_tr);
  if (!stored->sellDate) return refuse("This phone is not sold, so there is no sale to return."_tr);
  if (auto bought = notBoughtBack(dovra_, *stored); !bought) return bought;

  const PhoneRecord& phone = *stored;
  const OptionalText buyerKey = CustomerAccount::keyOfBuyer(phone);
  const Rupees refundable = refundableFor(phone);
  // Money handed back or held as credit is never more than the sale as stored took: a card shown before an edit
  // lowered the price may still offer the old amount. With nothing to give back the return settles nothing.
  if ((settlement.kind == settlement_kind::refund || settlement.kind == settlement_kind::credit) && refundable >= 1 &&
      settlement.amount > refundable) {
    return refuse("Only PKR @v1 was paid on this sale; the refund cannot be more."_tr.trParams(
        {{"v1", PkrFormatter::grouped(refundable)}}));
  }
  // Too large a refund or credit was refused above, so this cuts down an "adjust" amount, lifts a
  // negative one to 0 and settles nothing where nothing is refundable.
  const Settlement settled = heldTo(settlement, refundable);
  // Tested on the held amount: credit that came down to 0 books nothing and needs no customer.
  if (settled.kind == settlement_kind::credit && settled.amount > 0 && !buyerKey) {
    return refuse("Credit needs a customer: add the buyer's name or phone to the sale first."_tr);
  }

  SaleReversal reversal;
  reversal.clientId = newUuid();
  reversal.shopId = phone.shopId;
  reversal.phoneClientId = phone.clientId;
  reversal.phoneLabel = phoneLabel(phone);
  reversal.reversedAt = reversal.createdAt = reversal.updatedAt = now;
  reversal.reason = trimmedOrNone(reason);
  // The buyer and price are copied here because `undoSale` clears them from the phone's record.
  reversal.buyerName = phone.buyerName;
  reversal.buyerPhone = phone.buyerPhone;
  reversal.buyerCnic = phone.buyerCnic;
  reversal.salePrice = phone.sellPrice.value_or(0);
  reversal.wasInstallment = phone.isInstallment;
  reversal.installmentPaid = phone.isInstallment ? paidFor(phone) : 0;
  reversal.creditApplied = phone.creditApplied;
  reversal.settlement = settled.kind;
  reversal.settlementAmount = settled.amount;
  reversal.note = trimmedOrNone(note);
  reversal.processedByName = sessionUserName();
  // Read while this phone is still stored as sold; after the commit it would no longer be the
  // balance before the return.
  reversal.balanceBefore = buyerKey ? CustomerAccount::outstanding(*buyerKey, dovra_.box(boxes::phones).records()) : 0;
  // Only a qist sale has a remainder here: sold for 60000 with 20000 paid leaves 40000, so a
  // balance of 55000 goes to 15000. Any other sale leaves the balance unchanged.
  const Rupees ownBalance = phone.isInstallment && phone.sellPrice ? *phone.sellPrice - phone.installmentPaid : 0;
  reversal.balanceAfter = reversal.balanceBefore - ownBalance;
  reversal.isSynced = false;

  PhoneRecord returned = phone;
  undoSale(returned, reversal.reason, now);
  try {
    // The return, the tagged payments and the phone go in together; written apart, a failure
    // between them could leave the phone in stock with its old payments still counted.
    dovra_.dovra().commit([&] {
      dovra_.box(boxes::saleReversals).put(reversal.clientId, reversal);
      Box<InstallmentEntry>& entries = dovra_.box(boxes::installments);
      for (const auto& entry : recordsAt(entries, record_index::installmentsByPhone(entries).find(phone.clientId))) {
        // A payment already tagged belongs to an earlier return of the same phone; tagging it
        // again would move it to this one.
        if (entry->reversalClientId) continue;
        InstallmentEntry tagged = *entry;
        tagged.reversalClientId = reversal.clientId;
        tagged.isSynced = false;
        entries.put(tagged.clientId, tagged);
      }
      dovra_.box(boxes::phones).put(returned.clientId, returned);
    });
  } catch (const std::exception&) {
    return refuse("Failed to process return"_tr);
  }
  sync_.triggerSync();
  return {};
}

Result<> PhoneActions::returnToSupplier(const QString& phoneId, const OptionalText& reason,
                                        const Settlement& settlement, const OptionalText& note) {
  const auto stored = dovra_.box(boxes::phones).get(phoneId);
  // Asked before the permission, so the user is pointed to the right operation first. A missing
  // record passes here and is refused below.
  if (stored && stored->sellDate) return refuse("This phone is sold — return the sale instead of the purchase."_tr);
  if (Access::deny(permission::khataDelete, prompts_)) return refuse(Access::deniedMessage());
  if (!stored || stored->isDeleted) {
    return refuse("@v1 is no longer in stock."_tr.trParams({{"v1", stored ? phoneLabel(*stored) : phoneId}}));
  }

  const PhoneRecord& phone = *stored;
  const DateTime now = Clock::now();
  const Rupees paid = paidToSupplier(phone);
  // Unlike in `returnSale`, a refund above what was paid is cut down, not refused: 30000 asked
  // with 25000 paid is stored as 25000.
  const Settlement settled = heldTo(settlement, paid);
  PurchaseReturnEntry entry;
  entry.clientId = newUuid();
  entry.shopId = sessionShopId();
  entry.phoneClientId = phone.clientId;
  entry.phoneLabel = phoneLabel(phone);
  entry.returnedAt = entry.createdAt = entry.updatedAt = now;
  entry.reason = trimmedOrNone(reason);
  entry.sellerName = phone.sellerName;
  entry.sellerPhone = phone.sellerPhone;
  entry.sellerCnic = phone.sellerCnic;
  entry.buyPrice = phone.buyPrice;
  entry.wasOnCredit = phone.purchaseCreditAmount.has_value();
  entry.amountPaid = paid;
  entry.settlement = settled.kind;
  entry.settlementAmount = settled.amount;
  entry.note = trimmedOrNone(note);
  entry.processedByName = sessionUserName();
  entry.isSynced = false;

  PhoneRecord gone = phone;
  // The phone is only marked, not taken out of the box, so the entry's phone id still leads to a
  // record.
  gone.isDeleted = true;
  gone.isSynced = false;
  gone.updatedAt = now;
  // A throw from the commit goes on to the caller, before any sync is asked for.
  dovra_.dovra().commit([&] {
    dovra_.box(boxes::purchaseReturns).put(entry.clientId, entry);
    dovra_.box(boxes::phones).put(gone.clientId, gone);
  });
  sync_.triggerSync();
  return {};
}

Result<> PhoneActions::remove(const QString& phoneId) {
  if (Access::deny(permission::khataDelete, prompts_)) return refuse(Access::deniedMessage());
  const auto stored = dovra_.box(boxes::phones).get(phoneId);
  if (!stored) return {};
  const DateLock lock(dovra_);
  const QString shopId = sessionShopId();
  // Deleting touches the day of the purchase and, for a sold phone, the day of the sale, so both
  // must be open: a locked buy date refuses even when the sale is recent.
  if (auto locked = lock.check(shopId, stored->buyDate); !locked) return locked;
  if (stored->sellDate) {
    if (auto locked = lock.check(shopId, *stored->sellDate); !locked) return locked;
  }

  PhoneRecord gone = *stored;
  gone.isDeleted = true;
  gone.isSynced = false;
  gone.updatedAt = Clock::now();
  try {
    dovra_.box(boxes::phones).put(gone.clientId, gone);
  } catch (const std::exception&) {
    return refuse("Failed to delete phone"_tr);
  }
  // Logged after the put, so a deletion that failed leaves no entry.
  AuditLog::record(
      audit_action::phoneDelete,
      u"Deleted "_s + gone.brand + u' ' + gone.model + u" (bought PKR "_s + QString::number(gone.buyPrice) + u')',
      gone.clientId);
  sync_.triggerSync();
  return {};
}

PhonePaid::PhonePaid(DovraService& dovra, QString phoneId) : dovra_(dovra), phoneId_(std::move(phoneId)) {
  // The events are not looked at, so a payment on another phone notifies too and listeners read
  // `value` again. The callback holds `this`, so the object must stay in place while connected.
  watching_ =
      dovra_.box(boxes::installments).changed().connect([this](std::span<const BoxEvent>) { changed_.notify(); });
}

Rupees PhonePaid::value() const {
  // Gives 0 even if payments are still stored under the id. A soft-deleted phone is still in the
  // box and keeps its sum.
  if (!dovra_.box(boxes::phones).containsKey(phoneId_)) return 0;
  return PhoneActions::paidFor(dovra_, phoneId_);
}

}  // namespace kelvaro
