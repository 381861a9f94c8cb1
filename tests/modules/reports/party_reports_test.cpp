/*
 * Statements, balance lists and trade by party are built from one small shop and compared cell by
 * cell. The fixture's constructor records the shared trades; a test may add its own before it asks
 * for the data. A statement needs a party reference in its query, which a helper finds from the
 * party's name. Dates limit the rows of a statement and of the trade table, but the balances owed
 * do not depend on them.
 */
#include "modules/reports/hub/party_reports.h"

#include <gtest/gtest.h>

#include "modules/ledger/ledger_directory.h"
#include "modules/reports/hub/hub_view.h"
#include "support/hub_shop.h"

namespace kelvaro {
namespace {

DateTime at(int day, int hour = 0) {
  return DateTime::local(2026, 3, day, hour);
}

// The fixture's clock stands at Monday 9 March 2026, 10:00. Zafar sold the shop two phones, partly on credit, and
// was paid once between them; Sana and Bilal owe on their invoices; Ali paid for his phone in full.
class PartyReports : public test::HubShop {
protected:
  // Zafar's balance runs 15,000 after p1, 10,000 after the payment of 5,000 and 30,000 after p2,
  // which is wholly on credit. The statement and payables tests rest on these three figures, so a
  // change here moves them all.
  PartyReports() {
    records.phone({.id = u"p1"_s,
                   .buyPrice = 40'000,
                   .buyDate = at(1),
                   .seller = u"Zafar"_s,
                   .credit = 15'000,
                   .sellDate = at(5),
                   .sellPrice = 46'000,
                   .buyer = u"Ali"_s,
                   .buyerPhone = u"03001234567"_s});
    records.supplierPayment(5'000, u"Zafar"_s, std::nullopt, at(4));
    records.phone({.id = u"p2"_s, .buyPrice = 20'000, .buyDate = at(6), .seller = u"Zafar"_s, .credit = 20'000});
    records.invoice(
        {.date = at(7), .customer = u"Sana"_s, .total = 10'000, .paid = {4'000}, .accessoriesTotal = 10'000});
    records.invoice(
        {.date = at(8), .customer = u"Bilal"_s, .total = 3'000, .paid = {1'000}, .accessoriesTotal = 3'000});
  }

  // Fills in the party as a type prefix plus the ledger key, the form the statement looks up. The
  // query is taken by value, so the caller's stays as it was. A name that matches nobody leaves
  // the party as given, and if two parties share a name the later one wins.
  HubQuery statementOf(const QString& name, HubQuery query) {
    for (const LedgerPerson* person : hubParties(*data())) {
      if (person->name() == name) {
        query.party = (person->isSupplier() ? u"supplier:"_s : u"customer:"_s) + person->key();
      }
    }
    return query;
  }
};

// The range starts on the 3rd, so the purchase of the 1st has no row, yet its 15,000 is carried:
// the payment row reads 15,000 - 5,000 = 10,000.
TEST_F(PartyReports, ASupplierStatementRunsItsBalanceFromTheFirstPurchaseWhateverIsShown) {
  const auto statement = partyStatement(*data(), statementOf(u"Zafar"_s, {.from = at(3), .to = at(9)}));
  EXPECT_EQ(statement.title(), u"Party statement — Zafar"_s);
  ASSERT_EQ(statement.rowCount(), 2);
  // Column 2 is left out of the comparison; the rest are date, kind, purchased, paid and running
  // balance.
  const auto figures = [](const HubTable& table, int row) {
    return std::vector<HubCell>{table.cell(row, 0), table.cell(row, 1), table.cell(row, 3), table.cell(row, 4),
                                table.cell(row, 5)};
  };
  EXPECT_EQ(figures(statement, 0), (std::vector<HubCell>{at(4), u"Payment"_s, {}, qint64{5'000}, qint64{10'000}}));
  EXPECT_EQ(figures(statement, 1), (std::vector<HubCell>{at(6), u"Purchase"_s, qint64{20'000}, {}, qint64{30'000}}));
  EXPECT_EQ(statement.refAt(1), HubRef(HubPhoneRef{u"p2"_s}));
  // The summary covers the whole history, not the range: 40,000 + 20,000 bought, and 25,000 paid
  // at once plus 5,000 later.
  EXPECT_EQ(statement.summary(), (std::vector<HubPair>{{u"Total purchased"_s, u"PKR 60,000"_s},
                                                       {u"Paid"_s, u"PKR 30,000"_s},
                                                       {u"Balance due"_s, u"PKR 30,000"_s}}));
  // Purchased and paid add up just the rows shown, while the last cell is the closing balance.
  // Adding the running balances would give 10,000 + 30,000 = 40,000.
  const std::vector<HubCell> totals{{}, u"Total"_s, {}, qint64{20'000}, qint64{5'000}, qint64{30'000}};
  EXPECT_EQ(statement.totals()->cells, totals);

  // Sorted or filtered, the balance due is still what is owed, not a sum of running balances.
  const auto sorted = HubView().sortedBy(5).sortedBy(5).apply(statement);
  EXPECT_EQ(sorted.totals()->cells, totals);
  // The search removes the payment row, so paid becomes a real zero rather than an empty cell, and
  // the balance stays at 30,000.
  const auto purchases = HubView().withSearch(u"purchase"_s).apply(statement);
  EXPECT_EQ(purchases.totals()->cells,
            (std::vector<HubCell>{{}, u"Total"_s, {}, qint64{20'000}, qint64{0}, qint64{30'000}}));

  // A key that matches no party gives a one-column table with a hint and no totals, the same as if
  // nobody had been picked.
  const auto nobody = partyStatement(*data(), {.party = u"supplier:nobody"_s});
  EXPECT_EQ(nobody.title(), u"Party statement"_s);
  EXPECT_EQ(nobody.columnCount(), 1);
  EXPECT_FALSE(nobody.totals());
  EXPECT_EQ(nobody.emptyText(), u"Pick a customer or supplier to see their statement."_s);
}

// Ali has a single sale paid in full, so one row carries 46,000 and nothing is due. The subtitle
// ends with his phone, and a range that starts the day after the sale leaves no rows.
TEST_F(PartyReports, ACustomerStatementListsTheMoneyInAndOut) {
  const auto statement = partyStatement(*data(), statementOf(u"Ali"_s, {}));
  EXPECT_EQ(statement.title(), u"Party statement — Ali"_s);
  EXPECT_TRUE(statement.subtitle().endsWith(u"  ·  03001234567"_s));
  ASSERT_EQ(statement.rowCount(), 1);
  EXPECT_EQ(statement.cell(0, 0), HubCell(at(5)));
  EXPECT_EQ(statement.cell(0, 4), HubCell(qint64{46'000}));
  EXPECT_EQ(statement.cell(0, 5), HubCell());
  EXPECT_EQ(statement.totals()->cells[0], HubCell(u"Total"_s));
  EXPECT_EQ(statement.summary(),
            (std::vector<HubPair>{{u"Received"_s, u"PKR 46,000"_s}, {u"Balance due"_s, u"PKR 0"_s}}));
  EXPECT_TRUE(partyStatement(*data(), statementOf(u"Ali"_s, {.from = at(6)})).isEmpty());
}

// The start date of the 20th lies after every record, yet both debtors are listed, because a
// balance is what is owed now. Sana owes 10,000 - 4,000 = 6,000 and Bilal 3,000 - 1,000 = 2,000;
// Ali owes nothing and has no row.
TEST_F(PartyReports, BalanceListsHoldOnlyWhoOwesOrIsOwedLargestFirst) {
  const auto owing = receivables(*data(), {.from = at(20)});
  EXPECT_EQ(owing.subtitle(), u"Kelvaro"_s);
  EXPECT_EQ(rowsOf(owing),
            (std::vector<HubRow>{{u"Sana"_s, u""_s, at(7), qint64{6'000}}, {u"Bilal"_s, u""_s, at(8), qint64{2'000}}}));
  EXPECT_EQ(owing.totals()->cells, (std::vector<HubCell>{u"Total"_s, {}, {}, qint64{8'000}}));
  EXPECT_EQ(owing.summary(), (std::vector<HubPair>{{u"Customers"_s, u"2"_s}, {u"To collect"_s, u"PKR 8,000"_s}}));
  EXPECT_TRUE(std::holds_alternative<HubPersonRef>(owing.refAt(0)));

  const auto owed = payables(*data(), {});
  // The figures are bought, paid and owed: 60,000 - 30,000 = 30,000.
  EXPECT_EQ(rowsOf(owed), (std::vector<HubRow>{{u"Zafar"_s, u""_s, qint64{60'000}, qint64{30'000}, qint64{30'000}}}));
  EXPECT_EQ(owed.summary(), (std::vector<HubPair>{{u"Suppliers"_s, u"1"_s}, {u"You owe"_s, u"PKR 30,000"_s}}));
  // The reference is kept in a local because get_if returns a pointer into the variant it is
  // given, which must outlive that pointer.
  const HubRef ref = owed.refAt(0);
  const auto* zafar = std::get_if<HubPersonRef>(&ref);
  ASSERT_TRUE(zafar);
  EXPECT_EQ(zafar->type, LedgerPersonType::supplier);
}

// The seller "ali " with a blank before his phone must join the buyer Ali, so one row holds both
// his sale and his purchase. The phone with neither buyer nor seller adds to no row and to no
// total.
TEST_F(PartyReports, SaleAndPurchaseByPartyJoinsEachPartysTradeAndSkipsTheNameless) {
  records.phone({.buyPrice = 9'000, .buyDate = at(8), .seller = u"ali "_s, .sellerPhone = u" 03001234567"_s});
  records.phone({.buyPrice = 5'000, .buyDate = at(8), .sellDate = at(8), .sellPrice = 6'000});
  // Stock that leaves has a negative quantity and stock that comes back a positive one. Sana's
  // sale of 2 x 500 less the return of 1 x 500 gives one piece and 500, and "sana" joins "Sana".
  records.movement({.id = u"m1"_s,
                    .kind = movement_kind::sale,
                    .quantity = -2,
                    .unitPrice = 500,
                    .party = u"Sana"_s,
                    .date = at(8)});
  records.movement({.id = u"m2"_s,
                    .kind = movement_kind::returnIn,
                    .quantity = 1,
                    .unitPrice = 500,
                    .party = u"sana"_s,
                    .date = at(9)});

  const auto table = saleByParty(*data(), {.from = at(1), .to = at(9)});
  // Sana's row holds the two movements but not the 10,000 of her invoice, and Bilal, who has just
  // an invoice, gets no row.
  EXPECT_EQ(rowsOf(table), (std::vector<HubRow>{
                               {u"Zafar"_s, u""_s, qint64{0}, qint64{0}, qint64{2}, qint64{60'000}},
                               {u"Ali"_s, u"03001234567"_s, qint64{1}, qint64{46'000}, qint64{1}, qint64{9'000}},
                               {u"Sana"_s, u""_s, qint64{1}, qint64{500}, qint64{0}, qint64{0}},
                           }));
  // The totals are 46,000 + 500 sold and 60,000 + 9,000 bought. The nameless phone's 6,000 and
  // 5,000 would show up here if it were counted.
  EXPECT_EQ(table.totals()->cells,
            (std::vector<HubCell>{u"Total"_s, {}, qint64{2}, qint64{46'500}, qint64{3}, qint64{69'000}}));
  EXPECT_EQ(
      table.summary(),
      (std::vector<HubPair>{{u"Parties"_s, u"3"_s}, {u"Sales"_s, u"PKR 46,500"_s}, {u"Purchases"_s, u"PKR 69,000"_s}}));
  EXPECT_TRUE(std::holds_alternative<HubPersonRef>(table.refAt(0)));
  EXPECT_EQ(saleByParty(*data(), {.from = at(20)}).emptyText(), u"No sales or purchases in these dates."_s);
}

}  // namespace
}  // namespace kelvaro
