/*
 * Filters expenses by the branch in their tag rows, both as typed entries and as raw box values,
 * whose id has to be found in the map first.
 */
#include "modules/branches/expense_branch.h"

namespace kelvaro {

const RecordBranch ExpenseBranch::tag{.kind = shop_extra_kind::expenseBranch, .prefix = u"eb"_s};

std::vector<ExpenseEntry> ExpenseBranch::scoped(DovraService& store, const std::vector<ExpenseEntry>& entries) {
  return tag.scoped(store, entries, [](const ExpenseEntry& entry) { return entry.id; });
}

bool ExpenseBranch::inBranch(const Value& value, const QHash<QString, QString>& branches, const QString& current) {
  const auto* map = value.getIf<ValueMap>();
  if (!map) return false;
  for (const auto& [key, entry] : *map) {
    const auto* name = key.getIf<QString>();
    if (!name || *name != u"id"_s) continue;
    // The tag map is keyed by text, so an id stored as another type is turned into text before the
    // lookup.
    const QString id = entry.is<QString>() ? entry.as<QString>() : describe(entry);
    return Branches::matches(branches.value(id), current);
  }
  return Branches::matches(std::nullopt, current);
}

}  // namespace kelvaro
