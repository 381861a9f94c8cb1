/*
 * Lists the money that passed between the shop and one customer or supplier, from the records
 * gathered in a LedgerPerson; the store adds instalments, account names and how a phone's purchase
 * was paid. Customers and suppliers have separate builders, which go through one kind of record
 * after another, and their list is sorted only once it is complete. The direction of an entry is
 * in isIn, not in the sign of its amount, and both totals rest on that. What each phone still owes
 * is worked out apart from these lists, from the store's phones and the invoice book's dues.
 */
#include "modules/ledger/payment_history.h"

#include <QSet>
#include <algorithm>

#include "core/format/labels.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/record_indexes.h"
#include "l10n/app_trans.h"
#include "modules/accounting/buy_account.h"
#include "modules/products/movement_value.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

QString phoneName(const PhoneRecord& phone) {
  return (phone.brand + u' ' + phone.model).trimmed();
}

OptionalText imeiReference(const PhoneRecord& phone) {
  return phone.imei.isEmpty() ? std::nullopt : OptionalText(u"IMEI "_s + phone.imei);
}

OptionalText descriptionOf(const Voucher& voucher) {
  return orEmpty(voucher.description).trimmed().isEmpty() ? std::nullopt : voucher.description;
}

// A movement whose product is not among the supplier's records still gets a readable title, such
// as "3 × Accessory".
QString productName(const LedgerPerson& supplier, const StockMovement& movement) {
  const Shared<Product> product = supplier.records().productsById.value(movement.productId);
  return product ? product->name : u"Accessory"_s;
}

}  // namespace

// The index itself is not kept; asking for it here makes an instalments box that is not open throw
// at construction rather than halfway through a history.
PaymentHistory::PaymentHistory(DovraService& dovra, const InvoiceBook& invoices) : dovra_(dovra), invoices_(invoices) {
  record_index::installmentsByPhone(dovra.box(boxes::installments));
}

// The returned function holds a reference to the accounts box and looks up the name at each call,
// so it must not be kept longer than the store. An id with no account gives none.
AccountNameOf PaymentHistory::accountNames() const {
  const Box<Account>& accounts = dovra_.box(boxes::accounts);
  return [&accounts](const QString& accountId) -> OptionalText {
    const Shared<Account> account = accounts.get(accountId);
    return account ? OptionalText(account->name) : std::nullopt;
  };
}

// A missing or blank token gives no label at all, so that paymentMethodLabel is only handed a
// token with text in it.
OptionalText PaymentHistory::labelOf(const OptionalText& token, const AccountNameOf& accountName) {
  const QString method = orEmpty(token).trimmed();
  if (method.isEmpty()) return std::nullopt;
  return paymentMethodLabel(method, accountName);
}

OptionalText PaymentHistory::labelOf(const OptionalText& token) const {
  return labelOf(token, accountNames());
}

// Works on its own copy of the list, so the caller's stays as it was. The sort has to be a stable
// one for entries of the same date to keep their order.
Records<InstallmentEntry> PaymentHistory::counting(Records<InstallmentEntry> entries) {
  std::erase_if(entries, [](const Shared<InstallmentEntry>& entry) { return !entry->counts(); });
  stableSort(entries, [](const Shared<InstallmentEntry>& a, const Shared<InstallmentEntry>& b) {
    return a->paymentDate < b->paymentDate;
  });
  return entries;
}

Records<InstallmentEntry> PaymentHistory::installmentsOf(const PhoneRecord& phone) const {
  Box<InstallmentEntry>& box = dovra_.box(boxes::installments);
  return counting(recordsAt(box, record_index::installmentsByPhone(box).find(phone.clientId)));
}

// Ids are unique within a history, so the tie-break leaves no two entries in doubt, whatever order
// they were built in. It compares text, not numbers: of one invoice's payment lines, "-10" comes
// before "-2".
void PaymentHistory::newestFirst(std::vector<PaymentEntry>& entries) {
  stableSort(entries, [](const PaymentEntry& a, const PaymentEntry& b) {
    return a.date != b.date ? a.date > b.date : a.id < b.id;
  });
}

