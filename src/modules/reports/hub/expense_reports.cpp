/*
 * Builds two tables from the expenses whose date lies in the query's range. Both start from the
 * same filter, so for the same query they cover the same entries and reach the same total. One
 * lists the entries by date with their times, the other adds them up by category.
 */
#include "modules/reports/hub/expense_reports.h"

#include "l10n/app_trans.h"
#include "modules/reports/hub/hub_reports.h"
#include "platform/stable_sort.h"

namespace kelvaro {

namespace {

// The pointers refer to the entries inside data, so they are good only while data lives and its
// expenses are unchanged.
std::vector<const ExpenseEntry*> inRangeOf(const HubData& data, const HubQuery& query) {
  std::vector<const ExpenseEntry*> expenses;
  for (const auto& expense : data.expenses()) {
    if (query.inRange(expense.date)) expenses.push_back(&expense);
  }
  return expenses;
}

}  // namespace

HubTable expenseReport(const HubData& data, const HubQuery& query) {
  auto expenses = inRangeOf(data, query);
  stableSort(expenses, [](const ExpenseEntry* a, const ExpenseEntry* b) { return a->date < b->date; });

  std::vector<HubRow> rows;
  // Filled in the same loop as rows, so that entry i is the time of row i.
  std::vector<std::optional<DateTime>> times;
  rows.reserve(expenses.size());
  times.reserve(expenses.size());
  for (const ExpenseEntry* expense : expenses) {
    rows.push_back(hubRow(expense->date, expense->category, expense->description.value_or(QString()), expense->amount));
    times.emplace_back(expense->date);
  }
  // Column 3 is the amount; adding or moving a column means changing this index. The sum must be
  // taken before rows is moved into the table, and for the same reason the summary counts expenses
  // and not rows.
  const qint64 total = hubSum(rows, 3);
  const QString totalWord = "Total"_tr;
  return HubTable({.title = "Expense report"_tr,
                   .subtitle = hubSubtitle(data, query),
                   .columns = {{.label = "Date"_tr, .kind = HubKind::date},
                               {.label = "Category"_tr, .kind = HubKind::text},
                               {.label = "Description"_tr, .kind = HubKind::text},
                               {.label = "Amount"_tr, .kind = HubKind::money}},
                   .rows = std::move(rows),
                   .totals = HubTotals{.cells = {totalWord, {}, {}, total}},
                   .summary = {{"Expenses"_tr, QString::number(expenses.size())}, {totalWord, hubMoney(total)}},
                   .emptyText = "No expenses in these dates."_tr})
      .withTime(times, "Time"_tr);
}

HubTable expenseByCategory(const HubData& data, const HubQuery& query) {
  struct Group {
    QString category;
    qint64 entries = 0;
    qint64 amount = 0;
  };
  std::vector<Group> groups;
  // Maps a category to its position in groups; a position stays right when the vector grows, a
  // pointer would not.
  QHash<QString, std::size_t> groupOf;
  for (const ExpenseEntry* expense : inRangeOf(data, query)) {
    auto found = groupOf.constFind(expense->category);
    if (found == groupOf.cend()) {
      found = groupOf.insert(expense->category, groups.size());
      groups.push_back({.category = expense->category});
    }
    // Taken after any push_back of this step, which could otherwise leave the reference dangling.
    // Entries of 500 and 300 under one category give 2 entries and an amount of 800.
    Group& group = groups[*found];
    group.entries += 1;
    group.amount += expense->amount;
  }
  stableSort(groups, [](const Group& a, const Group& b) { return a.amount > b.amount; });

  // The full total has to be known before the first share is worked out, hence a loop of its own
  // ahead of the rows.
  qint64 total = 0;
  qint64 entries = 0;
  for (const Group& group : groups) {
    total += group.amount;
    entries += group.entries;
  }
  std::vector<HubRow> rows;
  rows.reserve(groups.size());
  for (const Group& group : groups) {
    const auto share = hubPercent(group.amount, total);
    // When hubPercent gives no value the share is left blank.
    rows.push_back({group.category, group.entries, group.amount, share ? QString::number(*share) + u'%' : QString()});
  }
  const QString totalWord = "Total"_tr;
  return HubTable({.title = "Expenses by category"_tr,
                   .subtitle = hubSubtitle(data, query),
                   .columns = {{.label = "Category"_tr, .kind = HubKind::text},
                               {.label = "Entries"_tr, .kind = HubKind::number},
                               {.label = "Amount"_tr, .kind = HubKind::money},
                               {.label = "shareOfTotal"_tr, .kind = HubKind::text}},
                   .rows = std::move(rows),
                   .totals = HubTotals{.cells = {totalWord, entries, total, {}}},
                   .summary = {{totalWord, hubMoney(total)}},
                   .emptyText = "No expenses in these dates."_tr});
}

}  // namespace kelvaro
