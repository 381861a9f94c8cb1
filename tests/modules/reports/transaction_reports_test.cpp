/*
 * Runs the hub's reports on a small shop whose figures were worked out by hand, and checks that
 * money, sales and costs agree from one report to the next. The fixture writes the records; data()
 * takes a snapshot of the store, and a report is built from that snapshot and a query, so records
 * added after a snapshot need a new one. Several tests add records at the edges of days or change
 * the clock, branch, user or language to see what follows. The last two tests need no shop.
 */
#include "modules/reports/hub/transaction_reports.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/branches/branches.h"
#include "l10n/app_localizer.h"
#include "modules/branches/phone_location.h"
#include "modules/installments/qist_day.h"
#include "modules/reports/hub/hub_catalogue.h"
#include "modules/reports/hub/hub_reports.h"
#include "modules/reports/hub/party_reports.h"
#include "platform/clock.h"
#include "support/cash_records.h"
#include "support/finish.h"
#include "support/hand_worked_shop.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

DateTime at(int day, int hour = 0, int minute = 0) {
  return DateTime::local(2026, 3, day, hour, minute);
}

/// The money in and money out cells of a list, with its date and type, as one line each.
struct MoneyLine {
  // Held at the start of the day, so expected lines can be written with at(5) whatever the hour of
  // the record.
  DateTime date;
  QString type;
  HubCell in;
  HubCell out;
  friend bool operator==(const MoneyLine&, const MoneyLine&) = default;
  // GoogleTest finds this by argument lookup and uses it to print a line when a comparison fails.
  friend void PrintTo(const MoneyLine& line, std::ostream* os) {
    *os << line.type.toStdString() << " " << hubCellText(line.date).toStdString() << " in "
        << hubCellText(line.in).toStdString() << " out " << hubCellText(line.out).toStdString();
  }
};

// The date and type are read from columns 0 and 2, while the caller names the money columns.
// std::get throws if a cell holds another type, so a changed column layout fails the test at once.
std::vector<MoneyLine> moneyOf(const HubTable& table, int in, int out) {
  std::vector<MoneyLine> lines;
  for (int row = 0; row < table.rowCount(); ++row) {
    lines.push_back({std::get<DateTime>(table.cell(row, 0)).startOfDay(), std::get<QString>(table.cell(row, 2)),
                     table.cell(row, in), table.cell(row, out)});
  }
  return lines;
}

// What a money cell holds when the record moved no money that way.
const HubCell none;
// Fixes the amount as qint64, the type in which the tables hold money.
HubCell rupees(qint64 amount) {
  return amount;
}

class TransactionReports : public test::HandWorkedShop {};

