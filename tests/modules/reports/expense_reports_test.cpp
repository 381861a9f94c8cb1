/*
 * Checks the expense list and its grouping by category against expenses written into a shop whose
 * clock is fixed. Both tests store their expenses first, then build the tables from `data()` and
 * compare what they show. The cases cover the ends of the date range, categories that differ only
 * in a capital letter, rounded shares, a total of zero and a range with nothing in it.
 */
#include "modules/reports/hub/expense_reports.h"

#include <gtest/gtest.h>

#include "support/cash_records.h"
#include "support/hub_shop.h"

namespace kelvaro {
namespace {

DateTime at(int month, int day, int hour = 0, int minute = 0) {
  return DateTime::local(2026, month, day, hour, minute);
}

// The fixture's clock stands at Monday 9 March 2026, 10:00.
class ExpenseReports : public test::HubShop {
protected:
  test::CashRecords cash{shop};
  // Rent at 00:00 on the 1st and Tea at 18:45 on the 9th are both expected, so the ends count as
  // whole days whatever their hours.
  const HubQuery firstWeek{.from = at(3, 1, 15), .to = at(3, 9)};
};

TEST_F(ExpenseReports, ListTheRangesExpensesWithTheirTimeAndGroupThemByCategory) {
  cash.expense(500, u"Tea"_s, std::nullopt, at(2, 28, 23, 59));
  cash.expense(800, u"Tea"_s, u"Milk"_s, at(3, 9, 18, 45));
  cash.expense(6'200, u"Rent"_s, std::nullopt, at(3, 1));
  cash.expense(1'000, u"rent"_s, u"Back room"_s, at(3, 5, 9, 30));
  cash.expense(900, u"Tea"_s, std::nullopt, at(3, 10));

  const auto list = expenseReport(*data(), firstWeek);
  EXPECT_EQ(list.title(), u"Expense report"_s);
  EXPECT_EQ(list.subtitle(), u"Kelvaro  ·  01/03/2026 - 09/03/2026"_s);
  ASSERT_EQ(list.columnCount(), 5);
  EXPECT_EQ(list.columns()[1].label, u"Time"_s);
  // Rows come in time order, not in the order stored, and an expense at midnight shows no time.
  EXPECT_EQ(rowsOf(list), (std::vector<HubRow>{
                              {at(3, 1), u""_s, u"Rent"_s, u""_s, qint64{6'200}},
                              {at(3, 5, 9, 30), u"9:30 AM"_s, u"rent"_s, u"Back room"_s, qint64{1'000}},
                              {at(3, 9, 18, 45), u"6:45 PM"_s, u"Tea"_s, u"Milk"_s, qint64{800}},
                          }));
  EXPECT_EQ(list.totals()->cells, (std::vector<HubCell>{u"Total"_s, {}, {}, {}, qint64{8'000}}));
  EXPECT_EQ(list.summary(), (std::vector<HubPair>{{u"Expenses"_s, u"3"_s}, {u"Total"_s, u"PKR 8,000"_s}}));
  EXPECT_FALSE(list.hasRefs());

  // Groups go by the exact spelling, so Rent and rent stay apart, and the largest amount comes
  // first.
  const auto byCategory = expenseByCategory(*data(), firstWeek);
  EXPECT_EQ(byCategory.title(), u"Expenses by category"_s);
  // 77.5% and 12.5% go up: shares need not add up to 100.
  EXPECT_EQ(rowsOf(byCategory), (std::vector<HubRow>{
                                    {u"Rent"_s, qint64{1}, qint64{6'200}, u"78%"_s},
                                    {u"rent"_s, qint64{1}, qint64{1'000}, u"13%"_s},
                                    {u"Tea"_s, qint64{1}, qint64{800}, u"10%"_s},
                                }));
  EXPECT_EQ(byCategory.totals()->cells, (std::vector<HubCell>{u"Total"_s, qint64{3}, qint64{8'000}, {}}));
  EXPECT_EQ(byCategory.summary(), (std::vector<HubPair>{{u"Total"_s, u"PKR 8,000"_s}}));

  const auto always = expenseByCategory(*data(), {});
  // With all five expenses the total is 9,400: 6,200 of it is 65.96%, shown as 66%, and 2,200 is
  // 23.4%, shown as 23%.
  EXPECT_EQ(rowsOf(always).front(), (HubRow{u"Rent"_s, qint64{1}, qint64{6'200}, u"66%"_s}));
  EXPECT_EQ(rowsOf(always)[1], (HubRow{u"Tea"_s, qint64{3}, qint64{2'200}, u"23%"_s})) << "an open range takes all";
}

TEST_F(ExpenseReports, ShowNoShareOfNothingAndSayWhenTheRangeIsEmpty) {
  cash.expense(0, u"Tea"_s, std::nullopt, at(3, 2));
  cash.expense(0, u"Rent"_s, std::nullopt, at(3, 3));
  const auto byCategory = expenseByCategory(*data(), firstWeek);
  ASSERT_EQ(byCategory.rowCount(), 2);
  // A total of zero leaves nothing to divide by, so the share is blank text and not 0%.
  EXPECT_EQ(byCategory.cell(0, 3), HubCell(u""_s));
  EXPECT_EQ(byCategory.cell(1, 3), HubCell(u""_s));

  const HubQuery later{.from = at(4, 1), .to = at(4, 30)};
  for (const auto& table : {expenseReport(*data(), later), expenseByCategory(*data(), later)}) {
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.emptyText(), u"No expenses in these dates."_s);
    EXPECT_EQ(table.summary().back(), (HubPair{u"Total"_s, u"PKR 0"_s}));
  }
}

}  // namespace
}  // namespace kelvaro
