/*
 * Checks a stock ledger in which quantities, sales and profit are worked out from stored
 * movements. Tests book movements through the stock book, sometimes alter the stored records or
 * the clock, and then read levels, totals or barcode matches back. The current branch matters in
 * both directions: it is stamped on new movements and decides which ones are counted. Time comes
 * from the fixture's clock, so dates and ids can be compared exactly.
 */
#include "modules/products/stock_book.h"

#include <gtest/gtest.h>

#include "support/stock_shop.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class StockBookTest : public testing::Test, protected test::StockShop {};

TEST_F(StockBookTest, AMovementTakesItsSignFromItsKind) {
  const auto charger = test::putProduct(shop, {.cost = 300});
  // For sales, purchases, opening stock and returns the kind decides the sign, so a caller may
  // pass 3 or -3 and get the same result. An adjustment keeps the sign it is given, since a count
  // can go either way.
  const struct {
    QString kind;
    qint64 given;
    qint64 stored;
  } cases[] = {
      {movement_kind::sale, 3, -3},     {movement_kind::sale, -3, -3},   {movement_kind::returnOut, 3, -3},
      {movement_kind::purchase, -3, 3}, {movement_kind::opening, -3, 3}, {movement_kind::returnIn, -3, 3},
      {movement_kind::adjust, -3, -3},  {movement_kind::adjust, 3, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(stock.move(*charger, c.kind, c.given).quantity, c.stored) << c.kind.toStdString() << " " << c.given;
  }
}

TEST_F(StockBookTest, AMovementKeepsTheCostOfItsMomentAndTheBranchItWasMadeIn) {
  const auto charger = test::putProduct(shop, {.cost = 300});
  // No branch has been opened yet, so the movement is stored without a branch id.
  const StockMovement inMain = stock.move(*charger, movement_kind::purchase, 1);
  EXPECT_EQ(inMain.unitCost, 300);
  EXPECT_EQ(inMain.branchId, std::nullopt);
  EXPECT_EQ(inMain.date, test::ShopFixture::startTime());
  EXPECT_EQ(shop.box(boxes::stockMovements).get(inMain.clientId)->quantity, 1);

  // Opening a branch also makes it the current one, which is why the next movement carries its id
  // without a separate selection.
  const QString saddar = test::openBranch(shop, u"Saddar"_s);
  EXPECT_EQ(stock.move(*charger, movement_kind::purchase, 1).branchId, saddar);
  // An explicit empty branch overrides the current one and is stored as none, meaning the main
  // branch.
  EXPECT_EQ(stock.move(*charger, movement_kind::purchase, 1, {.branchId = u""_s}).branchId, std::nullopt);
  // A cost passed by the caller wins over the product's 300.
  EXPECT_EQ(stock.move(*charger, movement_kind::purchase, 1, {.unitCost = 250}).unitCost, 250);
}

TEST_F(StockBookTest, IdsMadeInOneMicrosecondDifferByTheCounterWhateverThePrefix) {
  // An id has three parts split by colons: prefix, microseconds and counter.
  const QStringList first = StockBook::newId(u"sm").split(u':');
  const QStringList second = StockBook::newId(u"xfer").split(u':');
  EXPECT_EQ(first[0], u"sm"_s);
  EXPECT_EQ(second[0], u"xfer"_s);
  EXPECT_EQ(first[1], QString::number(test::ShopFixture::startTime().microsecondsSinceEpoch()));
  EXPECT_EQ(first[1], second[1]);
  // The clock stands still, so the time part is equal and the counter alone keeps the ids apart.
  // It is shared by all prefixes, and the test compares the difference because earlier calls may
  // already have advanced it.
  EXPECT_EQ(second[2].toLongLong(), first[2].toLongLong() + 1);
}

TEST_F(StockBookTest, ALevelFoldsSalesAndReturnsAtTheCostStoredOnEachMovement) {
  const auto charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 300});
  stock.move(*charger, movement_kind::opening, 10);
  stock.move(*charger, movement_kind::sale, 2, {.unitPrice = 500});
  // Puts the return on the next day, so that it forms a dated line of its own.
  shop.clock.advance(24h);
  stock.move(*charger, movement_kind::returnIn, 1, {.lineTotal = 500});
  // Raises today's cost after the sale. If profit were worked out from the product instead of the
  // movement, the result below would change.
  shop.box(boxes::products).update(charger->clientId, [](Product& p) { p.costPrice = 1'000; });
  const StockMovement undone = stock.move(*charger, movement_kind::sale, 5, {.unitPrice = 9});
  // A movement marked as deleted must drop out of all the totals, though it remains in the box.
  shop.box(boxes::stockMovements).update(undone.clientId, [](StockMovement& m) { m.isDeleted = true; });

  const StockLevel* level = stock.levelOf(u"shop1"_s, charger->clientId);
  ASSERT_NE(level, nullptr);
  // 10 opening, less 2 sold, plus 1 returned.
  EXPECT_EQ(level->quantity, 9);
  EXPECT_EQ(level->soldQuantity, 1);
  EXPECT_EQ(level->returnedQuantity, 1);
  EXPECT_EQ(level->revenue, 500);
  // The sale earns 1,000 - 600 = 400, and the return takes back 500 - 300 = 200.
  EXPECT_EQ(level->profit, 200) << "at the cost of 300 stored when sold, not today's 1,000";
  const DateTime saleDay = test::ShopFixture::startTime();
  // A return is a sale line with negative quantity, revenue and cost, so plain sums over the lines
  // give net figures.
  EXPECT_EQ(level->lines, (std::vector<SaleLine>{{saleDay, 2, 1'000, 600}, {saleDay.addDays(1), -1, -500, -300}}));
  // The later return does not count as a sale.
  EXPECT_EQ(level->lastSoldAt(), saleDay);
}

TEST_F(StockBookTest, LevelsAreOfLiveProductsOfTheShopByNameAndFollowEveryChange) {
  test::putProduct(shop, {.name = u"cable"_s});
  const auto bank = test::putProduct(shop, {.name = u"Power bank"_s});
  test::putProduct(shop, {.name = u"Armband"_s});
  const auto gone = test::putProduct(shop, {.name = u"Old case"_s, .isDeleted = true});
  test::putProduct(shop, {.name = u"Other shop's"_s, .shopId = u"shop2"_s});
  // Movements of a deleted product must not bring it back into the levels.
  stock.move(*gone, movement_kind::opening, 4);

  const auto names = [&] {
    QStringList found;
    for (const StockLevel& level : stock.levels(u"shop1"_s)) found.push_back(level.product->name);
    return found;
  };
  // Sorted without regard to case; a plain character comparison would put "cable" after "Power
  // bank".
  EXPECT_EQ(names(), (QStringList{u"Armband"_s, u"cable"_s, u"Power bank"_s}));
  // A product that never moved still has a level, with zero stock and no lines.
  EXPECT_EQ(stock.levelOf(u"shop1"_s, bank->clientId)->quantity, 0);
  EXPECT_TRUE(stock.levelOf(u"shop1"_s, bank->clientId)->lines.empty());

  stock.move(*bank, movement_kind::purchase, 3);
  EXPECT_EQ(stock.levelOf(u"shop1"_s, bank->clientId)->quantity, 3);
  test::openBranch(shop, u"Saddar"_s);
  // The level is asked for again after each change, including a switch of branch that writes no
  // movement.
  EXPECT_EQ(stock.levelOf(u"shop1"_s, bank->clientId)->quantity, 0) << "the stock of the branch now shown";
}

TEST_F(StockBookTest, StockIsCountedInTheCurrentBranchWhereNoneAndEmptyMeanTheMainOne) {
  const auto charger = test::putProduct(shop);
  stock.move(*charger, movement_kind::purchase, 5);
  // The empty id is written straight into the box because the stock book would store it as none.
  // Records of both forms must count for the main branch.
  shop.box(boxes::stockMovements)
      .update(stock.move(*charger, movement_kind::purchase, 2).clientId, [](StockMovement& m) { m.branchId = u""_s; });
  test::openBranch(shop, u"Saddar"_s);
  stock.move(*charger, movement_kind::purchase, 4);
  stock.move(*charger, movement_kind::sale, 1);

  // In Saddar 4 came in and 1 was sold, leaving 3. The main branch has 5 + 2 = 7.
  EXPECT_EQ(stock.stockOf(charger->clientId), 3);
  EXPECT_EQ(stock.netSold(charger->clientId), 1);
  Branches::select(shop.dovra, u"main"_s);
  EXPECT_EQ(stock.stockOf(charger->clientId), 7);
  EXPECT_EQ(StockBook::stockOf(charger->clientId, stock.scoped()), 7);
  // Selecting no branch counts them all together, 7 + 3 = 10, which differs from selecting "main".
  Branches::select(shop.dovra, std::nullopt);
  EXPECT_EQ(stock.stockOf(charger->clientId), 10);
}

TEST_F(StockBookTest, ADayRangeCountsBothEndDaysWhole) {
  const auto charger = test::putProduct(shop);
  // The quantities 1, 2 and 4 give a different sum for each combination, so a total shows exactly
  // which sales were counted.
  shop.clock.set(DateTime::local(2026, 3, 9, 0, 0));
  stock.move(*charger, movement_kind::sale, 1, {.unitPrice = 100});
  shop.clock.set(DateTime::local(2026, 3, 9, 23, 59));
  stock.move(*charger, movement_kind::sale, 2, {.unitPrice = 100});
  shop.clock.set(DateTime::local(2026, 3, 10, 0, 0));
  stock.move(*charger, movement_kind::sale, 4, {.unitPrice = 100});

  const StockLevel& level = *stock.levelOf(u"shop1"_s, charger->clientId);
  // Noon lies after the first sale and before the second. A range from noon to noon still finds
  // both, because the range goes by day and not by hour.
  const DateTime noon = DateTime::local(2026, 3, 9, 12, 0);
  EXPECT_EQ(level.soldBetween(noon, noon), 3);
  EXPECT_EQ(level.soldBetween(std::nullopt, noon), 3);
  EXPECT_EQ(level.soldBetween(noon, std::nullopt), 7);
  EXPECT_EQ(level.revenueBetween(noon.addDays(1), std::nullopt), 400);
  // Equals the full revenue of 7 x 100, as these sales carry no cost.
  EXPECT_EQ(level.profitBetween(std::nullopt, std::nullopt), 700);
}

TEST_F(StockBookTest, AScanFindsTheLiveProductOfTheShopWhoseBarcodeMatchesInAnyCase) {
  test::putProduct(shop, {.name = u"Gone"_s, .barcode = u"AB12"_s, .isDeleted = true});
  test::putProduct(shop, {.name = u"Elsewhere"_s, .barcode = u"AB12"_s, .shopId = u"shop2"_s});
  // Guards the blank scan below: empty input must not match a product that has no barcode.
  test::putProduct(shop, {.name = u"No code"_s});
  // Stored with a leading space and in lower case, so a match needs both sides trimmed and
  // compared without case.
  const auto cable = test::putProduct(shop, {.name = u"Cable"_s, .barcode = u" ab12"_s});

  EXPECT_EQ(stock.byBarcode(u"shop1"_s, u"  AB12 "), cable);
  EXPECT_EQ(stock.byBarcode(u"shop1"_s, u"   "), nullptr);
  EXPECT_EQ(stock.byBarcode(u"shop1"_s, u"AB13"), nullptr);
}

}  // namespace
}  // namespace kelvaro
