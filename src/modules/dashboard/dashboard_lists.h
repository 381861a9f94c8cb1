#pragma once

#include <optional>
#include <vector>

#include "data/models/phone_record.h"
#include "modules/ledger/ledger_person.h"

namespace kelvaro {

/// One row of the best customers or suppliers: the person and the length of their bar, the first being 1.
struct TopParty {
  const LedgerPerson* person = nullptr;
  double share = 0;
};

/// The dashboard's short lists: the best parties by their business with the shop, and the state of the newest
/// phones.
class DashboardLists {
public:
  static constexpr size_t topLimit = 5;

  /// The people with a total above 0, largest first, at most five; only those are ordered. Valid while `people` is.
  static std::vector<TopParty> topParties(const std::vector<LedgerPerson>& people);

  enum class PhoneStatus : quint8 { returned, qist, sold, inStock };
  /// Returned only while unsold again; qist while a qist sale still owes.
  static PhoneStatus statusOf(const PhoneRecord& phone);
  /// The sell price of a sold phone (0 without one); the buy price of one in stock, none for a user who may not see
  /// costs.
  static std::optional<Rupees> valueOf(const PhoneRecord& phone, bool showsCost);
};

}  // namespace kelvaro
