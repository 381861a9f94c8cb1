#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "data/models/customer_profile.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "platform/text.h"

namespace kelvaro {

/// The answer of a credit-limit check of a qist sale.
struct CreditCheck {
  /// The sale would take the customer past the limit.
  bool over = false;
  /// The shop's mode the check ran under ("off", "warn" or "block").
  QString mode;
  /// The profile's limit; none when no check was made.
  std::optional<Rupees> limit;
  /// What the customer already owes on qist sales.
  Rupees outstanding = 0;
  /// By how much the limit would be passed; 0 when not over.
  Rupees excess = 0;

  /// The sale is refused unless someone with the right to override confirms it.
  bool blocks() const;
};

/// Whether a qist sale keeps a customer within the credit limit of their profile. Only qist balances count.
class CreditLimit {
public:
  /// What is still owed on one phone.
  using OutstandingOf = std::function<Rupees(const PhoneRecord&)>;

  /// No check (not over, no limit) when the mode is "off", the buyer has no profile key, the amount is not above 0,
  /// or no live profile of that key sets a limit; the first live profile of the key in `profiles` decides. Over when
  /// the amount and what is owed pass the limit; reaching it exactly is allowed.
  static CreditCheck check(Rupees amount, const OptionalText& buyerName, const OptionalText& buyerPhone,
                           const QString& mode, const OutstandingOf& outstandingOf, const Records<PhoneRecord>& phones,
                           const Records<CustomerProfile>& profiles);
  /// The positive `outstandingOf` of the live qist phones sold to the profile key.
  static Rupees outstandingFor(const QString& profileKey, const Records<PhoneRecord>& phones,
                               const OutstandingOf& outstandingOf);
};

}  // namespace kelvaro
