/*
 * Exercises the expenses page over a shop whose clock, records and notifier are all in the
 * fixture. Amounts, categories and descriptions are entered through the form, filters through the
 * page or the notifier, and the results are read from the rows, the summary figures and the stored
 * list. The figures for the week and the month cover all the shop's expenses, while "Shown below"
 * follows the filters. settle() runs after a change so that the page has caught up before it is
 * read.
 */
#include "desktop/expenses/expenses_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "modules/expenses/expenses_notifier.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/expenses/expense_categories.h"
#include "ui/kit/button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Several turns, so that events posted while others are being handled get their turn too.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// Chooses the drop-down's row whose value is `value`, as a click on it would.
void choose(ui::DropdownInput& input, const QString& value) {
  QComboBox& combo = *input.combo();
  for (int row = 0; row < combo.count(); ++row) {
    if (combo.itemData(row, Qt::UserRole).toString() == value) {
      combo.setCurrentIndex(row);
      return;
    }
  }
  // FAIL() leaves only choose(); the calling test goes on with the old choice.
  FAIL() << "no row " << value.toStdString();
}

/// The owner's shop on Monday 9 March 2026, with rent paid today, supplies bought last week and a bill of February.
class ExpensesPage : public testing::Test {
protected:
  ExpensesPage() {
    test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
    // The id is kept so that a test can look for this very record after deleting its row.
    rent = records.expense(9'000, u"Rent"_s, u"March rent"_s);
    records.expense(300, u"Supplies"_s, std::nullopt, DateTime::local(2026, 3, 3, 12));
    records.expense(2'000, u"Electricity"_s, u"Bill"_s, DateTime::local(2026, 2, 20, 12));
    host.resize(1366, 768);
    host.show();
  }

  // Reads the rows in the order shown, so a comparison checks the sorting as well as the filter.
  // An expense without a description reads as a dash.
  QStringList descriptions() const {
    QStringList shown;
    const ExpenseRows& rows = page->rows();
    for (int row = 0; row < rows.rowCount(); ++row) {
      shown << rows.data(rows.index(row, ExpenseRows::description), Qt::DisplayRole).toString();
    }
    return shown;
  }
  QString figure(const QString& label) const { return ui::figureOn(*page, label); }

  test::ShopFixture shop;
  test::CashRecords records{shop, test::testShopId};
  ExpenseList list{shop.box(boxes::expenses)};
  Observable<QString> shopId{test::testShopId};
  test::RecordingSync sync;
  ExpensesNotifier expenses{shop.dovra, list, shopId, shop.prompts, sync};
  QString rent;
  QWidget host;
  // Owned by `host`, its parent. `host` is declared after the notifier and so destroyed before it,
  // taking the page along while the notifier still exists.
  DesktopExpensesPage* page = nullptr;

  void open() {
    page = new DesktopExpensesPage(expenses, shop.prompts, &host);
    page->resize(1366, 768);
    page->show();
    settle();
  }
};

TEST_F(ExpensesPage, ATwelveDigitAmountIsSavedAndShownWholeAndAThirteenthDigitIsRefusedWithAWord) {
  open();
  // In the shell the expenses are a table.
  ui::DesktopShellScope::mark(*page);
  // The page was already shown when it was marked, so it is hidden and shown again to appear as it
  // does in the shell.
  page->hide();
  page->show();
  // The error belongs to the kit's field, not to the line edit inside it, so this finds the field
  // which wraps the amount's edit.
  const auto amountField = [&] {
    for (auto* field : test::widgetsOf<ui::TextInput>(page)) {
      if (field->edit() == page->amountEdit()) return field;
    }
    return static_cast<ui::TextInput*>(nullptr);
  };
  ASSERT_NE(amountField(), nullptr);
  page->amountEdit()->setFocus();
  // Thirteen keys are pressed and the last, 7, is dropped: 9876543210987 becomes 987654321098.
  QTest::keyClicks(page->amountEdit(), u"9876543210987"_s);
  EXPECT_EQ(page->amountEdit()->text(), u"987654321098"_s);
  EXPECT_EQ(amountField()->error(), u"An amount has at most 12 digits."_s);
  QTest::keyClick(page->amountEdit(), Qt::Key_Backspace);
  EXPECT_EQ(amountField()->error(), QString()) << "the word goes once the amount is shorter";
  QTest::keyClicks(page->amountEdit(), u"8"_s);
  EXPECT_EQ(amountField()->error(), QString()) << "twelve digits are an amount";

  choose(*page->categoryInput(), u"Rent"_s);
  page->addButton()->click();
  settle();
  ASSERT_EQ(list.all().size(), 4U);
  for (const QSize size : {QSize(1366, 768), QSize(1024, 640)}) {
    page->resize(size);
    settle();
    // The page can hold a table that is hidden, so only a visible one is measured.
    const ui::TableView* table = nullptr;
    for (auto* one : test::widgetsOf<ui::TableView>(page)) {
      if (one->isVisible()) table = one;
    }
    ASSERT_NE(table, nullptr);
    int row = 0;
    // Searches by the sort key, which holds the plain number, as the displayed text is formatted.
    // Without a match the row ends equal to the row count, and the check below fails.
    while (row < table->model()->rowCount() &&
           table->model()->index(row, ExpenseRows::amount).data(ui::TableRole::sortKey).toLongLong() != 987'654'321'098)
      ++row;
    ASSERT_LT(row, table->model()->rowCount());
    const QString shown = table->model()->index(row, ExpenseRows::amount).data().toString();
    const auto [left, right] = table->columnSpan(ExpenseRows::amount, table->width());
    QFont bold = ui::textFont(13.5, ui::Weight::medium);
    bold.setBold(true);
    EXPECT_LE(QFontMetrics(bold).horizontalAdvance(shown), right - left) << size.width();
  }
}

TEST_F(ExpensesPage, AddsFiltersAndDeletesWhileTheWeekAndTheMonthStayTheShopsOwn) {
  open();
  EXPECT_EQ(descriptions(), (QStringList{u"March rent"_s, u"—"_s, u"Bill"_s}));
  // 9 March is a Monday, so only today's rent of 9,000 is in the week. The month adds supplies of
  // 300, and the list below adds February's bill of 2,000, for 11,300.
  EXPECT_EQ(figure(u"This week"_s), u"PKR 9,000"_s);
  EXPECT_EQ(figure(u"This month"_s), u"PKR 9,300"_s);
  EXPECT_EQ(figure(u"Shown below"_s), u"PKR 11,300"_s);
  EXPECT_FALSE(page->clearButton()->isVisibleTo(page));

  // Two hours later, so that the new expense is newer than the rent and comes first in the list.
  shop.clock.advance(std::chrono::hours(2));
  page->amountEdit()->setText(u"1250"_s);
  choose(*page->categoryInput(), u"Transport"_s);
  page->descriptionEdit()->setText(u"Rickshaw"_s);
  page->addButton()->click();
  settle();
  ASSERT_EQ(list.all().size(), 4U);
  EXPECT_EQ(descriptions().front(), u"Rickshaw"_s);
  EXPECT_EQ(page->amountEdit()->text(), QString()) << "a saved form starts afresh";
  // Transport was chosen for the saved expense; Rent is what a fresh form starts with.
  EXPECT_EQ(page->categoryChosen(), u"Rent"_s);
  EXPECT_EQ(figure(u"This week"_s), u"PKR 10,250"_s);

  // A refused amount keeps what was typed.
  page->amountEdit()->setText(u"12.5"_s);
  page->descriptionEdit()->setText(u"Tea"_s);
  page->addButton()->click();
  EXPECT_EQ(list.all().size(), 4U);
  EXPECT_EQ(page->descriptionEdit()->text(), u"Tea"_s);
  EXPECT_TRUE(page->addButton()->isEnabled());

  choose(*page->categoryFilterInput(), u"Rent"_s);
  settle();
  EXPECT_EQ(descriptions(), QStringList{u"March rent"_s});
  // The filter narrows the list and its total only. The week stays at 9,000 + 1,250 and the month
  // at 9,300 + 1,250.
  EXPECT_EQ(figure(u"Shown below"_s), u"PKR 9,000"_s);
  EXPECT_EQ(figure(u"This week"_s), u"PKR 10,250"_s);
  EXPECT_EQ(figure(u"This month"_s), u"PKR 10,550"_s);
  EXPECT_TRUE(page->clearButton()->isVisibleTo(page));
  page->clearButton()->click();
  settle();
  EXPECT_EQ(descriptions().size(), 4);

  // One end of the range alone is kept, and filters nothing until the other comes.
  expenses.setRange(DateTime::local(2026, 3, 1), std::nullopt);
  settle();
  EXPECT_EQ(page->fromInput()->date(), QDate(2026, 3, 1));
  EXPECT_EQ(descriptions().size(), 4);
  EXPECT_FALSE(page->clearButton()->isVisibleTo(page));
  // Both ends are set together, so the start is passed again from the state to keep it.
  expenses.setRange(expenses.state().filterFrom, DateTime::local(2026, 3, 9));
  settle();
  // February's bill falls before the range, while the expenses of 9 March, its last day, still
  // count.
  EXPECT_EQ(descriptions(), (QStringList{u"Rickshaw"_s, u"March rent"_s, u"—"_s}));

  // The filters are the books': a page opened again finds them.
  delete page;
  // A deleted child leaves its parent's list, so `host` will not delete it again, and open()
  // points `page` at a new one.
  open();
  EXPECT_EQ(descriptions().size(), 3);

  // With the range still set, row 1 is the rent.
  page->remove(1);
  settle();
  EXPECT_EQ(descriptions(), (QStringList{u"Rickshaw"_s, u"—"_s}));
  EXPECT_FALSE(shop.box(boxes::expenses).get(rent));
  EXPECT_EQ(figure(u"This week"_s), u"PKR 1,250"_s);
  // 1,250 for the rickshaw and 300 for supplies; the bill is still outside the range.
  EXPECT_EQ(figure(u"Shown below"_s), u"PKR 1,550"_s);
}

TEST_F(ExpensesPage, TheLastCategoryItemOpensTheSheetAndKeepsTheChoice) {
  open();
  choose(*page->categoryInput(), u"Salary"_s);
  // This row is an action and not a category, so the input goes back to Salary when the sheet
  // opens.
  choose(*page->categoryInput(), DesktopExpensesPage::addCategoryItem);
  settle();
  EXPECT_EQ(page->categoryChosen(), u"Salary"_s);
  const auto sheets = test::widgetsOf<AddExpenseCategorySheet>(&host);
  ASSERT_EQ(sheets.size(), 1U);
  AddExpenseCategorySheet* sheet = sheets.front();
  sheet->setTyped(u"Packaging Tape"_s);
  sheet->save();
  sheet->window()->close();
  settle();
  EXPECT_EQ(page->categoryChosen(), u"Salary"_s);
  // The last row is the item that opens the sheet, so the newest category is the one before it.
  // The filter has no such item, and there the new name is last.
  QComboBox& combo = *page->categoryInput()->combo();
  EXPECT_EQ(combo.itemData(combo.count() - 2, Qt::UserRole).toString(), u"Packaging Tape"_s)
      << "the new name comes last, before the sheet's item";
  QComboBox& filter = *page->categoryFilterInput()->combo();
  EXPECT_EQ(filter.itemData(filter.count() - 1, Qt::UserRole).toString(), u"Packaging Tape"_s);
  EXPECT_EQ(list.all().size(), 3U) << "the sheet writes no expense";
}

}  // namespace
}  // namespace kelvaro
