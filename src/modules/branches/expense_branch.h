#pragma once

#include <QHash>
#include <QString>
#include <ranges>
#include <vector>

#include "core/branches/branches.h"
#include "core/services/dovra_service.h"
#include "data/models/expense_entry.h"
#include "modules/branches/record_branch.h"

namespace kelvaro {

/// The branch of an expense, which is a plain map of the box "expenses": a tag row "eb:" + expense id, as
/// `RecordBranch` keeps for records.
class ExpenseBranch {
public:
  static const RecordBranch tag;

  static bool stamp(DovraService& store, SyncTrigger& sync, const QString& shopId, const QString& expenseId) {
    return tag.stamp(store, sync, shopId, expenseId);
  }
  static QHash<QString, QString> map(DovraService& store) { return tag.map(store); }

  /// The expenses of the current branch, in their order; all of them when none is current.
  static std::vector<ExpenseEntry> scoped(DovraService& store, const std::vector<ExpenseEntry>& entries);

  /// The raw values of "expenses" that are expenses of the current branch, filtered lazily and in their order. While
  /// no branch is current every value passes; otherwise only maps, by their "id".
  template <std::ranges::viewable_range Values>
  static auto scopedRaw(DovraService& store, Values&& values) {
    const OptionalText current = Branches::currentId(store);
    return std::views::filter(std::forward<Values>(values),
                              [current, branches = current ? map(store) : QHash<QString, QString>()](
                                  const Value& value) { return !current || inBranch(value, branches, *current); });
  }

private:
  static bool inBranch(const Value& value, const QHash<QString, QString>& branches, const QString& current);
};

}  // namespace kelvaro
