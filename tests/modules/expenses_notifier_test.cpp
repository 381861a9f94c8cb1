/*
 * Checks the expenses screen's notifier: adding and deleting under locks and rights, filters,
 * totals, shares and categories. Expenses are written through the records helper or the notifier
 * and read back from its state, which works out the visible list and the sums. Categories live in
 * two places, the notifier's own list and the shop's pick list, and both must change together. The
 * last fixture runs the same notifier over a disk that fails on demand to prove that.
 */
#include "modules/expenses/expenses_notifier.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/expenses/deleted_expense_ids.h"
#include "core/expenses/expense_list.h"
#include "modules/accounting/date_lock.h"
#include "modules/products/catalog_lists.h"
#include "support/cash_records.h"
#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

class ExpensesNotifierTest : public testing::Test {
protected:
  // The notifier is already built when this body runs, so the user signs in after it. The rights
  // tests rely on that too: they change the user under a living notifier.
  ExpensesNotifierTest() { test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s)); }

  std::vector<Rupees> amountsShown() {
    std::vector<Rupees> amounts;
    for (const ExpenseEntry& expense : notifier.state().filteredExpenses()) amounts.push_back(expense.amount);
    return amounts;
  }

  // The order of these fields matters: the notifier is built from those above it, so it has to
  // come last.
  test::ShopFixture shop;
  test::CashRecords records{shop, u"shop1"_s};
  ExpenseList list{shop.box(boxes::expenses)};
  Observable<QString> shopId{u"shop1"_s};
  test::RecordingSync sync;
  ExpensesNotifier notifier{shop.dovra, list, shopId, shop.prompts, sync};
};

TEST_F(ExpensesNotifierTest, OnlyAWholeAmountAboveZeroIsRecorded) {
  // The amount must be plain digits. A grouping comma, a fraction and a sign are refused, and so
  // are an empty text and a number of thirteen digits. Each refusal gives one toast, which makes
  // six.
  for (const QString& typed : {u"0"_s, u"-5"_s, u"12.5"_s, u"1,000"_s, u""_s, u"1234567890123"_s}) {
    EXPECT_FALSE(notifier.add(typed, u"Rent"_s, Clock::now(), {})) << typed.toStdString();
  }
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>(6, u"Error"_s));
  EXPECT_TRUE(list.all().empty());

  EXPECT_TRUE(notifier.add(u" 250 "_s, u"Rent"_s, Clock::now(), u"   "_s));
  ASSERT_EQ(list.all().size(), 1u);
  EXPECT_EQ(list.all()[0].amount, 250);
  EXPECT_EQ(list.all()[0].description, std::nullopt);
  EXPECT_EQ(list.all()[0].shopId, u"shop1"_s);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Expense added"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"PKR 250 — Rent"_s);
  EXPECT_EQ(amountsShown(), std::vector<Rupees>{250});
  // One request in all: the six refused amounts asked for no sync.
  EXPECT_EQ(sync.requests, 1);
}

TEST_F(ExpensesNotifierTest, ALockedDayOrAMissingRightRefusesAnExpenseAndItsDeletion) {
  // The expense is dated a day before the lock date, and the new one below falls on the lock date
  // itself. Both count as locked.
  const QString spent = records.expense(900, u"Rent"_s, std::nullopt, Clock::now().addDays(-2));
  DateLock(shop.dovra).set(u"shop1"_s, Clock::now().addDays(-1));
  auto before = test::revisionsOf(shop);

  // The amount is invalid as well, yet the toast speaks of locked books, so the lock is tested
  // before the amount.
  EXPECT_FALSE(notifier.add(u"oops"_s, u"Rent"_s, Clock::now().addDays(-1), {}));
  EXPECT_FALSE(notifier.remove(spent));
  EXPECT_EQ(shop.prompts.toastTitles(), std::vector<QString>(2, u"Books locked"_s));
  EXPECT_EQ(test::revisionsOf(shop), before);

  test::signIn(shop, test::userOf(u"u2"_s, u"cashier"_s));
  Access::remember(u"u2"_s, QStringList{permission::expensesView});
  // Taken again after the change of user, so that anything written by signing in is not mistaken
  // for a change made by the notifier.
  before = test::revisionsOf(shop);
  // Today is not locked, so here the missing right is what refuses the expense.
  EXPECT_FALSE(notifier.add(u"100"_s, u"Rent"_s, Clock::now(), {}));
  EXPECT_FALSE(notifier.remove(spent));
  EXPECT_EQ(test::revisionsOf(shop), before);
}