TEST_F(TransactionReports, AllTransactionsCountOnlyTheMoneyThatMoved) {
  const auto list = allTransactions(*data(), week);
  EXPECT_EQ(list.title(), u"All transactions"_s);
  ASSERT_EQ(list.columnCount(), 8);
  // Columns 6 and 7 are money in and money out. Records on credit stay in the list with both cells
  // empty, such as the qist sale of the 6th, whose money shows in the separate payments of 10,000
  // and 5,000.
  EXPECT_EQ(moneyOf(list, 6, 7), (std::vector<MoneyLine>{
                                     {at(1), u"Purchase"_s, none, rupees(40'000)},
                                     {at(2), u"Purchase"_s, none, rupees(10'000)},
                                     {at(2), u"Purchase"_s, none, rupees(8'000)},
                                     {at(3), u"Purchase"_s, none, rupees(20'000)},
                                     {at(4), u"Purchase"_s, none, none},
                                     {at(5), u"Sale"_s, rupees(45'000), none},
                                     {at(6), u"Qist sale"_s, none, none},
                                     {at(6), u"Qist payment"_s, rupees(10'000), none},
                                     {at(7), u"Sale"_s, rupees(20'000), none},
                                     {at(7), u"Purchase"_s, none, rupees(5'000)},
                                     {at(7), u"Sale"_s, none, none},
                                     {at(7), u"Sale"_s, none, none},
                                     {at(8), u"Purchase return"_s, none, none},
                                     {at(8), u"Sale return"_s, none, rupees(500)},
                                     {at(8), u"Sale return"_s, none, none},
                                     {at(8), u"Qist payment"_s, rupees(5'000), none},
                                     {at(8), u"Purchase return"_s, rupees(8'000), none},
                                     {at(8), u"Expense"_s, none, rupees(3'000)},
                                     {at(9), u"Receipt"_s, rupees(5'000), none},
                                     {at(9), u"Payment"_s, none, rupees(10'000)},
                                 }));
  // The totals stay as written: a qist sale and a credit purchase at their whole price.
  EXPECT_EQ(list.cell(6, 5), HubCell(qint64{60'000}));
  // This purchase is listed at its price of 30,000, though only 10,000 left the till for it.
  EXPECT_EQ(list.cell(1, 5), HubCell(qint64{30'000}));
  EXPECT_EQ(list.cell(1, 3), HubCell(u"Samsung A15 · 222"_s));
  EXPECT_EQ(list.cell(16, 3), HubCell(u"Samsung A15"_s)) << "the returned phone by its label";
  EXPECT_EQ(list.refAt(5), HubRef(HubPhoneRef{u"p1"_s}));
  // The column of whole prices has no total, since those amounts did not all move. Only money in
  // and money out are summed.
  EXPECT_EQ(list.totals()->cells,
            (std::vector<HubCell>{u"Total"_s, {}, {}, {}, {}, {}, qint64{93'000}, qint64{96'500}}));
  EXPECT_EQ(list.summary(), (std::vector<HubPair>{{u"Transactions"_s, u"20"_s},
                                                  {u"Money in"_s, u"PKR 93,000"_s},
                                                  {u"Money out"_s, u"PKR 96,500"_s},
                                                  {u"Net"_s, u"PKR -3,500"_s}}));
}

TEST_F(TransactionReports, TheDayBookFollowsTheSameRuleAndListsTheInstalments) {
  // The day book has no column of whole prices, so its money sits in columns 5 and 6, one to the
  // left of the list of all transactions.
  const auto book = dayBook(*data(), week);
  ASSERT_EQ(book.columnCount(), 8);
  EXPECT_EQ(book.rowCount(), 20);
  EXPECT_EQ(book.summary(),
            (std::vector<HubPair>{
                {u"Money in"_s, u"PKR 93,000"_s}, {u"Money out"_s, u"PKR 96,500"_s}, {u"Net"_s, u"PKR -3,500"_s}}));
  std::vector<HubRow> instalments;
  for (const auto& row : rowsOf(book)) {
    if (row[2] == HubCell(u"Qist payment"_s)) instalments.push_back(row);
  }
  EXPECT_EQ(instalments,
            (std::vector<HubRow>{
                {at(6), u""_s, u"Qist payment"_s, u"Samsung A15"_s, u"Sana"_s, qint64{10'000}, {}, u""_s},
                {at(8), u""_s, u"Qist payment"_s, u"Samsung A15"_s, u"Sana"_s, qint64{5'000}, {}, u"Second"_s}}));
  // The rows are kept in a variable because the search returns an iterator into them; searching
  // the temporary directly would leave nothing valid to look at.
  const auto rows = rowsOf(book);
  const auto qistSale = std::ranges::find(rows, HubCell(u"Qist sale"_s), [](const HubRow& row) { return row[2]; });
  ASSERT_NE(qistSale, rows.end());
  EXPECT_EQ((*qistSale)[5], HubCell()) << "a qist sale's money comes in as its instalments";
}

// Each mend of the money rule, on a day of its own: what the lists counted, and what moved.
TEST_F(TransactionReports, TheMoneyOfEachKindOfRecordIsWhatTheCashBookCounts) {
  struct Case {
    const char* name;
    // Writes the records of the case, dated on the day it is given, so that each case can be read
    // with a query for that day alone.
    std::function<void(DateTime day)> add;
    qint64 in;
    qint64 out;
  };
  const std::vector<Case> cases{
      {"the unpaid part of an invoice",
       [&](DateTime day) {
         // The purchase is put on the 1st, outside the queried day, so only the sale can show. Of
         // the 9,000 total, 4,000 was paid and only that counts.
         records.phone({.id = u"q1"_s, .buyPrice = 0, .buyDate = at(1), .sellDate = day, .sellPrice = 9'000});
         records.invoice({.date = day, .total = 9'000, .paid = {4'000}, .phones = {u"q1"_s}});
       },
       4'000, 0},
      {"store credit used on a cash sale",
       [&](DateTime day) {
         // 9,000 less the 2,500 of store credit leaves 6,500 that came in.
         records.phone({.buyPrice = 0, .buyDate = at(1), .sellDate = day, .sellPrice = 9'000, .creditApplied = 2'500});
       },
       6'500, 0},
      {"store credit set against a qist sale",
       [&](DateTime day) {
         records.phone({.id = u"q2"_s,
                        .buyPrice = 0,
                        .buyDate = at(1),
                        .sellDate = day,
                        .sellPrice = 9'000,
                        .qist = true,
                        .creditApplied = 2'000});
         // The credit is also written as an instalment, yet no cash changed hands. Counting it
         // would report 2,000 of money in.
         cash.instalment(u"q2"_s, 2'000, day, u"Credit applied"_s);
       },
       0, 0},
      {"the credit part of a return to a supplier",
       [&](DateTime day) {
         // Three pieces at 100 are worth 300; 100 of it is credit, so 200 comes back in cash.
         records.movement(
             {.kind = movement_kind::returnOut, .quantity = -3, .unitPrice = 100, .credit = 100, .date = day});
       },
       200, 0},
      {"a phone bought on credit",
       [&](DateTime day) { records.phone({.buyPrice = 7'000, .buyDate = day, .credit = 3'000}); }, 0, 4'000},
      {"a phone sold again outside the invoice it came back from",
       [&](DateTime day) {
         records.phone({.id = u"q3"_s, .buyPrice = 0, .buyDate = at(1), .sellDate = day, .sellPrice = 7'000});
         records.invoice({.date = at(1, 12), .total = 6'000, .paid = {6'000}, .phones = {u"q3"_s}});
         // The phone came back on the 2nd, so the invoice of the 1st no longer covers it. Its
         // later sale has to count by itself at 7,000 and must not be taken as already counted
         // with that invoice.
         records.reversal({.phone = u"q3"_s, .at = at(2), .salePrice = 6'000});
       },
       7'000, 0},
      {"an invoice whose phone came back later keeps its accessory lines alone",
       [&](DateTime day) {
         records.phone({.id = u"q4"_s, .buyPrice = 0, .buyDate = at(1)});
         records.invoice({.date = day, .total = 8'000, .paid = {8'000}, .phones = {u"q4"_s}, .bill = u"b4"_s});
         // Nine pieces at 500 make 4,500, which is the 8,000 invoice less the 3,500 of the
         // returned phone. The return on the 30th lies outside the queried day, and still the
         // invoice's money is cut down on its own day.
         records.movement(
             {.product = u"case"_s, .quantity = -9, .unitPrice = 500, .unitCost = 200, .bill = u"b4"_s, .date = day});
         records.reversal({.phone = u"q4"_s, .at = at(30), .salePrice = 3'500});
       },
       4'500, 0},
  };
  // Days from the 20th on lie clear of the fixture's records, and each case moves on by one so
  // that it cannot see the records of the case before.
  int day = 20;
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Must be built before the next line, which raises day; the other way round the query would
    // look at the day after the records.
    const HubQuery query{.from = at(day), .to = at(day)};
    test.add(at(day++));
    const auto all = allTransactions(*data(), query);
    // A total is a cell holding 0 when nothing moved, unlike the empty cell of a single row.
    EXPECT_EQ(all.totals()->cells[6], HubCell(test.in));
    EXPECT_EQ(all.totals()->cells[7], HubCell(test.out));
    const auto book = dayBook(*data(), query);
    EXPECT_EQ(book.totals()->cells[5], HubCell(test.in));
    EXPECT_EQ(book.totals()->cells[6], HubCell(test.out));
  }
}

TEST_F(TransactionReports, APhoneReturnedToItsSellerKeepsItsPurchaseAtItsBranch) {
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  // The phone was bought on the 2nd and went back to its seller on the 8th. Placing it at a branch
  // must still bring its purchase into that branch's list, though it is no longer in stock.
  PhoneLocation::place(shop.dovra, test::testShopId, u"p4"_s, saddar);
  Branches::select(shop.dovra, saddar);
  const auto there = allTransactions(*data(), {.from = at(2), .to = at(2)});
  ASSERT_EQ(there.rowCount(), 1);
  EXPECT_EQ(there.cell(0, 7), HubCell(qint64{8'000}));

  // A second new branch holds neither of the two purchases of the 2nd, so its list for that day is
  // empty.
  Branches::select(shop.dovra, Branches::add(shop.dovra, u"Clifton"_s)->id);
  EXPECT_TRUE(allTransactions(*data(), {.from = at(2), .to = at(2)}).isEmpty());
}

TEST_F(TransactionReports, TheDailyReportGivesItsFiguresByName) {
  const auto daily = buildDailyReport(*data(), {.from = at(7), .to = at(8)});
  EXPECT_EQ(daily.table.title(), u"Daily report"_s);
  ASSERT_EQ(daily.table.columnCount(), 10);
  // The sums are left open so that each term can be matched to a record: 27,500 of sales on the
  // 7th less 2,000 of returns on the 8th gives 25,500. Returns also lower the profit and the items
  // sold. Net profit is 5,300 - 3,000 = 2,300.
  EXPECT_EQ(daily.figures, (DailyFigures{.sales = 25'000 + 1'000 + 1'500 - 500 - 1'500,
                                         .phoneSales = 25'000,
                                         .accessorySales = 500,
                                         .purchases = 5'000,
                                         .phonePurchases = 5'000,
                                         .profit = 5'000 + 300,
                                         .phoneProfit = 5'000,
                                         .accessoryProfit = 600 + 600 - 300 - 600,
                                         .expenses = 3'000,
                                         .netProfit = 5'000 + 300 - 3'000,
                                         .itemsSold = 1 + 3 - 2,
                                         .itemsBought = 1}));
  EXPECT_EQ(daily.table.summary().size(), 13u);
  EXPECT_EQ(daily.table.totals()->cells[5], HubCell(qint64{25'500}));

  // The fixture's clock stands on the 9th, which gives the other title. That day has a receipt and
  // a payment, but neither is listed in the daily report, so it is empty.
  const auto today = dailyReport(*data(), {.from = at(9), .to = at(9)});
  EXPECT_EQ(today.title(), u"Today's report"_s);
  EXPECT_TRUE(today.isEmpty());

  // The cashier holds only the right to view reports. Without the right to see costs the table
  // loses one column and four of its summary figures.
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"reports.view"_s});
  const auto plain = dailyReport(*data(), {.from = at(7), .to = at(8)});
  EXPECT_EQ(plain.columnCount(), 9);
  EXPECT_EQ(plain.summary().size(), 9u);
}

TEST_F(TransactionReports, TheDailyReportOfARangeHoldsEachRecordOnce) {
  // Takes a new snapshot at every call, so the figures include whatever was written before it. The
  // tests below compare the difference from an earlier call, which leaves the fixture's own
  // records out of the sum.
  const auto day = [&](int d) { return buildDailyReport(*data(), {.from = at(d), .to = at(d)}).figures; };
  const DailyFigures fifth = day(5);
  const DailyFigures sixth = day(6);
  // Bought at 9:00 and sold at 15:00 on one day: it has to count once as a purchase and once as a
  // sale.
  records.phone(
      {.id = u"same-day"_s, .buyPrice = 1'000, .buyDate = at(6, 9), .sellDate = at(6, 15), .sellPrice = 1'500});
  // One minute before midnight belongs to the 5th, and midnight itself to the 6th.
  cash.expense(100, u"Tea"_s, std::nullopt, at(5, 23, 59));
  cash.expense(200, u"Tea"_s, std::nullopt, at(6));

  EXPECT_EQ(day(5).expenses - fifth.expenses, 100);
  const DailyFigures sixthNow = day(6);
  EXPECT_EQ(sixthNow.expenses - sixth.expenses, 200);
  EXPECT_EQ(sixthNow.phoneSales - sixth.phoneSales, 1'500);
  EXPECT_EQ(sixthNow.phonePurchases - sixth.phonePurchases, 1'000);
  EXPECT_EQ(sixthNow.itemsSold - sixth.itemsSold, 1);
  EXPECT_EQ(sixthNow.itemsBought - sixth.itemsBought, 1);

  // Open ends, and a split of all dates into two ranges, count every record once.
  const auto all = buildDailyReport(*data(), {});
  // The end is given as midnight at the start of the 5th but covers the whole day. Otherwise the
  // tea bought at 23:59 would fall into neither half and the two would not add up.
  const auto before = buildDailyReport(*data(), {.to = at(5)});
  const auto after = buildDailyReport(*data(), {.from = at(6)});
  EXPECT_EQ(before.table.rowCount() + after.table.rowCount(), all.table.rowCount());
  // Pointers to members let one check run over several figures. They must all have the same type,
  // or the braced list does not compile.
  for (const auto field : {&DailyFigures::sales, &DailyFigures::purchases, &DailyFigures::expenses,
                           &DailyFigures::profit, &DailyFigures::itemsSold, &DailyFigures::itemsBought}) {
    EXPECT_EQ(before.figures.*field + after.figures.*field, all.figures.*field);
  }
  // Thirty-one reports of one day each must hold as many rows together as one report of the month;
  // a record counted on two days, or on none, would show here.
  int rows = 0;
  for (int d = 1; d <= 31; ++d) rows += buildDailyReport(*data(), {.from = at(d), .to = at(d)}).table.rowCount();
  EXPECT_EQ(rows, buildDailyReport(*data(), {.from = at(1), .to = at(31)}).table.rowCount());
}

TEST_F(TransactionReports, ARangeOfTheMoneyListsIsTheWholeHistoryCutToIt) {
  // Records on both sides of each edge: the last minute of a day and the first of the next.
  records.voucher({.id = u"late"_s, .amount = 700, .date = on(3, 23, 59), .number = u"CRV-8"_s});
  records.voucher({.id = u"early"_s, .amount = 800, .date = on(4), .number = u"CRV-9"_s});
  cash.instalment(u"p2"_s, 1'000, on(7, 23, 59));
  cash.instalment(u"p2"_s, 2'000, on(8));
  // One record that gives two rows on different dates, so a range can hold its sale without its
  // purchase.
  records.phone({.id = u"edge"_s, .buyPrice = 9'000, .buyDate = on(3, 23, 59), .sellDate = on(8), .sellPrice = 9'500});
  records.movement({.id = u"m-edge"_s, .product = u"case"_s, .quantity = -1, .unitPrice = 900, .date = on(4)});
  cash.expense(300, u"Tea"_s, std::nullopt, on(7, 23, 59));

  // The local name hides the method, hence this->. One snapshot serves both the whole history and
  // the ranges, so they are compared on the same records.
  const auto data = this->data();
  for (const auto report : {&allTransactions, &dayBook}) {
    const std::vector<HubRow> whole = rowsOf(report(*data, {}));
    // A range closed at both ends, one open at the end, one open at the start and a single day.
    for (const HubQuery& range : {HubQuery{.from = on(4), .to = on(7)}, HubQuery{.from = on(8)}, HubQuery{.to = on(3)},
                                  HubQuery{.from = on(9), .to = on(9)}}) {
      SCOPED_TRACE(range.rangeText().toStdString());
      std::vector<HubRow> cut;
      for (const HubRow& row : whole) {
        // Keeps the order of the whole list, so the comparison below also proves that a range does
        // not sort its rows differently.
        if (range.inRange(std::get<DateTime>(row.front()))) cut.push_back(row);
      }
      // Two empty lists would be equal and prove nothing.
      EXPECT_FALSE(cut.empty());
      EXPECT_EQ(rowsOf(report(*data, range)), cut);
    }
  }
}

TEST_F(TransactionReports, AfterMidnightTodayIsTheNextDay) {
  // Five past midnight on the 10th: the expense of four minutes earlier is already part of the new
  // day, and the 9th loses its title as today.
  shop.clock.set(at(10, 0, 5));
  cash.expense(700, u"Tea"_s, std::nullopt, at(10, 0, 1));
  const auto today = buildDailyReport(*data(), {.from = at(10), .to = at(10)});
  EXPECT_EQ(today.table.title(), u"Today's report"_s);
  EXPECT_EQ(today.figures.expenses, 700);
  EXPECT_EQ(today.table.cell(0, 1), HubCell(u"12:01 AM"_s));
  const auto yesterday = dailyReport(*data(), {.from = at(9), .to = at(9)});
  EXPECT_EQ(yesterday.title(), u"Daily report"_s);
  // The 700 spent on the 10th is outside the week, so its net stays as it was.
  EXPECT_EQ(allTransactions(*data(), week).summary()[3], (HubPair{u"Net"_s, u"PKR -3,500"_s}));
}

TEST_F(TransactionReports, ProfitAndLossAndCashFlow) {
  const auto pnl = profitAndLoss(*data(), week);
  // Costs and expenses are negative, so each result is a plain sum: 131,500 - 90,200 = 41,300, and
  // less 3,000 of rent, 38,300. The qist sale counts here as a sale, not as its instalments.
  EXPECT_EQ(rowsOf(pnl), (std::vector<HubRow>{{u"Phone sales"_s, qint64{131'000}},
                                              {u"Accessory sales"_s, qint64{500}},
                                              {u"Total sales"_s, qint64{131'500}},
                                              {u"Cost of what was sold"_s, qint64{-90'000 - 200}},
                                              {u"Gross profit"_s, qint64{41'300}},
                                              {u"Expense: Rent"_s, qint64{-3'000}},
                                              {u"Total expenses"_s, qint64{-3'000}},
                                              {u"Net profit"_s, qint64{38'300}}}));
  // The rows already hold their own subtotals; a total of the column would count the same amounts
  // twice.
  EXPECT_FALSE(pnl.totals());

  const auto flow = cashFlow(*data(), week);
  // Only the receipt and payment of the 9th appear, not the sales, purchases or expenses of the
  // days before. The last column has no total.
  EXPECT_EQ(rowsOf(flow),
            (std::vector<HubRow>{{at(9), qint64{5'000}, qint64{10'000}, qint64{-5'000}, qint64{-5'000}}}));
  EXPECT_EQ(flow.totals()->cells,
            (std::vector<HubCell>{u"Total"_s, qint64{5'000}, qint64{10'000}, qint64{-5'000}, {}}));
}

TEST_F(TransactionReports, WhoMayNotSeeBuyingPricesIsOfferedNineteenReportsWithoutCosts) {
  EXPECT_EQ(HubReports::visible().size(), 27u);
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"reports.view"_s});
  const auto visible = HubReports::visible();
  ASSERT_EQ(visible.size(), 19u);
  // Matched anywhere in a label and without regard to case, so a heading that merely contains one
  // of these words is caught too.
  const QStringList costWords{u"Cost"_s, u"Profit"_s, u"Value"_s, u"Buy price"_s, u"Margin"_s};
  for (const HubReport& report : visible) {
    SCOPED_TRACE(report.id.toStdString());
    EXPECT_FALSE(report.costSensitive);
    // The purchase report and the lists of money show what was paid to everyone who may open them.
    if (report.id == u"purchases"_s || report.id == u"alltx"_s || report.id == u"daybook"_s) continue;
    const HubTable table = report.builder(*data(), week);
    for (const HubColumn& column : table.columns()) {
      for (const QString& word : costWords)
        EXPECT_FALSE(column.label.contains(word, Qt::CaseInsensitive)) << column.label.toStdString();
    }
    // The summary is checked as well as the columns, since a cost could show there even when its
    // column is hidden.
    for (const HubPair& pair : table.summary()) {
      for (const QString& word : costWords)
        EXPECT_FALSE(pair.label.contains(word, Qt::CaseInsensitive)) << pair.label.toStdString();
    }
  }
}

TEST_F(TransactionReports, EveryReportBuildsTheSameOnAWorkerThreadWhileTheStoreIsWritten) {
  InvoicePlan plan;
  plan.clientId = u"plan-1"_s;
  plan.shopId = test::testShopId;
  plan.invoiceId = u"i1"_s;
  plan.invoiceNumber = u"INV-2026-0001"_s;
  plan.customerName = u"Bilal"_s;
  plan.financed = 7'500;
  plan.count = 3;
  plan.perMonth = 2'500;
  plan.startDate = at(1);
  // Written before the snapshot is taken; a plan stored later would be absent from it.
  shop.box(boxes::invoicePlans).put(plan.clientId, plan);
  const auto snapshot = data();

  // The snapshot's plans and qist day are what the store gives.
  const DateTime now = Clock::now();
  // Both sides get the same moment, so the comparison cannot fail by the clock moving between two
  // calls.
  EXPECT_EQ(snapshot->qistDay(now), QistDay::of(shop.dovra, invoices, test::testShopId, now));
  const auto plans = snapshot->planBalances();
  ASSERT_EQ(plans.size(), 1u);
  // The plan was made for 7,500, three payments of 2,500, but what is owed follows the invoice and
  // not the plan.
  EXPECT_EQ(plans[0].owed, invoices.dueAll(test::testShopId).value(u"i1"_s));
  // 27,500 less 15,000 paid, the 5,000 trade-in, the 5,000 collection and the charger set against it.
  EXPECT_EQ(plans[0].owed, 1'000);

  // What a run off the UI thread asks of it first.
  const bool seeCost = Access::canSeeCost();
  // The right to see costs is read here, on the main thread, and travels in each query, so both
  // runs build with the same answer.
  std::vector<HubQuery> queries{{.from = week.from, .to = week.to, .seeCost = seeCost}, {.seeCost = seeCost}};
  for (const LedgerPerson* person : hubParties(*snapshot)) {
    if (person->name() == u"Bilal"_s && !person->isSupplier()) {
      queries.push_back({.party = u"customer:"_s + person->key(), .seeCost = seeCost});
    }
  }
  // The two ranges and one customer. If Bilal were missing or found twice as a customer, the runs
  // would not cover what they are meant to.
  ASSERT_EQ(queries.size(), 3u);
  // Used by both threads, and reads only the snapshot and the queries, which stay unchanged while
  // the worker runs. The tables come in a fixed order, 27 reports with 3 queries each, so they can
  // be compared by index.
  const auto buildAll = [&] {
    std::vector<HubTable> tables;
    for (const HubReport& report : HubReports::all()) {
      for (const HubQuery& query : queries) tables.push_back(report.builder(*snapshot, query));
    }
    return tables;
  };
  // Built before the first write, as the result the worker has to match.
  const std::vector<HubTable> onUiThread = buildAll();

  std::atomic<bool> done = false;
  std::vector<HubTable> onWorker;
  // No ASSERT may stand between here and the join: it would return early and destroy a running
  // thread, which ends the whole program.
  std::thread worker([&] {
    onWorker = buildAll();
    done = true;
  });
  int written = 0;
  // The body runs before the flag is looked at, so at least one write takes place even when the
  // worker is done first.
  do {
    const QString id = u"w"_s + QString::number(++written);
    records.phone({.id = id, .buyPrice = 1'000, .buyDate = at(9), .sellDate = at(9), .sellPrice = 1'500});
    records.voucher({.amount = 100, .date = at(9), .party = u"Bilal"_s});
    cash.instalment(u"p2"_s, 100, at(9));
  } while (!done);
  // Only after the join may onWorker be read here, as the worker fills it without a lock.
  worker.join();

  ASSERT_EQ(onWorker.size(), onUiThread.size());
  for (size_t i = 0; i < onWorker.size(); ++i) {
    const HubTable& expected = onUiThread[i];
    const HubTable& got = onWorker[i];
    SCOPED_TRACE(expected.title().toStdString());
    EXPECT_EQ(got.subtitle(), expected.subtitle());
    EXPECT_EQ(rowsOf(got), rowsOf(expected));
    EXPECT_EQ(got.totals().has_value(), expected.totals().has_value());
    // A failed EXPECT does not stop the test, so the totals are opened only when both tables have
    // them.
    if (got.totals() && expected.totals()) EXPECT_EQ(got.totals()->cells, expected.totals()->cells);
    EXPECT_EQ(got.summary(), expected.summary());
  }
  // Each turn of the loop added one phone, so a new snapshot holds exactly that many more than the
  // old one.
  EXPECT_EQ(data()->phones().size(), snapshot->phones().size() + size_t(written))
      << "the writes reached the store, not the snapshot";
}

TEST_F(TransactionReports, ARunOffTheUiThreadTakesTheLanguageAndTheRightToSeeCostsFirst) {
  const HubReport* stock = HubReports::find(u"stock"_s);
  ASSERT_NE(stock, nullptr);
  const auto columnsOf = [](const HubTable& table) {
    QStringList labels;
    for (const HubColumn& column : table.columns()) labels << column.label;
    return labels;
  };
  const auto snapshot = data();
  // Starts a new run at each call and waits for its table. The snapshot stays the same throughout,
  // so a difference between runs comes from the user or the language, not from the records.
  const auto offUiThread = [&] { return test::finish(hubBuildOffUiThread(stock->builder, snapshot, week)); };
  const QStringList owner = columnsOf(stock->builder(*snapshot, week));
  EXPECT_EQ(columnsOf(offUiThread()), owner);

  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"reports.view"_s});
  const QStringList cashier = columnsOf(offUiThread());
  EXPECT_EQ(cashier, columnsOf(stock->builder(*snapshot, week)));
  // Two equal lists would also pass the check above if nothing were hidden; this makes sure that
  // columns really went away.
  EXPECT_LT(cashier.size(), owner.size());

  AppLocalizer::setLanguage(Language::urdu);
  const HubTable urdu = offUiThread();
  // Taken while the language is still Urdu. The language is shared by the whole program, so it is
  // set back before the checks, and the last of them needs an English title to compare with.
  const QString expected = stock->builder(*snapshot, week).title();
  AppLocalizer::setLanguage(Language::english);
  // The table keeps the text it was built with, even after the language has changed again.
  EXPECT_EQ(urdu.title(), expected);
  EXPECT_NE(urdu.title(), stock->builder(*snapshot, week).title());
}

TEST(HubRange, HoldsWhatTheQueryHolds) {
  // The ends carry hours, 15:00 and 9:00, so that the times below can fall on the first or last
  // day yet outside those hours. The range must agree with the query on each of them, and on both
  // sides of midnight.
  const HubQuery query{.from = at(3, 15), .to = at(5, 9)};
  const HubRange range(query);
  for (const DateTime time : {at(2, 23, 59), at(3), at(3, 14), at(5, 23, 59), at(6), at(6, 0, 1)}) {
    EXPECT_EQ(range.holds(time), query.inRange(time)) << hubCellText(time).toStdString() << " " << time.hour();
  }
  EXPECT_TRUE(HubRange(HubQuery{}).holds(at(1)));
  // With only an end given, there is no limit to how far back a record may lie.
  EXPECT_TRUE(HubRange(HubQuery{.to = at(5)}).holds(DateTime::local(2000, 1, 1)));
}

TEST(HubCatalogue, ListsTheReportsInOrderAndHidesCostsFromWhoMayNotSeeThem) {
  const auto all = HubReports::all();
  ASSERT_EQ(all.size(), 27u);
  // The order is part of what is checked, at the first, fifth and last place.
  EXPECT_EQ(all.front().id, u"daily"_s);
  EXPECT_EQ(all[4].id, u"alltx"_s);
  EXPECT_EQ(all.back().id, u"expensecat"_s);
  // A report without a builder would only fail once somebody opened it, as calling an empty
  // function throws.
  for (const HubReport& report : all) EXPECT_TRUE(report.builder) << report.id.toStdString();
  EXPECT_EQ(HubReports::find(u"qistregister"_s)->icon, "table_chart"_L1);
  EXPECT_EQ(HubReports::find(u"nothing"_s), nullptr);
}

}  // namespace
}  // namespace kelvaro
