/*
 * Drives the till's catalogue with real mouse and wheel events and checks its cards, paging, tabs
 * and filter pills against the till's bill. A test fills the shop first and then calls open(),
 * which shows the catalogue and connects it to the till. From then on a press on a card changes
 * the bill, and the till's signals make the catalogue refresh or repaint. Card contents are read
 * back by row through phoneCard() and productCard().
 */
#include "desktop/sales/till_catalogue.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "modules/khata/till_shop.h"
#include "support/widget_search.h"
#include "ui/kit/button.h"
#include "ui/kit/card_grid.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The catalogue of the test shop's till, shown in a window of its own and refreshed as the page refreshes it.
class TillCatalogueTest : public testing::Test {
protected:
  // The callbacks reach the catalogue through this when they run, so after a reset() and a second
  // open() the earlier connections act on the new catalogue.
  void open() {
    catalogue = std::make_unique<TillCatalogue>(shop.till(), [this] { ++presses; });
    connections.push_back(shop.till().catalogueChanged().connect([this] { catalogue->refresh(); }));
    connections.push_back(shop.till().billChanged().connect([this] { catalogue->repaintCards(); }));
    catalogue->resize(820, 700);
    catalogue->show();
    QCoreApplication::processEvents();
  }
  // Clicks the middle of the card's rectangle, so the row must lie within the visible part of the
  // grid. Pending events are then handled before the caller looks at the bill.
  static void press(ui::CardGrid* grid, int row) {
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cardRect(row).center());
    QCoreApplication::processEvents();
  }

  test::TillShop shop;
  std::unique_ptr<TillCatalogue> catalogue;
  // Declared after the catalogue and so destroyed before it, as the connected callbacks use it.
  std::vector<Connection> connections;
  int presses = 0;
};

TEST_F(TillCatalogueTest, ShowsPhonesAPageAtATimeAndAPressPutsOneOnTheBillOrTakesItOff) {
  // The number is padded to five digits, so each phone gets its own 15-digit IMEI: n = 7 gives
  // 356938035600007.
  for (int n = 0; n < 30; ++n) shop.phone({.imei = u"3569380356%1"_s.arg(n, 5, 10, QChar(u'0'))});
  open();
  ui::CardGrid* grid = catalogue->phoneGrid();
  EXPECT_EQ(grid->model()->rowCount(), 24);
  ASSERT_TRUE(catalogue->loadMoreButton()->isVisible());
  QTest::mouseClick(catalogue->loadMoreButton(), Qt::LeftButton);
  EXPECT_EQ(grid->model()->rowCount(), 30);
  EXPECT_FALSE(catalogue->loadMoreButton()->isVisible());
  // All 30 phones match, yet the list is back to 24 rows: a new search starts again from the first
  // page.
  shop.till().setSearch(u"samsung"_s);
  EXPECT_EQ(grid->model()->rowCount(), 24);

  press(grid, 2);
  EXPECT_EQ(shop.till().bill().cart.size(), 1U);
  EXPECT_TRUE(catalogue->phoneCard(2).onBill);
  press(grid, 2);
  EXPECT_TRUE(shop.till().bill().cart.empty());
  // One press on the load-more button and two on the card; setting the search is not a press.
  EXPECT_EQ(presses, 3);
}

TEST_F(TillCatalogueTest, APhoneCardReadsItsPriceAtTheBillsRateAndItsCostOnlyForThoseWhoMaySeeIt) {
  // With no retail price the card asks for one, and the wholesale price shows only once the bill
  // is switched to that rate.
  shop.phone({.imei = {}, .buyPrice = 20'000, .retail = 0, .wholesale = 25'000});
  open();
  ui::TillPhoneCard card = catalogue->phoneCard(0);
  EXPECT_EQ(card.imei, u"No IMEI"_s);
  EXPECT_EQ(card.price, u"Set price"_s);
  EXPECT_FALSE(card.priced);
  EXPECT_EQ(card.cost, u"Cost 20,000"_s);
  shop.till().setWholesale(true);
  EXPECT_EQ(catalogue->phoneCard(0).price, u"PKR 25,000"_s);

  // A cashier without the right to buy prices sees no cost on the cards.
  shop.signIn(u"cashier"_s, u"staff"_s);
  catalogue.reset();
  open();
  EXPECT_TRUE(catalogue->phoneCard(0).cost.isEmpty());
}