// A customer's entries come from the same static builder that forCustomer uses; here it is handed
// lookups that read the store.
std::vector<PaymentEntry> PaymentHistory::forPerson(const LedgerPerson& person) const {
  std::vector<PaymentEntry> entries =
      person.isSupplier()
          ? supplierEntries(person)
          : customerEntries(person, [this](const PhoneRecord& phone) { return installmentsOf(phone); }, accountNames());
  newestFirst(entries);
  return entries;
}

std::vector<PaymentEntry> PaymentHistory::forCustomer(const LedgerPerson& customer,
                                                      const InstallmentsOf& installmentsOf,
                                                      const AccountNameOf& accountName) {
  std::vector<PaymentEntry> entries = customerEntries(customer, installmentsOf, accountName);
  newestFirst(entries);
  return entries;
}

std::vector<PaymentEntry> PaymentHistory::customerEntries(const LedgerPerson& customer,
                                                          const InstallmentsOf& installmentsOf,
                                                          const AccountNameOf& accountName) {
  const LedgerPersonRecords& records = customer.records();
  std::vector<PaymentEntry> entries;

  // The phones on invoices that are not cancelled. Their money is already listed by the invoice's
  // payment lines, so the phone loop below gives them no sale entry; without this set it would be
  // counted twice. A cancelled invoice is passed over before its phones are added, so it holds
  // back no phone's own entry.
  QSet<QString> invoiced;
  for (const Shared<Invoice>& invoice : records.invoices) {
    if (invoice->isCancelled) continue;
    for (const QString& id : invoice->phoneIds) invoiced.insert(id);
    // The payment lines count up to what the bill came to after the trade-in.
    Rupees remaining = invoice->total - invoice->tradeInValue;
    // Method and amount are matched by position, so the shorter list sets the end; a line that
    // lacks either half is not read.
    const qsizetype lines = std::min(invoice->payMethods.size(), qsizetype(invoice->payAmounts.size()));
    for (qsizetype j = 0; j < lines; ++j) {
      // With a total of 50,000 and a trade-in of 10,000, 40,000 remains: lines of 30,000 and
      // 15,000 are listed as 30,000 and 10,000, and a third would come to 0 and be skipped. The id
      // keeps the line's own position, so a skipped line does not renumber the others.
      const Rupees amount = std::min(invoice->payAmounts[size_t(j)], remaining);
      if (amount <= 0) continue;
      remaining -= amount;
      entries.push_back({.id = u"inv-"_s + invoice->clientId + u'-' + QString::number(j),
                         .date = invoice->date,
                         .amount = amount,
                         .kind = PaymentKind::atSale,
                         .title = "Invoice @number"_tr.trParams({{"number", invoice->number}}),
                         .methodLabel = labelOf(invoice->payMethods[j], accountName),
                         .reference = invoice->number,
                         .invoice = invoice});
    }
  }

  for (const Shared<PhoneRecord>& phone : records.phones) {
    if (!phone->sellDate) continue;
    // A qist phone is listed by its instalments whether or not it is on an invoice; the invoiced
    // set is asked only for phones sold outright.
    if (phone->isInstallment) {
      for (const Shared<InstallmentEntry>& entry : installmentsOf(*phone)) {
        const QString note = orEmpty(entry->note).trimmed();
        entries.push_back({.id = u"inst-"_s + entry->clientId,
                           .date = entry->paymentDate,
                           .amount = entry->amount,
                           .kind = PaymentKind::installment,
                           .title = note.isEmpty() ? QString("Installment"_tr) : note,
                           .detail = phoneName(*phone),
                           .methodLabel = labelOf(entry->paymentMethod, accountName),
                           .reference = imeiReference(*phone),
                           .phone = phone,
                           .installment = entry});
      }
    } else if (!invoiced.contains(phone->clientId)) {
      // Credit the customer spent is not money received at the sale: a price of 30,000 with 5,000
      // of credit applied is listed as 25,000. A phone without a price counts as 0 and is left
      // out.
      const Rupees amount = phone->sellPrice.value_or(0) - phone->creditApplied;
      if (amount < 1) continue;
      entries.push_back({.id = u"sale-"_s + phone->clientId,
                         .date = *phone->sellDate,
                         .amount = amount,
                         .kind = PaymentKind::atSale,
                         .title = phoneName(*phone),
                         .detail = imeiReference(*phone),
                         .methodLabel = labelOf(phone->paymentMethod, accountName),
                         .phone = phone});
    }
  }

  for (const Shared<Voucher>& voucher : records.collections) {
    if (voucher->isDeleted) continue;
    entries.push_back({.id = u"col-"_s + voucher->clientId,
                       .date = voucher->date,
                       .amount = voucher->amount,
                       .kind = PaymentKind::collection,
                       .title = "Payment received"_tr,
                       .detail = descriptionOf(*voucher),
                       .methodLabel = voucher->accountName,
                       .reference = voucher->number,
                       .voucher = voucher});
  }
  for (const Shared<Voucher>& voucher : records.customerPayments) {
    if (voucher->isDeleted) continue;
    entries.push_back({.id = u"out-"_s + voucher->clientId,
                       .date = voucher->date,
                       .amount = voucher->amount,
                       .isIn = false,
                       .kind = PaymentKind::refund,
                       .title = "Paid to customer"_tr,
                       .detail = descriptionOf(*voucher),
                       .methodLabel = voucher->accountName,
                       .reference = voucher->number,
                       .voucher = voucher});
  }
  for (const Shared<SaleReversal>& reversal : records.reversals) {
    // Only a reversal settled as a refund, with an amount above 0, gives an entry; one settled in
    // another way is not listed as money paid out.
    if (reversal->isDeleted || reversal->settlement != settlement_kind::refund || reversal->settlementAmount <= 0) {
      continue;
    }
    entries.push_back({.id = u"ref-"_s + reversal->clientId,
                       .date = reversal->reversedAt,
                       .amount = reversal->settlementAmount,
                       .isIn = false,
                       .kind = PaymentKind::refund,
                       .title = "Refund"_tr,
                       .detail = reversal->phoneLabel});
  }
  return entries;
}

