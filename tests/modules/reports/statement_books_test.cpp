/*
 * Checks the trial balance, the balance sheet and today's profit of one small shop against figures
 * worked out by hand. The fixture writes accounts, vouchers, phones, stock, an invoice and an
 * expense. Then figures() reads them and gathers what the statements show into one value that can
 * be compared. The first test pins the numbers. The others take the figures, change a record or
 * the selected branch, and take them again, so they depend on figures() reading the records afresh
 * at each call.
 */
#include "modules/reports/statement_books.h"

#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "modules/branches/phone_location.h"
#include "support/cash_records.h"
#include "support/hub_shop.h"

namespace kelvaro {
namespace {

// The default hour is the clock's own, so at(9) is the present moment.
DateTime at(int day, int hour = 10) {
  return DateTime::local(2026, 3, day, hour);
}

/// A small shop worked out by hand. The clock stands at Monday 9 March 2026, 10:00. A drawer opened with 5,000
/// took 2,000; a bank opened with 10,000 paid 1,000. One phone of 20,000 is in stock, bought on 5,000 of credit
/// from City Mobiles; today an invoice sold another (bought for 15,000) for 18,000 with two cases at 500 (cost
/// 300), and paid in full. Eight cases are left. A charger bought and sold yesterday (800, cost 500) has none left.
/// Rent was 700.
class ShopStatements : public test::HubShop {
protected:
  ShopStatements() {
    // The two accounts end at 5,000 + 2,000 = 7,000 and 10,000 - 1,000 = 9,000. Only openings and
    // vouchers move them in the expected figures: neither the invoice's 19,000 nor the rent of 700
    // changes cash or bank.
    account(u"a-cash"_s, account_type::cash, 5'000);
    account(u"a-bank"_s, account_type::bank, 10'000);
    voucher(u"v-in"_s, u"a-cash"_s, voucher_type::receive, 2'000);
    voucher(u"v-out"_s, u"a-bank"_s, voucher_type::payment, 1'000);
    // The 5,000 on credit is the shop's one debt to a supplier and appears as payables and as
    // supplier dues.
    records.phone({.id = u"p-stock"_s, .buyPrice = 20'000, .seller = u"City Mobiles"_s, .credit = 5'000});
    records.phone({.id = u"p-sold"_s,
                   .buyPrice = 15'000,
                   .buyDate = at(2),
                   .sellDate = at(9),
                   .sellPrice = 18'000,
                   .buyer = u"Ali"_s});
    cost(records.product(u"case"_s, u"Case"_s), 300);
    cost(records.product(u"charger"_s, u"Charger"_s), 500);
    records.movement(
        {.product = u"case"_s, .kind = movement_kind::purchase, .quantity = 10, .unitCost = 300, .date = at(1)});
    records.movement(
        {.product = u"charger"_s, .kind = movement_kind::purchase, .quantity = 1, .unitCost = 500, .date = at(1)});
    // Dated yesterday, which makes it count in the sales to date but not in today's profit.
    records.movement({.id = u"m-charger"_s,
                      .product = u"charger"_s,
                      .quantity = -1,
                      .unitPrice = 800,
                      .unitCost = 500,
                      .date = at(8)});
    // Tied to the invoice below by the bill they share. The id is given because the cancelling
    // test deletes this line by it.
    records.movement({.id = u"m-cases"_s,
                      .product = u"case"_s,
                      .quantity = -2,
                      .unitPrice = 500,
                      .unitCost = 300,
                      .bill = u"bill-1"_s,
                      .date = at(9)});
    // The total is the phone's 18,000 plus 1,000 of accessories. Sales to date come to 19,800 with
    // the charger, so the phone and the cases are not counted again through the invoice.
    records.invoice({.id = u"i-today"_s,
                     .date = at(9),
                     .customer = u"Ali"_s,
                     .total = 19'000,
                     .paid = {19'000},
                     .phones = {u"p-sold"_s},
                     .bill = u"bill-1"_s,
                     .accessoriesTotal = 1'000});
    cash.expense(700, u"Rent"_s, std::nullopt, at(3));
  }

  // The id also serves as the name, as no figure checked here depends on the name.
  void account(const QString& id, const QString& type, Rupees opening) {
    Account made;
    made.clientId = id;
    made.shopId = test::testShopId;
    made.name = id;
    made.type = type;
    made.openingBalance = opening;
    shop.box(boxes::accounts).put(id, made);
  }
  // The vouchers are dated the 4th, before today.
  void voucher(const QString& id, const QString& account, const QString& type, Rupees amount) {
    Voucher made;
    made.clientId = made.number = id;
    made.shopId = test::testShopId;
    made.accountClientId = account;
    made.type = type;
    made.amount = amount;
    made.date = made.createdAt = at(4);
    shop.box(boxes::vouchers).put(id, made);
  }
  // Sets the cost price on the stored product, under its own id, after the product has been
  // recorded.
  void cost(const Shared<Product>& product, Rupees costPrice) {
    shop.box(boxes::products).update(product->clientId, [&](Product& stored) { stored.costPrice = costPrice; });
  }

  // Holds copies of the numbers, so an earlier set stays as it was while records change. The
  // defaulted comparison covers every field, so a test that expects no change will notice a
  // difference in any of them.
  struct Figures {
    std::vector<TrialRow> trial;
    Rupees debits = 0;
    Rupees credits = 0;
    std::vector<BalanceLine> lines;
    Rupees profitToDate = 0;
    Rupees capital = 0;
    std::vector<ProfitLine> today;
    bool operator==(const Figures&) const = default;
  };
  /// Everything the statements page shows, as it would work it out now.
  Figures figures() {
    // Reads the records on each call. The books come from that reading, and the balance sheet is
    // given the statements already worked out, so both describe the same state of the shop.
    const auto read = ShopStatementRecords::read(shop.dovra, test::testShopId, expenseList, directory.directory());
    const StatementBooks books = read.books();
    const FinancialStatements statements = books.statements(std::nullopt);
    const BalanceSheet sheet = books.balanceSheet(std::nullopt, statements);
    // The balance lines are put in a fixed order, from cash to supplier dues. The expected list in
    // the first test relies on it, as the lines carry no names.
    Figures made{.trial = statements.trialBalance(),
                 .debits = statements.trialDebits(),
                 .credits = statements.trialCredits(),
                 .lines = {sheet.cash(), sheet.bank(), sheet.accessories(), sheet.newPhones(), sheet.keypadPhones(),
                           sheet.usedPhones(), sheet.phoneUdhaar(), sheet.accessoryUdhaar(), sheet.customerCredit(),
                           sheet.supplierDues()},
                 .profitToDate = sheet.profitToDate(),
                 .capital = sheet.capital()};
    // The sheet may have no profit for today, and the list then stays empty. That is why the first
    // test checks its size before using an index.
    if (sheet.today()) made.today.assign(sheet.today()->lines().begin(), sheet.today()->lines().end());
    return made;
  }

  test::CashRecords cash{shop};
};

TEST_F(ShopStatements, TheTrialBalanceTheBalanceSheetAndTodaysProfitAddUpToTheRupee) {
  const Figures shown = figures();
  // Sales 18,000 + 1,000 + 800; their cost 15,000 + 600 + 500; stock 20,000 + 8 × 300.
  EXPECT_EQ(shown.trial, (std::vector<TrialRow>{{u"Cash & bank"_s, 16'000, 0},
                                                {u"Receivables (customers)"_s, 0, 0},
                                                {u"Inventory"_s, 22'400, 0},
                                                {u"Cost of sales"_s, 16'100, 0},
                                                {u"Expenses"_s, 700, 0},
                                                {u"Payables (suppliers)"_s, 0, 5'000},
                                                {u"Customer credit"_s, 0, 0},
                                                {u"Sales"_s, 0, 19'800},
                                                {u"Owner's capital & other (balancing)"_s, 0, 30'400}}));
  // Both sides reach 55,200 because the last row is whatever is needed: debits of 55,200 less
  // payables of 5,000 and sales of 19,800 leave 30,400. Equal sums alone therefore prove little,
  // and the separate rows above carry the test.
  EXPECT_EQ(shown.debits, 55'200);
  EXPECT_EQ(shown.credits, 55'200);

  using Line = BalanceLine;
  // The first value is a count where there is something to count: 8 cases, 1 phone in stock, 1
  // supplier owed. Cash and bank have none, which differs from a count of zero.
  EXPECT_EQ(shown.lines, (std::vector<Line>{{std::nullopt, 7'000},
                                            {std::nullopt, 9'000},
                                            {8, 2'400},
                                            {1, 20'000},
                                            {0, 0},
                                            {0, 0},
                                            {0, 0},
                                            {0, 0},
                                            {0, 0},
                                            {1, 5'000}}));
  // Comes to 3,000.
  EXPECT_EQ(shown.profitToDate, 19'800 - 16'100 - 700);
  // Comes to 33,400, which is the trial balance's balancing 30,400 plus the 3,000 of profit, so
  // the two statements agree.
  EXPECT_EQ(shown.capital, 7'000 + 9'000 + 2'400 + 20'000 - 5'000);

  ASSERT_EQ(shown.today.size(), 6U);
  EXPECT_EQ(shown.today[0], (ProfitLine{ProfitCategory::accessoryCash, 2, 1'000, 600}))
      << "yesterday's charger is not today's";
  EXPECT_EQ(shown.today[4], (ProfitLine{ProfitCategory::newMobile, 1, 18'000, 15'000}));
  // The remaining categories are present with zero revenue, not left out, which keeps the
  // positions used above stable.
  for (const std::size_t other : {1U, 2U, 3U, 5U}) EXPECT_EQ(shown.today[other].revenue, 0) << other;
}

TEST_F(ShopStatements, RemovingAProductOrSwitchingTheBranchChangesNoFigure) {
  const Figures before = figures();
  // The charger's sale of 800 and its cost of 500 come from its stock movements, so they must stay
  // in the totals after the product itself is marked as deleted.
  shop.box(boxes::products).update(u"charger"_s, [](Product& product) { product.isDeleted = true; });
  EXPECT_EQ(figures(), before) << "a removed product's past sales stay";

  // Another branch, shown now, holds a phone; the drawer's vouchers are the main branch's.
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  Branches::select(shop.dovra, saddar);
  // Makes sure the switch really happened. Otherwise the equal figures below would be no evidence
  // that the branch is ignored.
  ASSERT_EQ(Branches::currentId(shop.dovra), saddar);
  // Moves the phone in stock to the new branch. Its 20,000 must still be counted, whichever branch
  // is selected.
  PhoneLocation::place(shop.dovra, test::testShopId, u"p-stock"_s, saddar);
  EXPECT_EQ(figures(), before);
  Branches::select(shop.dovra, std::nullopt);
  EXPECT_EQ(figures(), before);
}

TEST_F(ShopStatements, CancellingTodaysInvoiceTakesOnlyItsAccessoriesOutOfTodaysProfit) {
  const Figures before = figures();
  // As the invoice book cancels: the invoice is marked, and its stock lines are deleted.
  shop.box(boxes::invoices).update(u"i-today"_s, [](Invoice& invoice) { invoice.isCancelled = true; });
  // Both steps of the cancelling are done by hand here. The phone's own record is left alone and
  // keeps its sell date.
  shop.box(boxes::stockMovements).update(u"m-cases"_s, [](StockMovement& movement) { movement.isDeleted = true; });
  const Figures after = figures();
  // The cases were today's only accessory sale, so the line falls from 2 units, 1,000 and 600 to
  // zeros but remains in its place.
  EXPECT_EQ(after.today[0], (ProfitLine{ProfitCategory::accessoryCash, 0, 0, 0}));
  EXPECT_EQ(after.today[4], before.today[4]) << "the phone is still sold";
}

}  // namespace
}  // namespace kelvaro
