#include "modules/ledger/supplier_account.h"

#include <QSet>
#include <algorithm>

#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

bool isLivePayment(const Voucher& voucher) {
  return !voucher.isDeleted && voucher.type == voucher_type::payment;
}

}  // namespace

Rupees SupplierAccount::owedOn(const PhoneRecord& phone) {
  if (phone.isDeleted || phone.purchaseCreditAmount.value_or(0) <= 0) return 0;
  const Rupees owed = std::min(*phone.purchaseCreditAmount, phone.buyPrice);
  return owed >= 1 ? owed : 0;
}

PaymentAllocation SupplierAccount::allocate(const Records<PhoneRecord>& phones, const Records<Voucher>& payments) {
  PaymentAllocation applied;
  QHash<QString, Rupees> owed;
  QSet<QString> deleted;
  Records<PhoneRecord> owing;
  for (const Shared<PhoneRecord>& phone : phones) {
    if (phone->isDeleted) deleted.insert(phone->clientId);
    if (const Rupees amount = owedOn(*phone); amount > 0 && !owed.contains(phone->clientId)) {
      owed.insert(phone->clientId, amount);
      applied.insert(phone->clientId, 0);
      owing.push_back(phone);
    }
  }

  Rupees pool = 0;
  for (const Shared<Voucher>& payment : payments) {
    if (!isLivePayment(*payment)) continue;
    if (!payment->phoneClientId || deleted.contains(*payment->phoneClientId)) {
      pool += payment->amount;
    } else if (const auto phone = owed.constFind(*payment->phoneClientId); phone != owed.constEnd()) {
      Rupees& paid = applied[phone.key()];
      const Rupees part = std::clamp<Rupees>(payment->amount, 0, *phone - paid);
      paid += part;
      pool += payment->amount - part;
    }
  }
  if (pool < 1) return applied;

  stableSort(owing, [](const Shared<PhoneRecord>& a, const Shared<PhoneRecord>& b) { return a->buyDate < b->buyDate; });
  for (const Shared<PhoneRecord>& phone : owing) {
    if (pool < 1) break;
    Rupees& paid = applied[phone->clientId];
    const Rupees part = std::min(owed.value(phone->clientId) - paid, pool);
    if (part <= 0) continue;
    paid += part;
    pool -= part;
  }
  return applied;
}

Rupees SupplierAccount::unappliedPayments(const Records<PhoneRecord>& phones, const Records<Voucher>& payments) {
  return unappliedPayments(phones, payments, allocate(phones, payments));
}

Rupees SupplierAccount::payablesOutstanding(const Records<PhoneRecord>& phones, const Records<Voucher>& payments) {
  return payablesOutstanding(phones, allocate(phones, payments));
}

Records<PhoneRecord> SupplierAccount::unpaidPurchases(const Records<PhoneRecord>& phones,
                                                      const Records<Voucher>& payments) {
  return unpaidPurchases(phones, allocate(phones, payments));
}

Rupees SupplierAccount::unappliedPayments(const Records<PhoneRecord>& phones, const Records<Voucher>& payments,
                                          const PaymentAllocation& allocation) {
  // The phones are looked up only for payments tied to one, which most suppliers have none of.
  QSet<QString> ids;
  if (std::ranges::any_of(payments,
                          [](const Shared<Voucher>& payment) { return payment->phoneClientId.has_value(); })) {
    for (const Shared<PhoneRecord>& phone : phones) ids.insert(phone->clientId);
  }
  Rupees paid = 0;
  for (const Shared<Voucher>& payment : payments) {
    if (isLivePayment(*payment) && (!payment->phoneClientId || ids.contains(*payment->phoneClientId))) {
      paid += payment->amount;
    }
  }
  for (const Rupees applied : allocation) paid -= applied;
  return paid;
}

Rupees SupplierAccount::payablesOutstanding(const Records<PhoneRecord>& phones, const PaymentAllocation& allocation) {
  Rupees outstanding = 0;
  for (const Shared<PhoneRecord>& phone : phones) outstanding += owedOn(*phone) - allocation.value(phone->clientId);
  return outstanding;
}

Records<PhoneRecord> SupplierAccount::unpaidPurchases(const Records<PhoneRecord>& phones,
                                                      const PaymentAllocation& allocation) {
  Records<PhoneRecord> unpaid;
  for (const Shared<PhoneRecord>& phone : phones) {
    if (owedOn(*phone) - allocation.value(phone->clientId) > 0) unpaid.push_back(phone);
  }
  stableSort(unpaid,
             [](const Shared<PhoneRecord>& a, const Shared<PhoneRecord>& b) { return a->buyDate > b->buyDate; });
  return unpaid;
}

}  // namespace kelvaro
