/*
 * Checks the sales list, its filters and figures, and the separate list of returns. SetUp stores
 * sold phones and reversals, some of which must stay out because they are unsold, deleted or
 * another shop's. SalesRegister merges sales and reversals into one list of rows, and ids()
 * flattens that to client ids for comparison. saleReturns reads the same store directly and lists
 * reversals alone.
 */
#include "modules/sales/sales_register.h"

#include <gmock/gmock.h>

#include "modules/sales/invoice_book.h"
#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;
using testing::ElementsAre;

DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

class SalesRegisterTest : public testing::Test {
protected:
  void SetUp() override {
    records.phone({.id = u"old"_s, .buyPrice = 10'000, .sellDate = day(1), .sellPrice = 12'000, .buyer = u"Asad"_s});
    // Sold 2'000 under cost, which cancels the 2'000 made on "old" and brings the profit to zero.
    records.phone({.id = u"loss"_s,
                   .buyPrice = 20'000,
                   .sellDate = day(3),
                   .sellPrice = 18'000,
                   .qist = true,
                   .brand = u"Vivo"_s});
    records.phone({.id = u"stock"_s});                                                      // never sold
    records.phone({.id = u"gone"_s, .sellDate = day(2), .sellPrice = 1, .deleted = true});  // deleted
    records.phone({.id = u"other"_s, .sellDate = day(2), .sellPrice = 1, .shopId = u"shop-2"_s});
    // The phone "stock" carries no sale, so this reversal has to make a row by itself.
    records.reversal({.id = u"back"_s, .phone = u"stock"_s, .at = day(2), .salePrice = 9'000});
    records.reversal({.id = u"elsewhere"_s, .phone = u"stock"_s, .at = day(2), .shopId = u"shop-2"_s});
  }

  std::vector<QString> ids(const SalesFilter& filter) const {
    std::vector<QString> shown;
    // A row holds either a sale or a reversal, and the null one tells which. The loop's reference
    // to rows keeps the temporary view alive until the loop ends.
    for (const SalesRow& row : sales.compute(filter, test::testShopId).rows)
      shown.push_back(row.sale ? row.sale->clientId : row.reversal->clientId);
    return shown;
  }

  ShopFixture shop;
  test::ShopRecords records{shop};
  InvoiceBook invoices{shop.dovra};
  SalesRegister sales{shop.dovra, invoices};
};

TEST_F(SalesRegisterTest, ListsTheShopsSalesAndReversalsNewestFirstAndCountsOnlySales) {
  const SalesRegisterView view = sales.compute({}, test::testShopId);
  // Days 3, 2 and 1. The reversal takes its place by date but adds nothing to the figures below.
  EXPECT_THAT(ids({}), ElementsAre(u"loss"_s, u"back"_s, u"old"_s));
  EXPECT_EQ(view.figures.sales, 2);
  EXPECT_EQ(view.figures.revenue, 30'000);
  EXPECT_EQ(view.figures.profit, 0);  // 2,000 made, 2,000 lost
  EXPECT_EQ(view.figures.onQist, 1);
}

TEST_F(SalesRegisterTest, FiltersNarrowSalesAndKeepReversalsOnlyWhereTheyCanMatch) {
  struct Case {
    const char* what;
    SalesFilter filter;
    std::vector<QString> shown;
  };
  // A reversal drops out under the payment, result and buyer filters here, but stays where its
  // phone's brand or its own date fits. "old" is given no brand and is found under Samsung, the
  // default of the test records.
  const std::vector<Case> cases = {
      {"qist", {.payment = u"qist"_s}, {u"loss"_s}},
      {"loss", {.result = u"loss"_s}, {u"loss"_s}},
      {"profit", {.result = u"profit"_s}, {u"old"_s}},
      {"brand; the reversal's phone is a Samsung", {.brand = u"Samsung"_s}, {u"back"_s, u"old"_s}},
      {"returned", {.status = u"returned"_s}, {u"back"_s}},
      {"paid", {.status = u"paid"_s}, {u"old"_s}},  // the qist sale still owes
      {"one day, bounds inclusive", {.from = day(1).date(), .to = day(2).date()}, {u"back"_s, u"old"_s}},
      {"buyer search", {.search = u"asad"_s}, {u"old"_s}},
  };
  for (const Case& test : cases) EXPECT_EQ(ids(test.filter), test.shown) << test.what;
}

TEST_F(SalesRegisterTest, ClearingKeepsTheSortAndEndsTheFilter) {
  SalesFilter filter{.search = u"x"_s, .brand = u"Vivo"_s, .sort = ListSort::nameAsc};
  EXPECT_TRUE(filter.active());
  filter.clear();
  // The sort is still nameAsc at this point, so a sort by itself does not make a filter active.
  EXPECT_FALSE(filter.active());
  EXPECT_EQ(filter.sort, ListSort::nameAsc);
  EXPECT_EQ(sales.brands(test::testShopId), (QStringList{u"Samsung"_s, u"Vivo"_s}));
}

TEST_F(SalesRegisterTest, ReturnsKeepToTheShopAndTotalOnlyMoneyThatMoved) {
  records.reversal({.id = u"cash"_s, .at = day(4), .settlement = settlement_kind::refund, .settlementAmount = 700});
  records.reversal({.id = u"kept"_s, .at = day(3), .settlement = settlement_kind::credit, .settlementAmount = 300});
  // An adjustment is listed like the others, yet its 50 goes into neither the refunded nor the
  // credited total.
  records.reversal({.id = u"noted"_s, .at = day(5), .settlement = settlement_kind::adjust, .settlementAmount = 50});
  const SaleReturnsView view = saleReturns(shop.dovra, {}, test::testShopId);
  std::vector<QString> ids;
  for (const Shared<SaleReversal>& reversal : view.rows) ids.push_back(reversal->clientId);
  EXPECT_THAT(ids, ElementsAre(u"noted"_s, u"cash"_s, u"kept"_s, u"back"_s));  // not another shop's
  EXPECT_EQ(view.refunded, 700);
  EXPECT_EQ(view.credited, 300);
  // A range that ends before it starts gives an empty list; the bounds are not swapped.
  EXPECT_TRUE(saleReturns(shop.dovra, {.from = day(5).date(), .to = day(4).date()}, test::testShopId).rows.empty());
}

}  // namespace
}  // namespace kelvaro
