/*
 * Checks how a state of expenses becomes the printed list: the subtitle from its filters, the rows
 * and summary from its entries, the file name from the finished content. The content tests start
 * from the same two expenses and go through expensesListContent; the last passes the result on to
 * listPdfRequest. That test also changes the language of the whole process, so it has to change it
 * back.
 */
#include "documents/expenses/expenses_list_document.h"

#include <gtest/gtest.h>

#include "documents/lists/list_document.h"
#include "l10n/app_localizer.h"
#include "modules/expenses/expenses_notifier.h"

namespace kelvaro::documents {
namespace {

using namespace Qt::StringLiterals;

// The first note is padded and the second is only blanks, to show that notes are trimmed before an
// empty one becomes a dash. The amounts add up to the 1,550 of the summary.
ExpensesState twoExpenses() {
  ExpensesState state;
  state.expenses = {
      ExpenseEntry::create(u"shop-1"_s, 1'250, u"Rent"_s, u"  March rent "_s, DateTime::local(2026, 3, 4)),
      ExpenseEntry::create(u"shop-1"_s, 300, u"Supplies"_s, u"  "_s, DateTime::local(2026, 3, 2))};
  return state;
}

TEST(ExpensesList, TheSubtitleNamesOnlyTheFiltersThatFilter) {
  ExpensesState state = twoExpenses();
  state.filterFrom = DateTime::local(2026, 3, 1);
  EXPECT_EQ(expensesListSubtitle(state), u"All expenses  |  Sorted: Newest first"_s) << "FROM alone filters nothing";

  state.filterTo = DateTime::local(2026, 3, 5);
  state.categoryFilter = u"Rent"_s;
  state.sort = ListSort::nameAsc;
  EXPECT_EQ(expensesListSubtitle(state),
            u"01/03/2026 - 05/03/2026  |  Rent  |  Sorted: "_s + ListSort(ListSort::nameAsc).label().tr());
}

TEST(ExpensesList, RowsWriteAmountsInFullAndADashForNoNote) {
  const ListPdfContent content = expensesListContent(twoExpenses());
  ASSERT_EQ(content.rows.size(), 2U);
  EXPECT_EQ(content.rows[0], (QStringList{u"04/03/2026"_s, u"Rent"_s, u"March rent"_s, u"1,250"_s}));
  EXPECT_EQ(content.rows[1][2], u"-"_s);
  EXPECT_EQ(content.summary, (std::vector<ListSummaryPair>{{u"Entries"_s, u"2"_s}, {u"Total"_s, u"1,550"_s}}));
  EXPECT_EQ(content.title, u"Expenses"_s);
}

TEST(ExpensesList, TheFileIsNamedInEnglishInEveryLanguage) {
  // Content and request must both be built before English returns, or the file name would prove
  // nothing.
  AppLocalizer::setLanguage(Language::urdu);
  const DocumentRequest request = listPdfRequest(expensesListContent(twoExpenses()), 7);
  AppLocalizer::setLanguage(Language::english);
  EXPECT_EQ(request.fileName, u"Kelvaro_Expenses_7.pdf"_s);
  EXPECT_NE(request.title, u"Expenses"_s) << "the title itself is the reader's";
}

}  // namespace
}  // namespace kelvaro::documents
