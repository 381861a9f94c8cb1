/*
 * Drives the accessories page over a test shop: products and stock movements go in through the
 * store, and the results are read back from the table rows, the figure cards and the labels. The
 * fixture signs in an owner, and a test about rights signs in someone else before it opens the
 * page. The stock dialog is opened directly over the page and worked through its edits and confirm
 * button, with the outcome checked in the store.
 */
#include "desktop/products/accessories_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/products/stock_dialog_view.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class AccessoriesPage : public testing::Test, protected test::StockShop {
protected:
  AccessoriesPage() { test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s)); }

  // The page is made here and not in the constructor, so a test can first change the signed-in
  // user or add records. Helpers that read the page need this call before them.
  void open() {
    page =
        std::make_unique<DesktopProductsPage>(stock, shop.dovra, shop.prompts, sources, DesktopProductsPage::Openers{});
    page->resize(1360, 900);
    page->show();
  }
  QStringList column(int column) const {
    QStringList cells;
    for (int row = 0; row < page->rows().rowCount(); ++row) cells << page->rows().index(row, column).data().toString();
    return cells;
  }
  /// Widgets put into a shown page appear once the events are through.
  bool shows(const QString& text) const {
    // The short wait runs the event loop, so labels added or hidden by the last change are up to
    // date before the search.
    QTest::qWait(1);
    for (const QLabel* label : page->findChildren<QLabel*>()) {
      // Visibility is asked relative to the page, so a label in a hidden part does not count even
      // though it still exists.
      if (label->isVisibleTo(page.get()) && label->text() == text) return true;
    }
    return false;
  }

  // Declared before the page, so that at teardown the page goes first, while the sources it was
  // given still exist.
  ui::StockDialogSources sources;
  std::unique_ptr<DesktopProductsPage> page;
};

