#pragma once

#include <QString>
#include <array>
#include <vector>

#include "core/util/sort_option.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_person.h"

namespace kelvaro {

/// The orders the customer and supplier lists offer in their sort control.
class PeopleSort {
public:
  enum Order : quint8 { amount, nameAsc, nameDesc, latest, oldest };
  static constexpr std::array<Order, 5> all = {amount, nameAsc, nameDesc, latest, oldest};

  /// Highest amount first: the directory's own order.
  constexpr PeopleSort() = default;
  constexpr PeopleSort(Order order) : order_(order) {}
  constexpr operator Order() const { return order_; }

  AppTrans label() const;
  /// Whether the control draws the arrow pointing up.
  bool ascending() const { return order_ == nameAsc || order_ == oldest; }

  /// The five orders, in the order above, labelled in the language shown now.
  static std::vector<SortOption<PeopleSort>> options();

  /// The people in this order, as a new list. By amount, the largest `totalAmount` first; by name, trimmed and
  /// lower-cased; by `lastActivity`, with people who have none last either way. Equals keep their given order.
  std::vector<LedgerPerson> apply(const std::vector<LedgerPerson>& people) const;

private:
  Order order_ = amount;
};

}  // namespace kelvaro
