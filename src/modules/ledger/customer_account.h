#pragma once

#include <optional>

#include "data/models/phone_record.h"
#include "data/models/sale_reversal.h"
#include "data/records.h"
#include "platform/text.h"

namespace kelvaro {

/// A customer's qist sales and store credit, tied together by the party key of the buyer's name and phone (the same
/// key under which the ledger directory files the customer).
class CustomerAccount {
public:
  /// The trimmed phone, else the trimmed name in lower case, else none.
  static OptionalText keyFor(const OptionalText& name, const OptionalText& phone);
  static OptionalText keyOfBuyer(const PhoneRecord& phone);

  /// The live phones sold to the key, in the order given.
  static Records<PhoneRecord> salesTo(const QString& key, const Records<PhoneRecord>& phones);
  /// What the key still owes on its qist sales: sell price less what was paid, not clamped.
  static Rupees outstanding(const QString& key, const Records<PhoneRecord>& phones);

  /// The store credit that returns settled as credit gave, less what sales and later returns used of it; 0 when
  /// that is below 1. Deleted records give and use nothing.
  static Rupees creditRemaining(const Records<PhoneRecord>& phones, const Records<SaleReversal>& reversals);
  /// `creditRemaining` over the key's own phones and reversals.
  static Rupees creditAvailable(const QString& key, const Records<PhoneRecord>& phones,
                                const Records<SaleReversal>& reversals);

  /// The next instalment day of an open qist sale, counted from today: this month's due day when it has not passed,
  /// else next month's, each limited to the length of its month; local midnight. None for any other phone.
  static std::optional<DateTime> dueDateFor(const PhoneRecord& phone);
  /// The earliest `dueDateFor` of the phones; of equal ones the first.
  static std::optional<DateTime> earliestDue(const Records<PhoneRecord>& phones);
};

}  // namespace kelvaro
