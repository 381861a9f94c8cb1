/*
 * Ranks people by their ledger total and reads one phone's state and displayed amount from its
 * sale fields. The functions keep no state, and the rows of the ranking point into the caller's
 * vector.
 */
#include "modules/dashboard/dashboard_lists.h"

#include <algorithm>

namespace kelvaro {

std::vector<TopParty> DashboardLists::topParties(const std::vector<LedgerPerson>& people) {
  std::vector<const LedgerPerson*> dealt;
  for (const LedgerPerson& person : people) {
    if (person.totalAmount() > 0) dealt.push_back(&person);
  }
  const auto kept = ptrdiff_t(std::min(topLimit, dealt.size()));
  std::ranges::partial_sort(dealt, dealt.begin() + kept, [](const LedgerPerson* a, const LedgerPerson* b) {
    return a->totalAmount() > b->totalAmount();
  });
  std::vector<TopParty> top;
  if (kept == 0) return top;
  // Everyone here passed the filter above 0, so the divisor is positive: totals of 200 and 50 give
  // shares of 1 and 0.25.
  const auto first = double(dealt.front()->totalAmount());
  for (ptrdiff_t i = 0; i < kept; ++i)
    top.push_back({dealt[size_t(i)], double(dealt[size_t(i)]->totalAmount()) / first});
  return top;
}

DashboardLists::PhoneStatus DashboardLists::statusOf(const PhoneRecord& phone) {
  if (phone.isReturned && !phone.sellDate) return PhoneStatus::returned;
  // Must come before the plain sold test, which an unpaid qist sale would pass too.
  if (phone.sellDate && phone.isInstallment && !phone.isFullyPaid()) return PhoneStatus::qist;
  if (phone.sellDate) return PhoneStatus::sold;
  return PhoneStatus::inStock;
}

std::optional<Rupees> DashboardLists::valueOf(const PhoneRecord& phone, bool showsCost) {
  if (phone.sellDate) return phone.sellPrice.value_or(0);
  if (!showsCost) return std::nullopt;
  return phone.buyPrice;
}

}  // namespace kelvaro
