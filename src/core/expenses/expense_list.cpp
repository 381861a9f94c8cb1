#include "core/expenses/expense_list.h"

#include <exception>

namespace kelvaro {

const std::vector<ExpenseEntry>& ExpenseList::all() const {
  if (read_ && revision_ == box_.revision()) return entries_;
  entries_.clear();
  entries_.reserve(size_t(box_.length()));
  for (const Value& value : box_.values()) {
    const auto* map = value.getIf<ValueMap>();
    if (!map) continue;
    try {
      entries_.push_back(ExpenseEntry::fromMap(*map));
    } catch (const std::exception&) {
      // One damaged map hides no other expense.
    }
  }
  revision_ = box_.revision();
  read_ = true;
  return entries_;
}

std::vector<const ExpenseEntry*> ExpenseList::ofShop(const QString& shopId) const {
  std::vector<const ExpenseEntry*> found;
  for (const ExpenseEntry& entry : all()) {
    if (shopId.isEmpty() || entry.shopId == shopId) found.push_back(&entry);
  }
  return found;
}

}  // namespace kelvaro
