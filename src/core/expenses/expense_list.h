#pragma once

#include <QString>
#include <vector>

#include "data/models/expense_entry.h"
#include "store/box/box.h"

namespace kelvaro {

/// The entries of the "expenses" box, read from their maps once for each change of the box, for everyone who
/// reads expenses. A value that is no map, or a map that does not read as an entry, is left out.
class ExpenseList {
public:
  explicit ExpenseList(const Box<Value>& expenses) : box_(expenses) {}

  /// Every entry that reads, in the order of the box's keys. Valid until the box next changes.
  const std::vector<ExpenseEntry>& all() const;

  /// The entries of a shop, in box order; every shop's when `shopId` is empty. Valid as `all`.
  std::vector<const ExpenseEntry*> ofShop(const QString& shopId) const;

private:
  const Box<Value>& box_;
  mutable std::vector<ExpenseEntry> entries_;
  mutable quint64 revision_ = 0;
  mutable bool read_ = false;
};

}  // namespace kelvaro
