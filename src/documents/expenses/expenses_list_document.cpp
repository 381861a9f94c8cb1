/*
 * Turns the expenses page's state into the content of a printed list. The state is read twice: its
 * filters and sort become the subtitle, and its filtered expenses become the rows, the count and
 * the total. Nothing is drawn here; the finished value goes back to the caller.
 */
#include "documents/expenses/expenses_list_document.h"

#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "l10n/app_trans.h"
#include "modules/expenses/expenses_notifier.h"

namespace kelvaro::documents {

using namespace Qt::StringLiterals;

QString expensesListSubtitle(const ExpensesState& state) {
  const bool ranged = state.filterFrom && state.filterTo;
  const bool oneCategory = state.categoryFilter != ExpensesState::allCategories;
  QStringList parts;
  if (ranged) {
    parts << DateFormatter::toDisplay(*state.filterFrom) + u" - "_s + DateFormatter::toDisplay(*state.filterTo);
  }
  if (oneCategory) parts << expenseCategoryLabel(state.categoryFilter);
  if (!ranged && !oneCategory) parts << "All expenses"_tr;
  // The order is added last and without a condition, so the subtitle is never blank.
  parts << "Sorted: @how"_tr.trParams({{"how", state.sort.label().tr()}});
  return parts.join(u"  |  "_s);
}

ListPdfContent expensesListContent(const ExpensesState& state) {
  // Taken once, so that the rows, the count and the total come from the same expenses.
  const std::vector<ExpenseEntry> shown = state.filteredExpenses();
  Rupees total = 0;
  std::vector<QStringList> rows;
  rows.reserve(shown.size());
  for (const ExpenseEntry& expense : shown) {
    total += expense.amount;
    // Trimmed before the test, so a note of spaces prints "-" like a missing one.
    const QString note = expense.description.value_or(QString()).trimmed();
    rows.push_back({DateFormatter::toDisplay(expense.date), expenseCategoryLabel(expense.category),
                    note.isEmpty() ? u"-"_s : note, pdfMoney(expense.amount)});
  }
  // The count is read from `shown`, because `rows` has already been moved from when the summary is
  // filled.
  return {.columns = {{.label = "Date"_tr, .flex = 1.2},
                      {.label = "Category"_tr, .flex = 1.6},
                      {.label = "Note"_tr, .flex = 3},
                      {.label = "Amount"_tr, .alignRight = true, .flex = 1.3}},
          .rows = std::move(rows),
          .subtitle = expensesListSubtitle(state),
          .summary = {{"Entries"_tr, QString::number(shown.size())}, {"Total"_tr, pdfMoney(total)}},
          .title = "Expenses"_tr,
          // The file keeps its English name in every language: the name keeps only Latin letters and digits.
          .fileTitle = u"Expenses"_s};
}

}  // namespace kelvaro::documents
