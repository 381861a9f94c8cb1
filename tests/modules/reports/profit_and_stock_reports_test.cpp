/*
 * Profit, stock, trial balance and qist reports are checked against one shop whose figures can be
 * added up by hand. The profit fixture holds an invoice with a phone that came back, its resale,
 * an accessory sale and a sale of an accessory removed since. Each test adds what it needs on top
 * and then asks a report for its rows, totals and references. The qist tests start from an empty
 * set of sales and use a second helper for instalment payments.
 */
#include <gtest/gtest.h>

#include "core/branches/branches.h"
#include "data/models/contact_entry.h"
#include "modules/branches/phone_location.h"
#include "modules/reports/hub/profit_reports.h"
#include "modules/reports/hub/qist_reports.h"
#include "modules/reports/hub/statement_reports.h"
#include "modules/reports/hub/stock_reports.h"
#include "support/cash_records.h"
#include "support/hub_shop.h"

namespace kelvaro {
namespace {

DateTime at(int day, int hour = 0) {
  return DateTime::local(2026, 3, day, hour);
}

// The fixture's clock stands at Monday 9 March 2026, 10:00.
class ProfitReports : public test::HubShop {
protected:
  ProfitReports() {
    // An invoice of two phones, one of which came back and was sold again without an invoice.
    records.phone({.id = u"a"_s,
                   .buyPrice = 25'000,
                   .buyDate = at(1),
                   .sellDate = at(5),
                   .sellPrice = 30'000,
                   .buyer = u"Ali"_s,
                   .buyerPhone = u"0300"_s});
    // A phone keeps one sale on its record, so b is written with its resale of the 8th; its first
    // sale lives on in the invoice and the reversal.
    records.phone({.id = u"b"_s,
                   .buyPrice = 15'000,
                   .buyDate = at(1),
                   .sellDate = at(8),
                   .sellPrice = 22'000,
                   .buyer = u"ZIV "_s});
    records.invoice({.id = u"i1"_s,
                     .number = u"INV-1"_s,
                     .date = at(5),
                     .customer = u"Ali"_s,
                     .total = 50'000,
                     .paid = {50'000},
                     .phones = {u"a"_s, u"b"_s}});
    // The refund of 20,000 takes b out of INV-1 and leaves 50,000 - 20,000 = 30,000 for phone a.
    records.reversal({.phone = u"b"_s,
                      .at = at(6),
                      .salePrice = 20'000,
                      .settlement = settlement_kind::refund,
                      .settlementAmount = 20'000});
    records.product(u"case"_s, u"Case"_s);
    records.movement(
        {.product = u"case"_s, .quantity = -2, .unitPrice = 500, .unitCost = 300, .party = u"ziv"_s, .date = at(6)});
    // A removed accessory keeps its past sales.
    records.product(u"old"_s, u"Old case"_s);
    // The product is marked as deleted before its sale is recorded, but the sale is dated inside
    // the week, so the reports must still find its name and cost.
    shop.box(boxes::products).update(u"old"_s, [](Product& product) { product.isDeleted = true; });
    records.movement({.product = u"old"_s, .quantity = -1, .unitPrice = 800, .unitCost = 500, .date = at(7)});
  }

  const HubQuery week{.from = at(1), .to = at(9)};
};

// Four bills come from four sources: the invoice less its return, two accessory sales and the
// resale. Sales without an invoice show a dash for the number, and the buyer is shown as typed,
// blank included.
TEST_F(ProfitReports, BillWiseProfitValuesAnInvoiceLessWhatCameBackAndListsTheResale) {
  const auto bills = billWiseProfit(*data(), week);
  EXPECT_EQ(rowsOf(bills),
            (std::vector<HubRow>{
                {at(5), u""_s, u"INV-1"_s, u"Ali"_s, qint64{1}, qint64{30'000}, qint64{25'000}, qint64{5'000}},
                {at(6), u""_s, u"—"_s, u"ziv"_s, qint64{-2} * -1, qint64{1'000}, qint64{600}, qint64{400}},
                {at(7), u""_s, u"—"_s, u""_s, qint64{1}, qint64{800}, qint64{500}, qint64{300}},
                {at(8), u""_s, u"—"_s, u"ZIV "_s, qint64{1}, qint64{22'000}, qint64{15'000}, qint64{7'000}},
            }));
  EXPECT_EQ(bills.refAt(0), HubRef(HubPhoneRef{u"a"_s}));
  EXPECT_EQ(bills.refAt(2), HubRef()) << "a removed product opens nothing";
  // Sales are 30,000 + 1,000 + 800 + 22,000 and profit is 5,000 + 400 + 300 + 7,000. The first
  // sale of b appears in neither sum.
  EXPECT_EQ(bills.summary(), (std::vector<HubPair>{{u"Total sale amount"_s, u"PKR 53,800"_s},
                                                   {u"Total profit"_s, u"PKR 12,700"_s},
                                                   {u"Bills"_s, u"4"_s}}));
}

// The phone is placed in the branch and the invoice carries the branch too. The branch is selected
// before the report is built, because the report follows the current one. Without that, the
// fixture's four bills would be listed as well.
TEST_F(ProfitReports, WithABranchCurrentOnlyItsOwnInvoicesGiveBills) {
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  records.phone({.id = u"c"_s, .buyPrice = 8'000, .buyDate = at(1), .sellDate = at(7), .sellPrice = 10'000});
  PhoneLocation::place(shop.dovra, test::testShopId, u"c"_s, saddar);
  records.invoice(
      {.number = u"INV-2"_s, .date = at(7), .total = 10'000, .paid = {10'000}, .phones = {u"c"_s}, .branch = saddar});
  Branches::select(shop.dovra, saddar);
  const auto bills = billWiseProfit(*data(), week);
  ASSERT_EQ(bills.rowCount(), 1) << "the main branch's invoice is not this branch's profit";
  EXPECT_EQ(bills.row(0),
            (HubRow{at(7), u""_s, u"INV-2"_s, u""_s, qint64{1}, qint64{10'000}, qint64{8'000}, qint64{2'000}}));
}

TEST_F(ProfitReports, ItemAndPartyProfitKeepRemovedAccessoriesAndJoinBuyersByKey) {
  const auto items = itemWiseProfit(*data(), week);
  // Both phones fall under one model: 30,000 + 22,000 sold and 12,000 profit. The last column is
  // profit over sales, rounded to the nearest percent: 12 / 52 is 23%, and 300 / 800 = 37.5%
  // becomes 38%.
  EXPECT_EQ(rowsOf(items),
            (std::vector<HubRow>{
                {u"Samsung A15"_s, u"Phone"_s, u"General"_s, qint64{2}, qint64{52'000}, qint64{40'000}, qint64{12'000},
                 u"23%"_s},
                {u"Case"_s, u"Accessory"_s, u"Other"_s, qint64{2}, qint64{1'000}, qint64{600}, qint64{400}, u"40%"_s},
                {u"Old case"_s, u"Accessory"_s, u"Other"_s, qint64{1}, qint64{800}, qint64{500}, qint64{300}, u"38%"_s},
            }));
  // The removed accessory keeps its row but has no reference to open, unlike the case above it.
  EXPECT_EQ(items.refAt(2), HubRef());
  EXPECT_EQ(items.refAt(1), HubRef(HubProductRef{u"case"_s}));

  const auto parties = partyWiseProfit(*data(), week);
  // "ZIV " and "ziv" join into one party, shown without the blank: 22,000 + 1,000 sold at a cost
  // of 15,000 + 600. Rows run by profit, so ZIV comes before Ali although Ali's sales are larger.
  // The sale with no party is listed as Walk-in.
  EXPECT_EQ(rowsOf(parties), (std::vector<HubRow>{
                                 {u"ZIV"_s, u""_s, qint64{3}, qint64{23'000}, qint64{15'600}, qint64{7'400}},
                                 {u"Ali"_s, u"0300"_s, qint64{1}, qint64{30'000}, qint64{25'000}, qint64{5'000}},
                                 {u"Walk-in"_s, u""_s, qint64{1}, qint64{800}, qint64{500}, qint64{300}},
                             }));
}

TEST_F(ProfitReports, TheTrialBalanceKeepsTheSalesOfARemovedAccessory) {
  const FinancialStatements books = hubStatements(*data(), std::nullopt);
  // The expected sums are written as their parts: phones a and b, the case and the removed
  // accessory. The returned first sale of b is not among them.
  EXPECT_EQ(books.inputs().sales, 30'000 + 22'000 + 1'000 + 800);
  EXPECT_EQ(books.inputs().costOfSales, 25'000 + 15'000 + 600 + 500);
  const auto trial = trialBalance(*data(), {});
  EXPECT_EQ(trial.subtitle(), u"Kelvaro  ·  As of now"_s);
  // Whatever the single accounts hold, the two money columns of a trial balance must end on the
  // same total.
  EXPECT_EQ(trial.totals()->cells[1], trial.totals()->cells[2]);
  const auto sheet = balanceSheetReport(*data(), {.asOf = at(6)});
  EXPECT_EQ(sheet.rowCount(), 20) << "a past day has no today's profit";
  EXPECT_EQ(sheet.subtitle(), u"Kelvaro  ·  As of 06/03/2026  ·  Udhaar and amounts you owe are as of today"_s);
  // The clock stands on the 9th, so this sheet is for today and has the rows a past day lacks.
  EXPECT_EQ(balanceSheetReport(*data(), {.asOf = at(9)}).rowCount(), 27);
}

// The second Tecno costs one rupee more on purpose, so that the average does not divide evenly.
TEST_F(ProfitReports, StockAsOfAnEarlierDay) {
  records.phone({.id = u"s1"_s, .buyPrice = 20'000, .buyDate = at(2), .brand = u"Tecno"_s, .model = u"Spark"_s});
  records.phone({.id = u"s2"_s, .buyPrice = 21'001, .buyDate = at(3), .brand = u"Tecno"_s, .model = u"Spark"_s});
  records.movement({.product = u"case"_s, .kind = movement_kind::purchase, .quantity = 10, .date = at(2)});
  const auto now = stockSummary(*data(), {});
  // The total stays exact at 20,000 + 21,001 = 41,001, while the average of 20,500.5 drops its
  // half. Multiplying the shown average by two would therefore miss a rupee.
  EXPECT_EQ(now.row(0), (HubRow{u"Tecno Spark"_s, u"Phone"_s, qint64{2}, qint64{20'500}, qint64{41'001}}));
  // Ten bought less two sold leaves 8. The purchase was recorded without a cost, so the stock is
  // counted but valued at zero.
  EXPECT_EQ(now.row(1), (HubRow{u"Case"_s, u"Other"_s, qint64{8}, qint64{0}, qint64{0}}));
  // Phone a was sold on the 5th itself and no longer counts at the end of that day; b, whose
  // recorded sale is on the 8th, does.
  const auto before = stockSummary(*data(), {.asOf = at(5)});
  EXPECT_EQ(before.row(0)[0], HubCell(u"Samsung A15"_s)) << "one of the two was sold after the day";
  EXPECT_EQ(before.row(0)[2], HubCell(qint64{1}));
  EXPECT_EQ(before.row(1)[0], HubCell(u"Tecno Spark"_s));
  EXPECT_EQ(before.subtitle(), u"Kelvaro  ·  As of 05/03/2026"_s);

  const auto detail = stockDetail(*data(), {.from = at(3), .to = at(6)});
  // In each row columns 3 and 4 together less column 5 must give column 6, the count carried
  // through the range. The std::get throws if a cell is empty or holds another type, so this also
  // requires all four to be whole numbers.
  for (int row = 0; row < detail.rowCount(); ++row) {
    const auto count = [&](int column) { return std::get<qint64>(detail.cell(row, column)); };
    EXPECT_EQ(count(3) + count(4) - count(5), count(6));
  }
}

TEST_F(ProfitReports, LowStockAndTheSerialReport) {
  // Sets up a product by id with its reorder level and its stock. A stock of zero writes no
  // movement.
  const auto level = [&](const QString& id, const QString& name, qint64 reorder, qint64 onHand) {
    records.product(id, name);
    shop.box(boxes::products).update(id, [&](Product& product) { product.reorderLevel = reorder; });
    if (onHand != 0)
      records.movement({.product = id, .kind = movement_kind::adjust, .quantity = onHand, .date = at(1)});
  };
  // The four products sit around the limits: Cable is exactly at its level and is low, Charger is
  // one above and is not, Glass has no level and some stock, and Pouch is below zero.
  level(u"l5"_s, u"Cable"_s, 5, 5);
  level(u"l6"_s, u"Charger"_s, 5, 6);
  level(u"l0"_s, u"Glass"_s, 0, 3);
  level(u"out"_s, u"Pouch"_s, 2, -1);
  const auto low = lowStock(*data(), {});
  // Anything at or below zero is out of stock, even with a reorder level of 0, as with the case.
  // The removed accessory also stands at -1 but is not listed. The lowest count comes first.
  EXPECT_EQ(rowsOf(low), (std::vector<HubRow>{
                             {u"Case"_s, u""_s, qint64{-2}, qint64{0}, u"Out of stock"_s},
                             {u"Pouch"_s, u""_s, qint64{-1}, qint64{2}, u"Out of stock"_s},
                             {u"Cable"_s, u""_s, qint64{5}, qint64{5}, u"Low stock"_s},
                         }));

  records.phone({.id = u"r"_s, .buyPrice = 9'000, .buyDate = at(2), .returned = true, .imei = u"111"_s});
  // The helper takes a single IMEI, so the list is set on the stored record. The blank one in the
  // middle must not leave an empty place between the slashes.
  shop.box(boxes::phones).update(u"r"_s, [](PhoneRecord& phone) { phone.imeis = {u"111"_s, u""_s, u"222"_s}; });
  records.phone({.buyPrice = 9'000, .buyDate = DateTime::local(2026, 2, 1), .sellDate = DateTime::local(2026, 2, 2)});
  const auto serial = itemSerial(*data(), {.from = at(2), .to = at(9)});
  // Phones a and b were bought on the 1st, before the range, so it is their sale dates that bring
  // them in.
  ASSERT_EQ(serial.rowCount(), 3) << "a and b were sold in the range; the phone of February is out of it";
  EXPECT_EQ(serial.row(0),
            (HubRow{u"111 / 222"_s, u"Samsung A15"_s, u"Returned"_s, at(2), u""_s, qint64{9'000}, {}, u""_s, {}, {}}));
  // The returned phone counts as in stock, which makes 1 + 2 = 3.
  EXPECT_EQ(serial.summary(),
            (std::vector<HubPair>{{u"Phones"_s, u"3"_s}, {u"In stock"_s, u"1"_s}, {u"Sold"_s, u"2"_s}}));
}

class QistReports : public test::HubShop {
protected:
  // Built on the base class's shop, which already exists by the time a derived member is
  // initialised.
  test::CashRecords cash{shop, test::testShopId};
};

// The plan falls due on the 5th of each month. On the 9th, 5 March is already late, so a range
// that contains it must not add it a second time as due.
TEST_F(QistReports, APastInstalmentIsAskedForOnceOverAWeekThatBeganBeforeToday) {
  records.phone({.id = u"q"_s,
                 .buyPrice = 30'000,
                 .buyDate = DateTime::local(2026, 1, 1),
                 .sellDate = DateTime::local(2026, 2, 1),
                 .sellPrice = 50'000,
                 .buyer = u"Sana"_s,
                 .buyerPhone = u"0300-111 2222"_s,
                 .qist = true,
                 .dueDay = 5});
  // The monthly amount and the count are written straight to the stored record, after the helper
  // has created it.
  shop.box(boxes::phones).update(u"q"_s, [](PhoneRecord& phone) {
    phone.installmentPerMonth = 10'000;
    phone.installmentCount = 5;
  });
  const auto week = qistToCollect(*data(), {.from = at(2), .to = at(9)});
  ASSERT_EQ(week.rowCount(), 1);
  const HubCell late = week.cell(0, 5);
  EXPECT_EQ(week.cell(0, 4), HubCell(qint64{0})) << "5 March is late already, not due again";
  // With nothing due ahead, the total to collect equals the late part. Counting 5 March twice
  // would make it 10,000 larger.
  EXPECT_EQ(week.cell(0, 6), late);
  const auto today = qistToCollect(*data(), {});
  EXPECT_EQ(today.cell(0, 6), late);
  // Stretching the range to 9 April brings in exactly one instalment still to come.
  const auto ahead = qistToCollect(*data(), {.from = at(2), .to = DateTime::local(2026, 4, 9)});
  EXPECT_EQ(ahead.cell(0, 4), HubCell(qint64{10'000})) << "5 April";

  // The register finds the address among this shop's contacts only.
  ContactEntry other;
  other.clientId = u"c1"_s;
  other.shopId = u"shop-2"_s;
  other.name = u"Sana"_s;
  other.phone = u"03001112222"_s;
  other.address = u"Another shop's street"_s;
  shop.box(boxes::contacts).put(other.clientId, other);
  // Copied from the other shop's contact so that the name is the same. It needs its own clientId,
  // as put stores under that key and would otherwise replace the first contact.
  ContactEntry own = other;
  own.clientId = u"c2"_s;
  own.shopId = test::testShopId;
  // The buyer's phone has a dash where this one has a blank; the two must still match on their
  // digits.
  own.phone = u"0300 111 2222"_s;
  own.address = u" Saddar Road "_s;
  shop.box(boxes::contacts).put(own.clientId, own);
  const auto sheet = qistRegister(*data(), {});
  EXPECT_TRUE(sheet.dense());
  ASSERT_EQ(sheet.rowCount(), 1);
  // The address comes out without its outer blanks, and the other shop's street must not appear
  // although its name and number fit as well.
  EXPECT_EQ(sheet.cell(0, 3), HubCell(u"Saddar Road"_s));
  EXPECT_EQ(sheet.cell(0, 6), HubCell(qint64{10'000}));
}

// All three payments fall inside the range, so dates cannot explain a missing row. The one of
// 3,000 is tied to a reversal and the one of 2,000 is marked as deleted, which leaves the 5,000.
TEST_F(QistReports, QistReceivedListsTheLivePaymentsOfPhonesOnQist) {
  records.phone({.id = u"q"_s, .sellDate = at(1), .sellPrice = 50'000, .buyer = u"Sana"_s, .qist = true});
  cash.instalment(u"q"_s, 5'000, at(2, 11));
  cash.instalment(u"q"_s, 3'000, at(3), std::nullopt, u"reversal-x"_s);
  const QString gone = cash.instalment(u"q"_s, 2'000, at(4));
  cash.markDeleted(boxes::installments, gone);
  const auto received = qistReceived(*data(), {.from = at(1), .to = at(9)});
  ASSERT_EQ(received.rowCount(), 1);
  // The payment was made at 11:00 on the 2nd: the first cell keeps the full date and time, the
  // second shows the time as text.
  EXPECT_EQ(received.row(0),
            (HubRow{at(2, 11), u"11:00 AM"_s, u"Sana"_s, u"Samsung A15"_s, qint64{5'000}, u"Cash"_s, u""_s}));
  EXPECT_EQ(received.summary()[0], (HubPair{u"Received"_s, u"PKR 5,000"_s}));
}

}  // namespace
}  // namespace kelvaro
