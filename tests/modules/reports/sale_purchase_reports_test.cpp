/*
 * Builds the sale and purchase reports from one small set of records and compares whole rows,
 * totals and summaries. Phones and accessory movements are merged into one list in date order, and
 * the same phone can appear in both reports, under its sale date in one and its buy date in the
 * other. The fixture writes the records and names the salesmen before a test asks for the data.
 * One test signs in a user who may not see costs and checks that the sale report drops those
 * columns while the purchase report keeps its prices.
 */
#include "modules/reports/hub/sale_purchase_reports.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "modules/sales/salesmen.h"
#include "support/hub_shop.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

// Days are in March 2026, and leaving out the time gives midnight. That matters here: a purchase
// stored at midnight shows an empty time, while one with an hour shows it.
DateTime at(int day, int hour = 0, int minute = 0) {
  return DateTime::local(2026, 3, day, hour, minute);
}

// The fixture's clock stands at Monday 9 March 2026, 10:00, when every record is written.
class SaleAndPurchaseReports : public test::HubShop {
protected:
  SaleAndPurchaseReports() {
    records.phone({.id = u"p1"_s,
                   .buyPrice = 40'000,
                   .buyDate = at(1),
                   .seller = u"Zafar"_s,
                   .credit = 15'000,
                   .sellDate = at(5),
                   .sellPrice = 46'000,
                   .buyer = u"Ali"_s,
                   .imei = u"3567"_s});
    // Sold on qist with no sell price, so its sale amount and its profit are expected to be zero,
    // while its buy price still counts as cost.
    records.phone({.id = u"p2"_s, .buyPrice = 20'000, .buyDate = at(9, 10), .sellDate = at(9), .qist = true});
    // Bought inside the week but sold on the 10th, just after it, so it belongs in the purchase
    // report and must be missing from the sale report.
    records.phone({.id = u"p3"_s,
                   .buyPrice = 30'000,
                   .buyDate = at(2, 9),
                   .seller = u"City Mobiles"_s,
                   .sellDate = at(10),
                   .sellPrice = 33'000});
    records.product(u"a1"_s, u"Fast charger"_s);
    records.invoice({.id = u"i1"_s, .bill = u"b1"_s});
    records.movement({.product = u"a1"_s,
                      .kind = movement_kind::sale,
                      .quantity = -2,
                      .unitPrice = 750,
                      .unitCost = 400,
                      .bill = u"b1"_s,
                      .date = at(7, 15, 20)});
    // No product with this id is ever created, so the row has no item name and nothing to open.
    // Stock comes back with a positive quantity, which the sale report turns round to -2, along
    // with the amount and the cost.
    records.movement({.product = u"gone"_s,
                      .kind = movement_kind::returnIn,
                      .quantity = 2,
                      .unitCost = 150,
                      .lineTotal = 500,
                      .bill = u"b1"_s,
                      .date = at(8, 11)});
    // 1,000 of the 3,000 is on credit, so the purchase report shows 2,000 paid.
    records.movement({.product = u"a1"_s,
                      .kind = movement_kind::purchase,
                      .quantity = 10,
                      .unitPrice = 300,
                      .credit = 1'000,
                      .party = u"Tech Traders"_s,
                      .date = at(6, 12)});
    // Changed on the day it was sold, as the till leaves it.
    shop.box(boxes::phones).update(u"p2"_s, [](PhoneRecord& phone) { phone.updatedAt = at(9, 10); });
    // A phone's salesman is stored under the phone's id, an accessory's under the invoice's. The
    // charger sale reaches Sara through the bill it shares with that invoice. The return has the
    // same bill, yet its salesman is expected to be blank.
    Salesmen salesmen(shop.dovra, test::testShopId, sync);
    salesmen.assign(u"p1"_s, u"Bilal"_s);
    salesmen.assign(u"i1"_s, u"Sara"_s);
  }

  // The last day is included whole: the end is given as midnight on the 9th, and the phone bought
  // at 10:00 that day is still listed.
  const HubQuery week{.from = at(1), .to = at(9)};
};

TEST_F(SaleAndPurchaseReports, ListEverySaleWithItsCostProfitAndSalesman) {
  const auto sales = saleReport(*data(), week);
  std::vector<QString> labels;
  for (const auto& column : sales.columns()) labels.push_back(column.label);
  // The order of the labels fixes the positions used below, such as cell 6 for the sale amount.
  EXPECT_EQ(labels, (std::vector{u"Date"_s, u"Time"_s, u"Type"_s, u"Customer"_s, u"Item"_s, u"Qty"_s, u"Sale amount"_s,
                                 u"Cost"_s, u"Profit"_s, u"Sold by"_s}));
  // The sale of the 5th was changed on another day, so it has no time; the one of the 9th takes its change's time.
  // The phone without a sell price costs its buy price and earns nothing; the return opens no product.
  EXPECT_EQ(rowsOf(sales), (std::vector<HubRow>{
                               {at(5), u""_s, u"Cash"_s, u"Ali"_s, u"Samsung A15 · 3567"_s, qint64{1}, qint64{46'000},
                                qint64{40'000}, qint64{6'000}, u"Bilal"_s},
                               {at(7, 15, 20), u"3:20 PM"_s, u"Accessory"_s, u""_s, u"Fast charger"_s, qint64{2},
                                qint64{1'500}, qint64{800}, qint64{700}, u"Sara"_s},
                               {at(8, 11), u"11:00 AM"_s, u"Accessory return"_s, u""_s, u""_s, qint64{-2}, qint64{-500},
                                qint64{-300}, qint64{-200}, u""_s},
                               {at(9), u"10:00 AM"_s, u"Qist"_s, u""_s, u"Samsung A15"_s, qint64{1}, qint64{0},
                                qint64{20'000}, qint64{0}, u""_s},
                           }));
  // Returns are taken off: the quantity is 1 + 2 - 2 + 1 = 2, and the amount 46,000 + 1,500 - 500
  // = 47,000. Profit is the sum of the rows, 6,000 + 700 - 200 + 0. It is not the amount less the
  // cost of 60,500, because the phone without a price brings its cost but no loss.
  EXPECT_EQ(
      sales.totals()->cells,
      (std::vector<HubCell>{{}, {}, u"Total"_s, {}, {}, qint64{2}, qint64{47'000}, qint64{60'500}, qint64{6'500}, {}}));
  // Accessory sales are net of the return: 1,500 less 500.
  EXPECT_EQ(sales.summary(), (std::vector<HubPair>{{u"Sales"_s, u"PKR 47,000"_s},
                                                   {u"Phone sales"_s, u"PKR 46,000"_s},
                                                   {u"Accessory sales"_s, u"PKR 1,000"_s},
                                                   {u"Items"_s, u"2"_s},
                                                   {u"PROFIT"_s, u"PKR 6,500"_s}}));
  EXPECT_EQ(sales.refAt(0), HubRef(HubPhoneRef{u"p1"_s}));
  EXPECT_EQ(sales.refAt(1), HubRef(HubProductRef{u"a1"_s}));
  EXPECT_EQ(sales.refAt(2), HubRef());
  EXPECT_EQ(sales.title(), u"Sale report"_s);

  // With no rows the report still has its totals and its summary, filled with zeros, so a caller
  // need not treat them as absent.
  const auto none = saleReport(*data(), {.from = at(20), .to = at(21)});
  EXPECT_TRUE(none.isEmpty());
  EXPECT_EQ(none.emptyText(), u"No sales in these dates."_s);
  EXPECT_EQ(none.totals()->cells[6], HubCell(qint64{0}));
  EXPECT_EQ(none.summary().front(), (HubPair{u"Sales"_s, u"PKR 0"_s}));
}

TEST_F(SaleAndPurchaseReports, ShowNoCostOrProfitToWhoMayNotSeeBuyingPrices) {
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  // The permissions remembered for this role allow reports but do not include seeing costs.
  Access::remember(u"cashier"_s, QStringList{u"reports.view"_s});
  // The rest of the test means something only if costs really are hidden from this user, so it
  // stops here otherwise.
  ASSERT_FALSE(Access::canSeeCost());

  const auto sales = saleReport(*data(), week);
  // Cost and Profit are left out entirely, not blanked: ten columns become eight, and the salesman
  // moves from position 9 to 7. Rows and totals must shrink in the same way, or their cells would
  // sit under the wrong labels.
  ASSERT_EQ(sales.columnCount(), 8);
  EXPECT_EQ(sales.columns()[7].label, u"Sold by"_s);
  EXPECT_EQ(sales.row(0), (HubRow{at(5), u""_s, u"Cash"_s, u"Ali"_s, u"Samsung A15 · 3567"_s, qint64{1}, qint64{46'000},
                                  u"Bilal"_s}));
  EXPECT_EQ(sales.totals()->cells.size(), 8u);
  EXPECT_EQ(sales.summary().size(), 4u) << "no PROFIT";

  // The purchase report shows its prices to whoever may open it.
  EXPECT_EQ(purchaseReport(*data(), week).row(0)[6], HubCell(qint64{40'000}));
}

TEST_F(SaleAndPurchaseReports, ListEveryPurchaseWithWhatWasPaidAndLeftOwing) {
  const auto purchases = purchaseReport(*data(), week);
  EXPECT_EQ(purchases.title(), u"Purchase report"_s);
  // Paid is the amount less the credit: 40,000 less 15,000 gives 25,000 for the first phone. A
  // purchase without credit counts as paid in full.
  EXPECT_EQ(rowsOf(purchases), (std::vector<HubRow>{
                                   {at(1), u""_s, u"Phone"_s, u"Zafar"_s, u"Samsung A15 · 3567"_s, qint64{1},
                                    qint64{40'000}, qint64{25'000}, qint64{15'000}},
                                   {at(2, 9), u"9:00 AM"_s, u"Phone"_s, u"City Mobiles"_s, u"Samsung A15"_s, qint64{1},
                                    qint64{30'000}, qint64{30'000}, qint64{0}},
                                   {at(6, 12), u"12:00 PM"_s, u"Accessory"_s, u"Tech Traders"_s, u"Fast charger"_s,
                                    qint64{10}, qint64{3'000}, qint64{2'000}, qint64{1'000}},
                                   {at(9, 10), u"10:00 AM"_s, u"Phone"_s, u""_s, u"Samsung A15"_s, qint64{1},
                                    qint64{20'000}, qint64{20'000}, qint64{0}},
                               }));
  // Paid and owed must add up to the amount: 77,000 + 16,000 = 93,000. The quantity mixes phones
  // and accessories, 1 + 1 + 10 + 1.
  EXPECT_EQ(
      purchases.totals()->cells,
      (std::vector<HubCell>{{}, {}, u"Total"_s, {}, {}, qint64{13}, qint64{93'000}, qint64{77'000}, qint64{16'000}}));
  EXPECT_EQ(purchases.summary(), (std::vector<HubPair>{{u"Purchases"_s, u"PKR 93,000"_s},
                                                       {u"Phone purchases"_s, u"PKR 90,000"_s},
                                                       {u"Accessory purchases"_s, u"PKR 3,000"_s},
                                                       {u"Paid"_s, u"PKR 77,000"_s},
                                                       {u"Still owed"_s, u"PKR 16,000"_s}}));
  EXPECT_EQ(purchases.refAt(2), HubRef(HubProductRef{u"a1"_s}));
  // With no end date the range is open, and nothing was bought from the 20th on.
  EXPECT_EQ(purchaseReport(*data(), {.from = at(20)}).emptyText(), u"No purchases in these dates."_s);
}

}  // namespace
}  // namespace kelvaro
