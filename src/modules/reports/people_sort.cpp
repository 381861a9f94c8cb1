/*
 * Maps each order to its label and to the sort that carries it out. Amounts are compared here,
 * while names and activity dates go through `ListSort`, and `apply` leaves its input untouched.
 */
#include "modules/reports/people_sort.h"

#include "core/util/list_sort.h"
#include "platform/stable_sort.h"

namespace kelvaro {

AppTrans PeopleSort::label() const {
  switch (order_) {
    case amount:
      return "Highest amount first"_tr;
    case nameAsc:
      return "Name A to Z"_tr;
    case nameDesc:
      return "Name Z to A"_tr;
    case latest:
      return "Latest activity first"_tr;
    case oldest:
      return "Oldest activity first"_tr;
  }
  // Reached only if `order_` holds a value outside the enum; it then reads like the default order.
  return "Highest amount first"_tr;
}

std::vector<SortOption<PeopleSort>> PeopleSort::options() {
  std::vector<SortOption<PeopleSort>> options;
  options.reserve(all.size());
  for (const Order order : all) {
    const PeopleSort sort(order);
    options.push_back({sort, sort.label(), sort.ascending()});
  }
  return options;
}

std::vector<LedgerPerson> PeopleSort::apply(const std::vector<LedgerPerson>& people) const {
  // Hands `ListSort` the two members it sorts on, so the four cases below differ only in the order
  // they pass.
  const auto byList = [&people](ListSort sort) {
    return sort.apply(people, &LedgerPerson::name, &LedgerPerson::lastActivity);
  };
  switch (order_) {
    case amount: {
      std::vector<LedgerPerson> sorted = people;
      // The strict comparison treats equal amounts as ties, which the stable sort leaves in their
      // given order.
      stableSort(sorted,
                 [](const LedgerPerson& a, const LedgerPerson& b) { return a.totalAmount() > b.totalAmount(); });
      return sorted;
    }
    case nameAsc:
      return byList(ListSort::nameAsc);
    case nameDesc:
      return byList(ListSort::nameDesc);
    case latest:
      return byList(ListSort::dateNewest);
    case oldest:
      return byList(ListSort::dateOldest);
  }
  return people;
}

}  // namespace kelvaro