std::vector<PaymentEntry> PaymentHistory::supplierEntries(const LedgerPerson& supplier) const {
  const LedgerPersonRecords& records = supplier.records();
  std::vector<PaymentEntry> entries;

  for (const Shared<PhoneRecord>& phone : records.phones) {
    const Rupees price = phone->buyPrice;
    // Credit is held between 0 and the price, so a price of 40,000 with 55,000 on credit means
    // nothing was paid, not minus 15,000. The inner max keeps the upper bound from falling below
    // 0, which std::clamp does not allow; a negative price is then dropped by the next line.
    const Rupees onCredit = std::clamp<Rupees>(phone->purchaseCreditAmount.value_or(0), 0, std::max<Rupees>(price, 0));
    if (price - onCredit <= 0) continue;
    // A purchase for which no token is found is labelled as cash.
    const OptionalText token = BuyAccount(dovra_).tokenOf(phone->clientId);
    entries.push_back({.id = u"buy-"_s + phone->clientId,
                       .date = phone->buyDate,
                       .amount = price - onCredit,
                       .isIn = false,
                       .kind = PaymentKind::atPurchase,
                       .title = phoneName(*phone),
                       .detail = imeiReference(*phone),
                       .methodLabel = labelOf(token.value_or(u"cash"_s)),
                       .phone = phone});
  }
  for (const Shared<StockMovement>& movement : records.stockPurchases) {
    const Rupees paid = movementValue(*movement);
    if (paid <= 0) continue;
    entries.push_back({.id = u"stock-"_s + movement->clientId,
                       .date = movement->date,
                       .amount = paid,
                       .isIn = false,
                       .kind = PaymentKind::atPurchase,
                       .title = QString::number(movement->quantity) + u" × "_s + productName(supplier, *movement)});
  }
  for (const Shared<StockMovement>& movement : records.stockReturns) {
    if (movement->kind != movement_kind::returnOut) continue;
    const Rupees refund = movementValue(*movement);
    if (refund <= 0) continue;
    // Direction is left at its default, in, since here the supplier pays the shop; the other
    // entries of a supplier set isIn to false.
    entries.push_back({.id = u"sref-"_s + movement->clientId,
                       .date = movement->date,
                       .amount = refund,
                       .kind = PaymentKind::supplierRefund,
                       .title = "Refund for returned @item"_tr.trParams({{"item", productName(supplier, *movement)}})});
  }
  for (const Shared<Voucher>& voucher : records.payments) {
    if (voucher->isDeleted || voucher->type != voucher_type::payment) continue;
    // A voucher tied to no phone matches none here, as an absent id equals no client id.
    const auto linked = std::ranges::find_if(
        records.phones, [&](const Shared<PhoneRecord>& phone) { return voucher->phoneClientId == phone->clientId; });
    // Only the phones in records.phones are searched, so a payment for one among removedPhones is
    // still listed, but without the phone and its name.
    const Shared<PhoneRecord> phone = linked == records.phones.end() ? nullptr : *linked;
    QStringList detail;
    if (phone) detail.append(phoneName(*phone));
    if (const OptionalText description = trimmedOrNone(voucher->description)) detail.append(*description);
    entries.push_back({.id = u"pay-"_s + voucher->clientId,
                       .date = voucher->date,
                       .amount = voucher->amount,
                       .isIn = false,
                       .kind = PaymentKind::supplierPayment,
                       .title = "Payment to supplier"_tr,
                       .detail = detail.join(u" · "_s),
                       .methodLabel = voucher->accountName,
                       .reference = voucher->number,
                       .phone = phone,
                       .voucher = voucher});
  }
  return entries;
}

