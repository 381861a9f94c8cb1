/*
 * Checks the figures of the profit, balance sheet and trial balance reports against sums worked by
 * hand. Small builders make phones, stock lines and invoices in memory, and each test hands its
 * records straight to a report and compares the lines that come back. The tests share no state, so
 * they can run in any order. Phones and stock lines are dated 9 March 2026 unless a test changes
 * them, and the March period test leans on that.
 */
#include <gtest/gtest.h>

#include "modules/reports/balance_sheet.h"
#include "modules/reports/financial_statements.h"
#include "modules/reports/profit_by_category.h"
#include "platform/text.h"

namespace kelvaro {
namespace {

// The sell date is set even when there is no sell price, so phone(20'000, std::nullopt) reaches
// the profit report as a phone sold in March for 0. The balance sheet test passes the same kind of
// record as stock in hand.
std::shared_ptr<PhoneRecord> phone(Rupees buy, std::optional<Rupees> sell, QString category = {}, bool used = false,
                                   bool qist = false) {
  auto record = std::make_shared<PhoneRecord>();
  record->buyPrice = buy;
  record->sellPrice = sell;
  record->sellDate = DateTime::local(2026, 3, 9);
  record->category = std::move(category);
  record->isUsed = used;
  record->isInstallment = qist;
  return record;
}

// Quantity is signed by the way the goods move: a sale passes -2, a return from a customer passes
// 1. The bill id ties the line to the invoice with the same stockBillId.
Shared<StockMovement> line(const QString& kind, qint64 quantity, Rupees unitPrice, Rupees unitCost,
                           std::optional<Rupees> lineTotal = {}, OptionalText bill = {}) {
  auto movement = std::make_shared<StockMovement>();
  movement->kind = kind;
  movement->quantity = quantity;
  movement->unitPrice = unitPrice;
  movement->unitCost = unitCost;
  movement->lineTotal = lineTotal;
  movement->billId = std::move(bill);
  movement->date = DateTime::local(2026, 3, 9);
  return movement;
}

// payMethods and payAmounts run in parallel, so both get exactly one entry. What is still owed
// works out as total less paid less tradeIn, and does not go below 0.
Shared<Invoice> invoice(const QString& bill, Rupees total, Rupees paid, Rupees tradeIn = 0, bool cancelled = false,
                        const QString& shopId = u"shop-1"_s) {
  auto record = std::make_shared<Invoice>();
  record->stockBillId = bill;
  record->total = total;
  record->payMethods = {u"cash"_s};
  record->payAmounts = {paid};
  record->tradeInValue = tradeIn;
  record->isCancelled = cancelled;
  record->shopId = shopId;
  return record;
}

TEST(PhoneGroups, KeypadComesBeforeUsed) {
  PhoneRecord record;
  // The stray spaces and mixed case are deliberate: the category has to match without regard to
  // either. The phone is also used, so this shows the keypad group being chosen first.
  record.category = u"  keypad PHONES "_s;
  record.isUsed = true;
  EXPECT_EQ(BalanceSheet::groupOf(record), BalanceGroup::key);
  record.category = u"General"_s;
  EXPECT_EQ(BalanceSheet::groupOf(record), BalanceGroup::old);
  record.isUsed = false;
  EXPECT_EQ(BalanceSheet::groupOf(record), BalanceGroup::fresh);
}

// The share of the invoice still owed moves the same share of a sale's price and cost from the
// cash line to the credit line. For the bill "part", 600 of 1,000 is owed, so 2 x 500 = 1,000
// splits into 400 and 600, and the cost 2 x 300 = 600 into 240 and 360.
TEST(ProfitByCategories, SplitAccessorySalesByWhatTheirInvoiceStillOwes) {
  // "over" has 700 paid and 500 traded in, 1,200 against 1,000, so nothing is owed. "gone" is
  // cancelled and "other" belongs to shop-2; neither may move a sale of shop-1 to credit.
  const Records<Invoice> invoices{
      invoice(u"part"_s, 1'000, 400),        invoice(u"paid"_s, 1'000, 1'000),
      invoice(u"unpaid"_s, 1'000, 0),        invoice(u"over"_s, 1'000, 700, 500),
      invoice(u"gone"_s, 1'000, 0, 0, true), invoice(u"other"_s, 1'000, 0, 0, false, u"shop-2"_s)};
  struct Case {
    const char* name;
    Shared<StockMovement> movement;
    ProfitLine cash;
    ProfitLine credit;
  };
  using enum ProfitCategory;
  // The quantity is not split: a part-paid bill shows 2 pieces on both lines, and an unpaid one
  // still shows 2 on the cash line beside amounts of 0. The return takes its 450 from the line
  // total, as its unit price is 0, and lowers cash although its bill is unpaid.
  const std::vector<Case> cases{
      {"a bill 60% unpaid",
       line(movement_kind::sale, -2, 500, 300, {}, u"part"_s),
       {accessoryCash, 2, 400, 240},
       {accessoryCredit, 2, 600, 360}},
      {"a paid bill",
       line(movement_kind::sale, -2, 500, 300, {}, u"paid"_s),
       {accessoryCash, 2, 1'000, 600},
       {accessoryCredit}},
      {"an unpaid bill",
       line(movement_kind::sale, -2, 500, 300, {}, u"unpaid"_s),
       {accessoryCash, 2, 0, 0},
       {accessoryCredit, 2, 1'000, 600}},
      {"paid and traded past its total",
       line(movement_kind::sale, -2, 500, 300, {}, u"over"_s),
       {accessoryCash, 2, 1'000, 600},
       {accessoryCredit}},
      {"a cancelled invoice",
       line(movement_kind::sale, -2, 500, 300, {}, u"gone"_s),
       {accessoryCash, 2, 1'000, 600},
       {accessoryCredit}},
      {"another shop's invoice",
       line(movement_kind::sale, -2, 500, 300, {}, u"other"_s),
       {accessoryCash, 2, 1'000, 600},
       {accessoryCredit}},
      {"a return lowers cash",
       line(movement_kind::returnIn, 1, 0, 300, 450, u"unpaid"_s),
       {accessoryCash, -1, -450, -300},
       {accessoryCredit}},
      {"an adjustment is no sale", line(movement_kind::adjust, -3, 500, 300), {accessoryCash}, {accessoryCredit}},
  };
  for (const auto& [name, movement, cash, credit] : cases) {
    SCOPED_TRACE(name);
    // The period lets every date through, so only the kind of movement and its invoice decide the
    // result.
    const auto figures =
        ProfitByCategory::forPeriod([](DateTime) { return true; }, invoices, {movement}, {}, u"shop-1"_s);
    EXPECT_EQ(figures.of(accessoryCash), cash);
    EXPECT_EQ(figures.of(accessoryCredit), credit);
  }
}

TEST(ProfitByCategories, PutEachPhoneSoldInThePeriodInItsKind) {
  const auto late = phone(1, 2);
  late->sellDate = DateTime::local(2026, 4, 1);
  // The first phone is both keypad and on instalments and must land in installment; the second is
  // keypad and used and must land in keyMobile. Each phone counts in one kind only, or the total
  // of 4 would be higher.
  const Records<PhoneRecord> phones{phone(10'000, 12'000, u"Keypad Phones"_s, false, true),
                                    phone(3'000, 3'500, u"Keypad Phones"_s, true), phone(20'000, std::nullopt),
                                    phone(15'000, 18'000, u"General"_s, true), late};
  const auto march = [](DateTime time) { return time.month() == 3; };
  const auto figures = ProfitByCategory::forPeriod(march, {}, {}, phones, {});
  using enum ProfitCategory;
  EXPECT_EQ(figures.of(installment), (ProfitLine{installment, 1, 12'000, 10'000}));
  EXPECT_EQ(figures.of(keyMobile), (ProfitLine{keyMobile, 1, 3'500, 3'000}));
  EXPECT_EQ(figures.of(newMobile), (ProfitLine{newMobile, 1, 0, 20'000})) << "no sell price";
  EXPECT_EQ(figures.of(oldMobile), (ProfitLine{oldMobile, 1, 18'000, 15'000}));
  // The lines keep a fixed order that can be relied on by index.
  EXPECT_EQ(figures.lines()[5].category, oldMobile);
  EXPECT_EQ(figures.total().count, 4);
  // Sales of 12,000 + 3,500 + 0 + 18,000 = 33,500 less costs of 10,000 + 3,000 + 20,000 + 15,000 =
  // 48,000. The phone sold on 1 April adds to neither.
  EXPECT_EQ(figures.total().profit(), -14'500);
  EXPECT_EQ(ProfitByCategory::build({}, {}, {}).total(), (ProfitLine{accessoryCash, 0, 0, 0}));
}

TEST(BalanceSheets, CountEachPersonWhereTheirAmountIsAboveZero) {
  auto product = std::make_shared<Product>();
  product->costPrice = 150;
  std::vector<StockLevel> levels(2);
  levels[0].product = product;
  levels[0].quantity = 3;
  levels[1].product = product;
  levels[1].quantity = -2;

  // Each list of balances mixes positive, zero or negative amounts. Only those above zero are
  // summed and counted, so the instalments 5,000, 0 and -200 give 1 person and 5,000, not 4,800.
  const auto sheet = BalanceSheet::build({.cash = 1'000,
                                          .bank = 500,
                                          .accessoryUnits = 3,
                                          .accessoryValue = 450,
                                          .phones = {phone(10'000, {}), phone(2'000, {}, u"Keypad Phones"_s),
                                                     phone(7'000, {}, {}, true), phone(8'000, {})},
                                          .instalmentBalances = {5'000, 0, -200},
                                          .invoiceDues = {0, 1'200, 300},
                                          .customerCredits = {-50, 0, 400},
                                          .supplierDues = {9'000, 0},
                                          .profitToDate = 40'000});
  EXPECT_EQ(sheet.cash(), (BalanceLine{std::nullopt, 1'000}));
  EXPECT_EQ(sheet.accessories(), (BalanceLine{3, 450}));
  EXPECT_EQ(sheet.newPhones(), (BalanceLine{2, 18'000}));
  EXPECT_EQ(sheet.keypadPhones(), (BalanceLine{1, 2'000}));
  EXPECT_EQ(sheet.usedPhones(), (BalanceLine{1, 7'000}));
  EXPECT_EQ(sheet.phoneUdhaar(), (BalanceLine{1, 5'000}));
  EXPECT_EQ(sheet.accessoryUdhaar(), (BalanceLine{2, 1'500}));
  EXPECT_EQ(sheet.customerCredit(), (BalanceLine{1, 400}));
  EXPECT_EQ(sheet.supplierDues(), (BalanceLine{1, 9'000}));
  // 1,000 + 500 + 450 + 18,000 + 2,000 + 7,000 + 5,000 + 1,500. Capital takes off the 400 of
  // customer credit and 9,000 of supplier dues, and other capital then takes off the profit of
  // 40,000.
  EXPECT_EQ(sheet.totalAssets(), 35'450);
  EXPECT_EQ(sheet.capital(), 26'050);
  EXPECT_EQ(sheet.otherCapital(), -13'950) << "the profit is more than the capital";

  // Here the accessory figures are worked out from the stock levels: 3 x 150 = 450, while the
  // level of -2 lowers neither units nor value. Cash and bank carry no count at all, whereas an
  // empty list of dues counts 0.
  const auto books = BalanceSheet::fromBooks({.levels = levels});
  EXPECT_EQ(books.accessories(), (BalanceLine{3, 450})) << "an oversold level adds nothing";
  EXPECT_EQ(books.bank(), (BalanceLine{std::nullopt, 0}));
  EXPECT_EQ(books.supplierDues(), (BalanceLine{0, 0}));
  EXPECT_EQ(books.capital(), 450);
}

TEST(TrialBalances, BalanceOnTheShorterSide) {
  // Debits come to 100 + 50 + 200 + 300 + 40 = 690 and credits to 120 + 10 + 600 = 730. The
  // balancing row puts the missing 40 on the debit side, so both sides end at 730.
  const FinancialStatements statements({.cashAndBank = 100,
                                        .receivables = 50,
                                        .inventory = 200,
                                        .payables = 120,
                                        .customerCredit = 10,
                                        .sales = 600,
                                        .costOfSales = 300,
                                        .expenses = 40});
  const auto rows = statements.trialBalance();
  // Stops the test here if the row count is off, since the checks below index up to row 8.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[3], (TrialRow{u"Cost of sales"_s, 300, 0}));
  EXPECT_EQ(rows[7], (TrialRow{u"Sales"_s, 0, 600}));
  EXPECT_EQ(rows[8], (TrialRow{u"Owner's capital & other (balancing)"_s, 40, 0}));
  EXPECT_EQ(statements.trialDebits(), 730);
  EXPECT_EQ(statements.trialCredits(), 730);
  EXPECT_EQ(statements.netProfit(), 260);

  // With debits alone the balancing row changes sides and becomes a credit. With no figures it is
  // still there, at 0 on both sides.
  const FinancialStatements richer({.cashAndBank = 1'000});
  EXPECT_EQ(richer.trialBalance().back(), (TrialRow{u"Owner's capital & other (balancing)"_s, 0, 1'000}));
  const FinancialStatements empty({});
  EXPECT_EQ(empty.trialDebits(), 0);
  EXPECT_EQ(empty.trialBalance().back(), (TrialRow{u"Owner's capital & other (balancing)"_s, 0, 0}));
}

}  // namespace
}  // namespace kelvaro