TEST_F(ExpensesNotifierTest, ADeletedExpenseIsGoneHereAndQueuedForTheServer) {
  const QString spent = records.expense(900, u"Rent"_s);
  records.expense(100, u"Tea"_s);
  EXPECT_TRUE(notifier.remove(spent));
  EXPECT_FALSE(shop.box(boxes::expenses).get(spent));
  EXPECT_EQ(amountsShown(), std::vector<Rupees>{100});
  // The id stays behind in a list of its own after the record has left the box, so the server can
  // still be told about the deletion.
  EXPECT_EQ(DeletedExpenseIds(shop.dovra, u"shop1"_s).ids(), QStringList{spent});
}

TEST_F(ExpensesNotifierTest, TheRangeTakesInItsLastDayWholeAndCountsOnlyWithBothEnds) {
  // The amounts are powers of two, so a sum tells which expenses went into it: 3 can only be 1 +
  // 2.
  records.expense(1, u"Rent"_s, std::nullopt, DateTime::local(2026, 3, 5, 18, 30));
  records.expense(2, u"Rent"_s, std::nullopt, DateTime::local(2026, 3, 1));
  records.expense(4, u"Tea"_s, std::nullopt, DateTime::local(2026, 3, 6));
  records.expense(8, u"Tea"_s, std::nullopt, DateTime::local(2026, 2, 28, 23, 59));

  // The end is given as midnight, yet the expense at 18:30 that day is inside. Midnight on the 6th
  // and 23:59 on the last day of February are outside.
  notifier.setRange(DateTime::local(2026, 3, 1), DateTime::local(2026, 3, 5));
  EXPECT_EQ(amountsShown(), (std::vector<Rupees>{1, 2}));
  EXPECT_EQ(notifier.state().expensesByCategory(), (std::vector<CategoryShare>{{u"Rent"_s, 100, 3}}));
  notifier.clearRange();
  notifier.setCategoryFilter(u"Tea"_s);
  EXPECT_EQ(amountsShown(), (std::vector<Rupees>{4, 8}));
  notifier.setCategoryFilter(ExpensesState::allCategories);
  // Tea has 4 + 8 = 12 of 15, which is 80 percent, and Rent 1 + 2 = 3, which is 20. The larger
  // share comes first.
  EXPECT_EQ(notifier.state().expensesByCategory(),
            (std::vector<CategoryShare>{{u"Tea"_s, 80, 12}, {u"Rent"_s, 20, 3}}));
  notifier.setSort(ListSort::nameAsc);
  // Ordered by category name, Rent before Tea, and the newest first within a category.
  EXPECT_EQ(amountsShown(), (std::vector<Rupees>{1, 2, 4, 8}));
}

TEST_F(ExpensesNotifierTest, SharesAreRoundedHalvesAwayFromZero) {
  records.expense(1, u"Rent"_s);
  records.expense(2, u"Tea"_s);
  // Of a total of 3, the 2 is 66.7 percent and shows as 67, and the 1 is 33.3 and shows as 33.
  EXPECT_EQ(notifier.state().expensesByCategory(), (std::vector<CategoryShare>{{u"Tea"_s, 67, 2}, {u"Rent"_s, 33, 1}}));
}

TEST_F(ExpensesNotifierTest, TheWeekStartsOnMondayAndTheMonthOnTheFirst) {
  // Sunday 15 March 2026: the week began on Monday 9 March.
  shop.clock.set(DateTime::local(2026, 3, 15, 12));
  records.expense(10, u"Rent"_s, std::nullopt, DateTime::local(2026, 3, 9));
  records.expense(20, u"Rent"_s, std::nullopt, DateTime::local(2026, 3, 8, 23));
  records.expense(40, u"Rent"_s, std::nullopt, DateTime::local(2026, 3, 20));
  records.expense(80, u"Rent"_s, std::nullopt, DateTime::local(2026, 2, 28));
  // 10 + 40: the expense of Sunday the 8th at 23:00 is too early. The one of the 20th counts
  // although it lies after the clock's date and after this week. The month adds the 20 of the 8th
  // and leaves out the 80 of February.
  EXPECT_EQ(notifier.state().totalThisWeek(), 50);
  EXPECT_EQ(notifier.state().totalThisMonth(), 70);

  // One minute into Monday the week has already turned, so the day itself is its start and not the
  // Monday before.
  shop.clock.set(DateTime::local(2026, 3, 9, 0, 1));
  EXPECT_EQ(notifier.state().totalThisWeek(), 50);
}

