/*
 * Works out a customer's sales, debt, store credit and next due day afresh from the records passed
 * in, keeping no state between calls. Buyers are matched through `keyOfBuyer`, so sales, debt and
 * credit agree on who a customer is. `creditAvailable` narrows the records to one key before
 * `creditRemaining` does the sum, while the due dates depend on today's date as well.
 */
#include "modules/ledger/customer_account.h"

#include <algorithm>

#include "data/party_key.h"
#include "platform/clock.h"

namespace kelvaro {

OptionalText CustomerAccount::keyFor(const OptionalText& name, const OptionalText& phone) {
  // `partyKeyOf` takes the phone first, the reverse of this method's order.
  return partyKeyOf(phone, name);
}

OptionalText CustomerAccount::keyOfBuyer(const PhoneRecord& phone) {
  return keyFor(phone.buyerName, phone.buyerPhone);
}

Records<PhoneRecord> CustomerAccount::salesTo(const QString& key, const Records<PhoneRecord>& phones) {
  Records<PhoneRecord> sales;
  for (const Shared<PhoneRecord>& phone : phones) {
    // A buyer without a key is an empty optional, which equals no text, so such a sale is left
    // out.
    if (!phone->isDeleted && phone->sellDate && keyOfBuyer(*phone) == key) sales.push_back(phone);
  }
  return sales;
}

Rupees CustomerAccount::outstanding(const QString& key, const Records<PhoneRecord>& phones) {
  Rupees owed = 0;
  for (const Shared<PhoneRecord>& phone : salesTo(key, phones)) {
    // A missing price counts as 0, and an overpaid sale lowers the total: 10,000 and -500 give
    // 9,500, where `CreditLimit::outstandingFor` would give 10,000.
    if (phone->isInstallment) owed += phone->sellPrice.value_or(0) - phone->installmentPaid;
  }
  return owed;
}

Rupees CustomerAccount::creditRemaining(const Records<PhoneRecord>& phones, const Records<SaleReversal>& reversals) {
  Rupees credit = 0;
  for (const Shared<SaleReversal>& reversal : reversals) {
    if (reversal->isDeleted) continue;
    if (reversal->isCredit()) credit += reversal->settlementAmount;
    // Outside the credit test, since a return settled in another way may still have used earlier
    // credit.
    credit -= reversal->creditApplied;
  }
  for (const Shared<PhoneRecord>& phone : phones) {
    if (!phone->isDeleted) credit -= phone->creditApplied;
  }
  return credit >= 1 ? credit : 0;
}

Rupees CustomerAccount::creditAvailable(const QString& key, const Records<PhoneRecord>& phones,
                                        const Records<SaleReversal>& reversals) {
  Records<PhoneRecord> ownPhones;
  for (const Shared<PhoneRecord>& phone : phones) {
    // Deleted records pass through here; `creditRemaining` drops them.
    if (keyOfBuyer(*phone) == key) ownPhones.push_back(phone);
  }
  Records<SaleReversal> ownReversals;
  for (const Shared<SaleReversal>& reversal : reversals) {
    if (reversal->customerKey() == key) ownReversals.push_back(reversal);
  }
  return creditRemaining(ownPhones, ownReversals);
}

std::optional<DateTime> CustomerAccount::dueDateFor(const PhoneRecord& phone) {
  if (!phone.isInstallment || phone.isFullyPaid() || !phone.installmentDayOfMonth) return std::nullopt;
  const DateTime today = Clock::today();
  const auto dueIn = [&](int year, int month) {
    // Day 31 becomes 30 in April, and 0 becomes 1.
    const qint64 day = std::clamp<qint64>(*phone.installmentDayOfMonth, 1, daysInMonth(year, month));
    return DateTime::local(year, month, int(day));
  };
  // A due day that falls today still counts as this month's.
  if (const DateTime thisMonth = dueIn(today.year(), today.month()); thisMonth >= today) return thisMonth;
  const bool december = today.month() == 12;
  // The limit is applied anew from the stored day: day 30, asked on 31 January, gives the last day
  // of February. December rolls into January of the next year.
  return dueIn(december ? today.year() + 1 : today.year(), december ? 1 : today.month() + 1);
}

std::optional<DateTime> CustomerAccount::earliestDue(const Records<PhoneRecord>& phones) {
  std::optional<DateTime> earliest;
  for (const Shared<PhoneRecord>& phone : phones) {
    const std::optional<DateTime> due = dueDateFor(*phone);
    if (due && (!earliest || *due < *earliest)) earliest = due;
  }
  return earliest;
}

}  // namespace kelvaro
