/*
 * Decides whether a new qist sale would take a buyer past the limit on their profile. `check`
 * finds the profile by key, has `outstandingFor` add up what that key owes and compares the sum
 * with the limit; `blocks` then reads the answer together with its mode.
 */
#include "modules/ledger/credit_limit.h"

#include "data/models/shop_model.h"

namespace kelvaro {

bool CreditCheck::blocks() const {
  return over && mode == credit_limit_mode::block;
}

CreditCheck CreditLimit::check(Rupees amount, const OptionalText& buyerName, const OptionalText& buyerPhone,
                               const QString& mode, const OutstandingOf& outstandingOf,
                               const Records<PhoneRecord>& phones, const Records<CustomerProfile>& profiles) {
  const CreditCheck none{.mode = mode};
  const OptionalText key = CustomerProfile::keyFor(buyerName, buyerPhone);
  // The key must be tested here, as the search below dereferences it.
  if (mode == credit_limit_mode::off || !key || amount <= 0) return none;
  const auto profile = std::ranges::find_if(profiles, [&](const Shared<CustomerProfile>& candidate) {
    return !candidate->isDeleted && candidate->customerKey == *key;
  });
  if (profile == profiles.end() || !(*profile)->creditLimit) return none;

  const Rupees limit = *(*profile)->creditLimit;
  const Rupees owed = outstandingFor(*key, phones, outstandingOf);
  // With a limit of 50,000 and 30,000 owed, 20,000 passes; 20,001 is over, with an excess of 1.
  const bool over = limit < amount + owed;
  return {.over = over, .mode = mode, .limit = limit, .outstanding = owed, .excess = over ? amount + owed - limit : 0};
}

Rupees CreditLimit::outstandingFor(const QString& profileKey, const Records<PhoneRecord>& phones,
                                   const OutstandingOf& outstandingOf) {
  Rupees owed = 0;
  for (const Shared<PhoneRecord>& phone : phones) {
    if (phone->isDeleted || !phone->sellDate || !phone->isInstallment) continue;
    if (CustomerProfile::keyFor(phone->buyerName, phone->buyerPhone) != profileKey) continue;
    // An overpaid phone does not offset another: balances of 5,000 and -2,000 count as 5,000.
    if (const Rupees left = outstandingOf(*phone); left > 0) owed += left;
  }
  return owed;
}

}  // namespace kelvaro
