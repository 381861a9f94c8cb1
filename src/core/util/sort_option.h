#pragma once

#include <QString>
#include <vector>

#include "core/util/list_sort.h"

namespace kelvaro {

/// One order a list can take: its key, its label (translated by the caller) and the arrow drawn beside it.
template <class Key>
struct SortOption {
  Key value;
  QString label;
  bool ascending = true;

  /// The four orders of every record list, labelled in the language shown now.
  static std::vector<SortOption<ListSort>> standard() {
    return {{ListSort::dateNewest, ListSort(ListSort::dateNewest).label(), false},
            {ListSort::dateOldest, ListSort(ListSort::dateOldest).label(), true},
            {ListSort::nameAsc, ListSort(ListSort::nameAsc).label(), true},
            {ListSort::nameDesc, ListSort(ListSort::nameDesc).label(), false}};
  }
};

}  // namespace kelvaro