TEST_F(TillCatalogueTest, AProductCardTellsItsStockAndOneOutOfStockTakesNoPress) {
  struct Case {
    qint64 units;
    qint64 reorderLevel;
    QString reads;
    ui::TillProductCard::Stock stock;
  };
  // Stock at or below the reorder level reads as low, so 5 with a level of 5 is low and 6 is
  // plenty. Zero units read as out, even with a level of 0.
  const std::vector<Case> cases = {
      {0, 0, u"Out"_s, ui::TillProductCard::Stock::out},
      {5, 5, u"5 left"_s, ui::TillProductCard::Stock::low},
      {6, 5, u"6 in stock"_s, ui::TillProductCard::Stock::plenty},
      {1, 0, u"1 in stock"_s, ui::TillProductCard::Stock::plenty},
  };
  for (const Case& each : cases) {
    auto product = shop.product(u"Cable %1"_s.arg(each.units), 500, each.units);
    // The stored product is copied, given its reorder level and put back under the same clientId,
    // which replaces the first entry.
    Product changed = *product;
    changed.reorderLevel = each.reorderLevel;
    shop.shop.box(boxes::products).put(changed.clientId, changed);
  }
  open();
  catalogue->selectTab(TillCatalogue::Tab::accessories);
  ui::CardGrid* grid = catalogue->productGrid();
  ASSERT_EQ(grid->model()->rowCount(), int(cases.size()));
  for (int row = 0; row < int(cases.size()); ++row) {
    const ui::TillProductCard card = catalogue->productCard(row);
    // Rows are sorted by name (Cable 0, 1, 5, 6) and not in the order of the cases, so each card
    // is matched by its stock text, which differs in every case.
    const auto found = std::ranges::find_if(cases, [&](const Case& each) { return card.stockText == each.reads; });
    ASSERT_NE(found, cases.end()) << card.stockText.toStdString();
    EXPECT_EQ(card.stock, found->stock) << card.name.toStdString();
  }

  // Sorted by name: "Cable 0" is the one out of stock.
  press(grid, 0);
  EXPECT_TRUE(shop.till().bill().accessories.empty());
  // Unlike a phone card, which a second press takes off the bill, a product card adds one more to
  // the same line each time.
  press(grid, 1);
  press(grid, 1);
  EXPECT_EQ(catalogue->productCard(1).onBill, 2);
  press(grid, 1);
  ASSERT_EQ(shop.till().bill().accessories.size(), 1U);
  EXPECT_EQ(shop.till().bill().accessories.front().qty(), 3);
}

TEST_F(TillCatalogueTest, WithNothingFoundOnOneTabItOffersTheOther) {
  shop.phone({.imei = u"356938035643809"_s});
  for (const QString& name : {u"Samsung charger"_s, u"Samsung cable"_s, u"Samsung cover"_s}) shop.product(name, 500);
  open();
  shop.till().setSearch(u"charger"_s);
  QAbstractButton* across = test::buttonOf(catalogue.get(), u"1 accessory matches →"_s);
  ASSERT_NE(across, nullptr);
  QTest::mouseClick(across, Qt::LeftButton);
  EXPECT_EQ(catalogue->tab(), TillCatalogue::Tab::accessories);

  // These are the last digits of the phone's IMEI and match no accessory, so the offer now points
  // the other way.
  shop.till().setSearch(u"3809"_s);
  QCoreApplication::processEvents();
  QAbstractButton* back = test::buttonOf(catalogue.get(), u"1 phone matches →"_s);
  ASSERT_NE(back, nullptr);
  QTest::mouseClick(back, Qt::LeftButton);
  EXPECT_EQ(catalogue->tab(), TillCatalogue::Tab::phones);
}

// More brands than the catalogue is wide: the row of pills moves across under the wheel, and stays one line.
TEST_F(TillCatalogueTest, APillRowWiderThanTheCatalogueScrollsSideways) {
  for (int n = 0; n < 14; ++n)
    shop.phone({.brand = u"Brand number %1"_s.arg(n), .imei = u"3569380356%1"_s.arg(n, 5, 10, QChar(u'0'))});
  open();
  QScrollArea* row = nullptr;
  for (auto* area : catalogue->findChildren<QScrollArea*>())
    if (area->horizontalScrollBar()->maximum() > 0) row = area;
  ASSERT_NE(row, nullptr);
  EXPECT_LE(row->height(), 40);
  const QPoint middle = row->rect().center();
  // One notch of an ordinary vertical wheel with no sideways part, so the row itself has to turn
  // it into horizontal movement. It goes to the viewport, where a scroll area receives its wheel
  // events.
  QWheelEvent turn(middle, row->mapToGlobal(middle), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(row->viewport(), &turn);
  EXPECT_GT(row->horizontalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace kelvaro