// Qist phones are entered first, and the invoice pass never replaces an entry, so a qist phone
// that is also on an owing invoice keeps its own balance.
QHash<QString, PhoneOwed> PaymentHistory::owedByPhone() const {
  QHash<QString, PhoneOwed> owed;
  const Box<PhoneRecord>& phones = dovra_.box(boxes::phones);
  for (const PhoneRecord& phone : phones.values()) {
    if (phone.isDeleted || !phone.sellDate || !phone.isInstallment) continue;
    if (const Rupees left = phone.installmentOutstanding(); left >= 1) {
      owed.insert(phone.clientId, {.owed = left, .partial = phone.installmentPaid > 0});
    }
  }

  const DueMap dues = invoices_.dueAll(QString());
  for (const Shared<Invoice>& invoice : recordsOf(dovra_.box(boxes::invoices))) {
    const auto due = dues.constFind(invoice->clientId);
    if (due == dues.constEnd()) continue;
    // A phone that came back from the invoice, and may be sold again since, owes nothing on it.
    const QSet<QString> returned = InvoiceBook::returnedPhoneIds(*invoice, invoices_.returns());
    // Anything below the full bill counts as partly paid: with a total of 50,000 and a trade-in of
    // 10,000, a due of 25,000 is partial and a due of 40,000 is not.
    const bool partial = *due < invoice->total - invoice->tradeInValue;
    // The due is not split among the phones: two phones on an invoice that owes 25,000 each get
    // 25,000, so adding up the map's values can count one debt more than once.
    for (const QString& phoneId : invoice->phoneIds) {
      if (!returned.contains(phoneId) && !owed.contains(phoneId))
        owed.insert(phoneId, {.owed = *due, .partial = partial});
    }
  }
  return owed;
}

// Money out is passed over, not subtracted; the net of a history is this less totalOut.
Rupees PaymentHistory::totalIn(const std::vector<PaymentEntry>& entries) {
  Rupees total = 0;
  for (const PaymentEntry& entry : entries) {
    if (entry.isIn) total += entry.amount;
  }
  return total;
}

Rupees PaymentHistory::totalOut(const std::vector<PaymentEntry>& entries) {
  Rupees total = 0;
  for (const PaymentEntry& entry : entries) {
    if (!entry.isIn) total += entry.amount;
  }
  return total;
}

}  // namespace kelvaro