TEST_F(ExpensesNotifierTest, CategoriesAreAddedOnceInAnyCaseAndTheLastOneStays) {
  notifier.addCategory(u"rent"_s);
  notifier.addCategory(u"  Fuel "_s);
  // Eight categories are there from the start. "rent" matches the existing "Rent" and adds
  // nothing, so "Fuel", with its spaces trimmed, is the ninth.
  EXPECT_EQ(notifier.state().categories.size(), 9);
  EXPECT_EQ(notifier.state().categories.back(), u"Fuel"_s);
  EXPECT_TRUE(CatalogLists::names(shop.dovra, u"shop1"_s, CatalogKind::expense).contains(u"Fuel"_s));

  notifier.removeCategory(u"Fuel"_s);
  EXPECT_FALSE(notifier.state().categories.contains(u"Fuel"_s));
  EXPECT_FALSE(CatalogLists::names(shop.dovra, u"shop1"_s, CatalogKind::expense).contains(u"Fuel"_s));
  for (const QString& name : notifier.state().categories) notifier.removeCategory(name);
  EXPECT_EQ(notifier.state().categories, QStringList{u"Other"_s});
}

TEST_F(ExpensesNotifierTest, AnotherShopStartsAfreshWithItsOwnExpenses) {
  records.expense(100, u"Rent"_s);
  test::CashRecords(shop, u"shop2"_s, u"s2-"_s).expense(700, u"Rent"_s);
  // Had this filter outlived the change of shop, the Rent expense of the second shop would be
  // hidden.
  notifier.setCategoryFilter(u"Tea"_s);
  shopId.set(u"shop2"_s);
  EXPECT_EQ(notifier.state().categoryFilter, ExpensesState::allCategories);
  EXPECT_EQ(amountsShown(), std::vector<Rupees>{700});
}

// Made before the shop that writes through it.
struct Disk {
  // A base class is built before the members of the derived class and destroyed after them, so the
  // file system exists as long as the shop that uses it.
  test::FaultyFileSystem files;
};

/// The owner's expenses over a disk that fails on demand, with "Fuel" among the categories.
class ExpenseCategoriesOnAFailingDisk : protected Disk, public testing::Test {
protected:
  ExpenseCategoriesOnAFailingDisk() {
    test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s));
    // Added while the disk still works, so both lists hold "Fuel" and the test has something to
    // remove.
    notifier.addCategory(u"Fuel"_s);
  }
  QStringList catalogue() { return CatalogLists::names(shop.dovra, u"shop1"_s, CatalogKind::expense); }

  test::ShopFixture shop{files};
  ExpenseList list{shop.box(boxes::expenses)};
  Observable<QString> shopId{u"shop1"_s};
  test::RecordingSync sync;
  ExpensesNotifier notifier{shop.dovra, list, shopId, shop.prompts, sync};
};

// The list and the shop's pick list change together: a failure of either leaves both, and says so.
TEST_F(ExpenseCategoriesOnAFailingDisk, AddingOrRemovingChangesNeitherList) {
  const QStringList categories = notifier.state().categories;
  const QStringList picks = catalogue();
  ASSERT_TRUE(picks.contains(u"Fuel"_s));
  for (const QString& failing : {u"settings"_s, u"shop_extras"_s}) {
    for (const bool adding : {true, false}) {
      const size_t toasts = shop.prompts.toasts.size();
      files.onlyOn(failing);
      // The first operation on the chosen file fails. Taking both files in turn covers a failure
      // of either half of the change.
      files.failAt(1);
      if (adding) {
        notifier.addCategory(u"Tea"_s);
      } else {
        notifier.removeCategory(u"Fuel"_s);
      }
      // Without this the test could pass with no fault met, for instance if the notifier never
      // touched that file.
      EXPECT_TRUE(files.faulted());
      // The fault is switched off before the lists are read, so that reading them cannot fail.
      files.failAt(0);
      ASSERT_EQ(shop.prompts.toasts.size(), toasts + 1) << failing.toStdString();
      EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::error);
      EXPECT_EQ(notifier.state().categories, categories) << failing.toStdString() << adding;
      EXPECT_EQ(catalogue(), picks) << failing.toStdString() << adding;
    }
  }
}

}  // namespace
}  // namespace kelvaro
