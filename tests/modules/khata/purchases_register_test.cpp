/*
 * Checks the register of purchased phones: its rows, its figures, and the brands and suppliers
 * offered for filtering. SetUp stores one phone for each state a purchase can be in here, and
 * compute() hands the register a filter together with the amounts still owed to suppliers. The
 * filter decides the rows alone; figures cover the shop's undeleted phones whatever is filtered.
 * Without the right to see costs, price bounds are ignored.
 */
#include "modules/khata/purchases_register.h"

#include <gmock/gmock.h>

#include "support/shop_records.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;
using testing::ElementsAre;

DateTime day(int days) {
  return ShopFixture::startTime().addDays(days);
}

class PurchasesRegisterTest : public testing::Test {
protected:
  void SetUp() override {
    // The blanks around the seller matter: this must count as the same supplier as the settled
    // phone's "Ali Traders".
    records.phone({.id = u"cash"_s, .buyPrice = 4'000, .buyDate = day(1), .seller = u" Ali Traders "_s});
    records.phone({.id = u"owing"_s,
                   .buyPrice = 20'000,
                   .buyDate = day(2),
                   .seller = u"bilal"_s,
                   .credit = 8'000,
                   .brand = u"vivo"_s,
                   .model = u"Y20"_s});
    records.phone({.id = u"settled"_s,
                   .buyPrice = 6'000,
                   .buyDate = day(3),
                   .seller = u"Ali Traders"_s,
                   .credit = 6'000,
                   .sellDate = day(4),
                   .sellPrice = 7'000,
                   .brand = u"Vivo"_s,
                   .model = u"a1"_s});
    // Twelve hours after the settled phone, so it sorts ahead of it. The one-day case needs both
    // on the same local date, which holds only while the fixture's start time is before noon.
    records.phone({.id = u"back"_s, .buyPrice = 9'000, .buyDate = day(3) + std::chrono::hours(12), .returned = true});
    // This phone and the next are there to be left out, one as deleted and one as another shop's.
    records.phone({.id = u"gone"_s, .buyDate = day(1), .deleted = true});
    records.phone({.id = u"theirs"_s, .buyDate = day(1), .shopId = u"shop-2"_s});
  }

  // The amounts owed are passed in rather than worked out by the register, so the tests decide
  // them through outstanding.
  PurchasesView compute(const PurchaseFilter& filter, bool seeCost = true) const {
    return purchases.compute(filter, test::testShopId, outstanding, seeCost);
  }
  std::vector<QString> ids(const PurchaseFilter& filter, bool seeCost = true) const {
    std::vector<QString> shown;
    for (const auto& phone : compute(filter, seeCost).rows) shown.push_back(phone->clientId);
    return shown;
  }

  ShopFixture shop;
  test::ShopRecords records{shop};
  PurchasesRegister purchases{shop.dovra};
  /// As the suppliers' ledger has it: 3,000 of the 8,000 paid, the 6,000 paid off.
  QHash<QString, Rupees> outstanding{{u"owing"_s, 5'000}, {u"settled"_s, 0}};
};

TEST_F(PurchasesRegisterTest, ListsTheShopsLivePhonesNewestFirstAndFiguresIgnoreTheFilter) {
  EXPECT_THAT(ids({}), ElementsAre(u"back"_s, u"settled"_s, u"owing"_s, u"cash"_s));
  const PurchaseFilter narrowed{.status = u"sold"_s};
  for (const PurchaseFilter& filter : {PurchaseFilter{}, narrowed}) {
    const PurchaseFigures figures = compute(filter).figures;
    EXPECT_EQ(figures.purchases, 4);
    EXPECT_EQ(figures.inStock, 3) << "a phone its buyer returned is in stock again";
    // 4,000 + 20,000 + 6,000 + 9,000: the sold and the returned phone still count as money spent.
    EXPECT_EQ(figures.spent, 39'000);
    EXPECT_EQ(figures.owedToSuppliers, 5'000);
  }
  // Brands are listed as stored, so Vivo and vivo stay apart. Samsung comes from the phones stored
  // without a brand of their own.
  EXPECT_THAT(compute({}).brands, ElementsAre(u"Samsung"_s, u"Vivo"_s, u"vivo"_s));
  EXPECT_THAT(compute({}).suppliers, ElementsAre(u"Ali Traders"_s, u"bilal"_s)) << "trimmed, blank left out";
}

TEST_F(PurchasesRegisterTest, EachFilterKeepsWhatItNames) {
  struct Case {
    const char* what;
    PurchaseFilter filter;
    std::vector<QString> shown;
  };
  // The price cases turn on 6,000 and 9,000, which are phones' exact prices, so an excluded end
  // would lose a row. "Rs 6,000" must be read by its digits as 6000. Expected rows are in
  // newest-first order, as the comparison is ordered.
  const std::vector<Case> cases{
      {"bought with nothing owed", {.payment = u"paid"_s}, {u"back"_s, u"cash"_s}},
      {"still owed", {.payment = u"owing"_s}, {u"owing"_s}},
      {"on credit, paid off since", {.payment = u"settled"_s}, {u"settled"_s}},
      {"price with other characters", {.priceFrom = u"Rs 6,000"_s}, {u"back"_s, u"settled"_s, u"owing"_s}},
      {"both price ends included", {.priceFrom = u"6000"_s, .priceTo = u"9000"_s}, {u"back"_s, u"settled"_s}},
      {"a price without digits sets no bound", {.priceTo = u"abc"_s}, {u"back"_s, u"settled"_s, u"owing"_s, u"cash"_s}},
      {"one day, at any hour",
       {.from = day(3).toLocal().date(), .to = day(3).toLocal().date()},
       {u"back"_s, u"settled"_s}},
      {"in stock", {.status = u"stock"_s}, {u"back"_s, u"owing"_s, u"cash"_s}},
      {"returned", {.status = u"returned"_s}, {u"back"_s}},
      {"sold", {.status = u"sold"_s}, {u"settled"_s}},
      {"brand as stored", {.brand = u"vivo"_s}, {u"owing"_s}},
      {"supplier by its trimmed name", {.supplier = u"Ali Traders"_s}, {u"settled"_s, u"cash"_s}},
      {"search", {.search = u"y20"_s}, {u"owing"_s}},
  };
  for (const Case& test : cases) EXPECT_EQ(ids(test.filter), test.shown) << test.what;
  // A price text without digits bounds nothing, yet it counts as an active filter.
  EXPECT_TRUE((PurchaseFilter{.priceTo = u"abc"_s}.active()));
  EXPECT_FALSE((PurchaseFilter{.sort = ListSort::nameAsc}.active())) << "the sort is no filter";
}

TEST_F(PurchasesRegisterTest, WithoutTheRightToSeeCostsThePriceBoundsAreNotApplied) {
  // With costs visible, only the 20,000 phone would pass this bound. Applying it here would let a
  // user find out prices by trying bounds.
  EXPECT_EQ(ids({.priceFrom = u"10000"_s}, false).size(), 4u);
  EXPECT_EQ(compute({}, false).figures.purchases, 4);
}

TEST_F(PurchasesRegisterTest, SortsByBrandAndModelWithoutRegardToCaseKeepingTiesInOrder) {
  // Brand and model equal the owing phone's apart from case, which makes a tie. The twin was
  // bought later, so it keeps its newest-first place ahead of it, just as back stays ahead of
  // cash.
  records.phone({.id = u"twin"_s, .buyDate = day(5), .brand = u"VIVO"_s, .model = u"y20"_s});
  EXPECT_THAT(ids({.sort = ListSort::nameAsc}), ElementsAre(u"back"_s, u"cash"_s, u"settled"_s, u"twin"_s, u"owing"_s));
}

}  // namespace
}  // namespace kelvaro