TEST_F(AccessoriesPage, TheCardsFollowTheFiltersButNotTheStatus) {
  open();
  EXPECT_TRUE(shows(u"No accessories yet"_s));

  const auto charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 900, .retail = 1'500, .reorderLevel = 5});
  const auto cover = test::putProduct(shop, {.name = u"Cover"_s, .cost = 150, .retail = 450, .category = u"Cases"_s});
  const auto cable = test::putProduct(shop, {.name = u"Cable"_s, .cost = 120, .retail = 350});
  stock.move(*charger, movement_kind::purchase, 4);
  stock.move(*cover, movement_kind::purchase, 30);
  stock.move(*cable, movement_kind::adjust, -2);
  // Out of stock leaves the cable alone in the table at -2, while the cards below still sum all
  // three products.
  page->setFilter(page->filter().copyWith({.status = accessory_status::out}));
  EXPECT_EQ(column(ProductRows::product), QStringList{u"Cable"_s});
  EXPECT_EQ(column(ProductRows::stock), QStringList{u"-2"_s});
  EXPECT_EQ(page->rows().index(0, ProductRows::stock).data(Qt::ForegroundRole).value<QColor>(),
            QColor(ui::colour::error))
      << "a negative stock is out, in red";
  EXPECT_EQ(page->figureOf(u"STOCK VALUE"_s), PkrFormatter::format(8'100))
      << "4 × 900 + 30 × 150, the cable adds nothing";
  // 4 × 1,500 + 30 × 450 = 6,000 + 13,500; as with the cost, the cable's negative stock takes
  // nothing off.
  EXPECT_EQ(page->figureOf(u"RETAIL VALUE"_s), PkrFormatter::format(19'500));
  // The charger counts with 4 left against a reorder level of 5, and the cable with -2; the cover
  // has plenty.
  EXPECT_EQ(page->figureOf(u"Needs restock"_s), u"2"_s);

  // copyWith keeps the out status, so the cover, with 30 in stock, is counted by the chips and
  // cards but has no row.
  page->setFilter(page->filter().copyWith({.categories = QStringList{u"Cases"_s}}));
  EXPECT_TRUE(shows(u"Nothing matches"_s));
  EXPECT_EQ(page->statusCounts().front(), 1) << "the chips count what the other filters let through";
  EXPECT_EQ(page->figureOf(u"STOCK VALUE"_s), PkrFormatter::format(4'500));
}

TEST_F(AccessoriesPage, TheSoldViewsProfitCardIsPlainMoneyAndOnlyTheColumnCarriesThePlus) {
  const auto charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 900, .retail = 1'500});
  stock.move(*charger, movement_kind::purchase, 4);
  stock.move(*charger, movement_kind::sale, 2, {.unitPrice = 1'500});
  open();
  page->setFilter(page->filter().copyWith({.status = accessory_status::sold}));
  // Two sold at 1,500 that cost 900 each: 2 × (1,500 - 900) = 1,200.
  EXPECT_EQ(page->figureOf(u"PROFIT"_s), PkrFormatter::format(1'200));
  // Stops the test when there is no row, since front() on an empty list is undefined.
  ASSERT_EQ(column(ProductRows::profit).size(), 1);
  EXPECT_TRUE(column(ProductRows::profit).front().contains(u"+"_s));
}

TEST_F(AccessoriesPage, WithoutTheRightToSeeCostsEveryCostReadsADash) {
  auto staff = test::userOf(u"u2"_s, u"staff"_s);
  // The right has to be taken away before signIn, which is given this user record.
  staff.canSeeBuyPrice = false;
  test::signIn(shop, staff);
  const auto charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 900, .retail = 1'500});
  stock.move(*charger, movement_kind::purchase, 2);
  open();
  EXPECT_EQ(page->figureOf(u"STOCK VALUE"_s), u"—"_s);
  // Retail prices are no secret: 2 × 1,500 = 3,000 still shows. The profit below is dashed like
  // the cost, because price less profit would give the cost away.
  EXPECT_EQ(page->figureOf(u"RETAIL VALUE"_s), PkrFormatter::format(3'000));
  EXPECT_EQ(column(ProductRows::cost), QStringList{u"—"_s});
  EXPECT_EQ(column(ProductRows::profit), QStringList{u"—"_s});
  EXPECT_EQ(column(ProductRows::price), QStringList{PkrFormatter::format(1'500)});
}

TEST_F(AccessoriesPage, RemovingTheSelectionTakesOnlyTheRowsShown) {
  const auto charger = test::putProduct(shop, {.name = u"Charger"_s});
  const auto cover = test::putProduct(shop, {.name = u"Cover"_s, .category = u"Cases"_s});
  open();
  // Ticking the header's checkbox selects both rows at once, the charger and the cover.
  ASSERT_TRUE(page->rows().setHeaderData(ProductRows::select, Qt::Horizontal, Qt::Checked, Qt::CheckStateRole));
  QTest::qWait(1);
  EXPECT_EQ(page->rows().headerData(ProductRows::select, Qt::Horizontal, Qt::CheckStateRole), Qt::Checked);
  page->setFilter(page->filter().copyWith({.categories = QStringList{u"Cases"_s}}));
  EXPECT_TRUE(shows(u"2 selected"_s)) << "a hidden row stays selected";

  page->removeSelected();
  QTest::qWait(1);
  // Removal marks the record as deleted and leaves it in the box, so get() still finds it. The
  // charger was selected but filtered out, so it is spared, and the toast counts 1.
  EXPECT_TRUE(shop.box(boxes::products).get(cover->clientId)->isDeleted);
  EXPECT_FALSE(shop.box(boxes::products).get(charger->clientId)->isDeleted);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"1"_s);
  EXPECT_FALSE(shows(u"2 selected"_s)) << "the selection is emptied";
}

TEST_F(AccessoriesPage, TheStockDialogReceivesGoodsOnCredit) {
  const auto charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 100});
  open();
  bool saved = false;
  auto* dialog = ui::openStockDialog(page.get(), stock, shop.prompts, charger->clientId, StockDialog::Mode::receive,
                                     sources, [&] { saved = true; });
  const auto edits = dialog->findChildren<QLineEdit*>();
  // The edits are told apart by their order alone: the first is the quantity, the second the cost
  // per unit. A new edit placed before them would break both dialog tests.
  ASSERT_GE(edits.size(), 2);
  QTest::keyClicks(edits[0], u"10"_s);
  // Selecting first makes the typed 150 replace what the field holds; otherwise the digits would
  // be added to it.
  edits[1]->selectAll();
  QTest::keyClicks(edits[1], u"150"_s);
  dialog->confirmButton()->click();
  EXPECT_TRUE(saved);
  EXPECT_EQ(stock.stockOf(charger->clientId), 10);
  EXPECT_EQ(shop.box(boxes::products).get(charger->clientId)->costPrice, 150) << "the new cost is kept";
}

TEST_F(AccessoriesPage, WithoutTheRightToSeeCostsTheReceivedCostIsTypedAndAZeroIsAnAnswer) {
  // Here the staff role is enough to hide the costs; canSeeBuyPrice is not set by the test.
  test::signIn(shop, test::userOf(u"u2"_s, u"staff"_s));
  const auto charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 900});
  open();
  auto* dialog =
      ui::openStockDialog(page.get(), stock, shop.prompts, charger->clientId, StockDialog::Mode::receive, sources, {});
  const auto edits = dialog->findChildren<QLineEdit*>();
  ASSERT_GE(edits.size(), 2);
  EXPECT_EQ(edits[1]->text(), QString()) << "the stored cost is not shown";
  QTest::keyClicks(edits[0], u"3"_s);
  dialog->confirmButton()->click();
  // A blank cost is refused and no stock moves. The dialog stays usable with the quantity of 3
  // still typed, so only the cost has to be added below.
  EXPECT_EQ(dialog->error(), u"Enter the cost per unit"_s);
  EXPECT_EQ(stock.stockOf(charger->clientId), 0);
  QTest::keyClicks(edits[1], u"0"_s);
  dialog->confirmButton()->click();
  EXPECT_EQ(stock.stockOf(charger->clientId), 3);
  EXPECT_EQ(shop.box(boxes::products).get(charger->clientId)->costPrice, 900) << "a cost of 0 changes no price";
}

}  // namespace
}  // namespace kelvaro
