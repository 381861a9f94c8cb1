/*
 * Types into the desktop product form and checks the warnings, chips, buttons and stored products
 * that result. open() builds the form for a new product, or for an existing one when given its id,
 * and type() stands for the keyboard. Saving goes through the catalog into the products box and
 * the stock, which the tests then read directly. The signed-in user and the shop's hidden fields
 * decide which inputs exist, so both are set before open().
 */
#include "desktop/products/product_form_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/format/pkr_formatter.h"
#include "modules/products/form_fields.h"
#include "support/signed_in.h"
#include "support/stock_shop.h"
#include "support/widget_search.h"
#include "ui/kit/button.h"
#include "ui/kit/chip.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Signs in an owner by default; a test about staff signs in again before it opens the page.
// StockShop is a base class, so its shop, stock and sync exist before catalog is built from them.
class ProductFormPage : public testing::Test, protected test::StockShop {
protected:
  ProductFormPage() { test::signIn(shop, test::userOf(u"u1"_s, u"owner"_s)); }

  // The back callback counts into left, so left says how many times the form asked to be closed.
  // The short wait lets the event loop run before the first check.
  void open(OptionalText productId = std::nullopt) {
    page = std::make_unique<DesktopProductFormPage>(
        DesktopProductFormPage::Services{
            .catalog = catalog, .stock = stock, .prompts = shop.prompts, .sync = sync, .back = [this] { ++left; }},
        u"shop1"_s, std::move(productId), false);
    page->resize(1360, 900);
    page->show();
    QTest::qWait(1);
  }
  // Replaces the text by key presses, so an empty text just clears the field. An input the form
  // does not have is null; the assertion then leaves this helper, but the calling test goes on.
  void type(ProductInput input, const QString& text) {
    QLineEdit* edit = page->input(input);
    ASSERT_TRUE(edit);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, text);
  }
  bool shows(const QString& text) const {
    QTest::qWait(1);
    for (const QLabel* label : page->findChildren<QLabel*>()) {
      if (label->isVisibleTo(page.get()) && label->text() == text) return true;
    }
    return false;
  }
  // Returns null when no visible chip has exactly this text, so the same call serves to check that
  // a chip is absent. Chips are looked up afresh each time, as their texts change with the
  // amounts.
  ui::ChipView* chip(const QString& label) const {
    QTest::qWait(1);
    for (auto* chip : test::widgetsOf<ui::ChipView>(page.get())) {
      if (chip->text() == label && chip->isVisibleTo(page.get())) return chip;
    }
    return nullptr;
  }

  ProductCatalog catalog{stock, shop.prompts, sync};
  std::unique_ptr<DesktopProductFormPage> page;
  int left = 0;
};

TEST_F(ProductFormPage, ANewProductIsCheckedAsItIsTypedAndSavedWithItsOpeningStock) {
  test::putProduct(shop, {.name = u"Cable"_s, .barcode = u"2000000000015"_s});
  open();
  type(ProductInput::name, u"Fast charger 25W"_s);
  EXPECT_TRUE(shows(u"No selling price yet — the POS will ask for one at every sale."_s));
  EXPECT_TRUE(page->saveButton()->isEnabled()) << "a warning does not block";

  // The barcode is already Cable's, so this is an error that blocks both save buttons, unlike the
  // missing price above. It is cleared again before the form is saved.
  type(ProductInput::barcode, u"2000000000015"_s);
  EXPECT_TRUE(shows(u"Barcode 2000000000015 already belongs to \"Cable\"."_s));
  EXPECT_FALSE(page->saveButton()->isEnabled());
  EXPECT_FALSE(page->saveAnotherButton()->isEnabled());
  type(ProductInput::barcode, QString());

  type(ProductInput::cost, u"200"_s);
  type(ProductInput::selling, u"150"_s);
  // The loss is 150 - 200 = -50. Margin is taken on the selling price, -50 / 150 = -33.3%, and
  // markup on the cost, -50 / 200 = -25.0%.
  EXPECT_TRUE(chip(u"Margin -33.3%"_s));
  EXPECT_TRUE(chip(u"Markup -25.0%"_s));
  type(ProductInput::cost, u"125"_s);
  ASSERT_TRUE(chip(u"30%"_s));
  chip(u"30%"_s)->click();
  // The chip adds its percentage to the cost: 125 × 1.30 = 162.5, rounded up to 163 whole rupees.
  EXPECT_EQ(page->input(ProductInput::selling)->text(), u"163"_s);

  type(ProductInput::openingStock, u"12"_s);
  page->saveButton()->click();
  EXPECT_EQ(left, 1);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Product added"_s);
  std::shared_ptr<const Product> saved;
  // The id of the new product is not known to the test, so it is found by its name.
  for (const auto& product : shop.box(boxes::products).values()) {
    if (product.name == u"Fast charger 25W"_s) saved = shop.box(boxes::products).get(product.clientId);
  }
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->retailPrice, 163);
  EXPECT_EQ(stock.stockOf(saved->clientId), 12);
}

TEST_F(ProductFormPage, SaveAndAddAnotherEmptiesTheTextsAndKeepsTheChoices) {
  open();
  type(ProductInput::name, u"Cover"_s);
  type(ProductInput::warrantyDays, u"30"_s);
  // Typing the number selects the matching chip, and once the text is emptied by saving, the
  // selection falls to None.
  ASSERT_TRUE(chip(u"30 d"_s));
  EXPECT_TRUE(chip(u"30 d"_s)->isSelected());
  page->saveAnotherButton()->click();
  QTest::qWait(1);
  EXPECT_EQ(left, 0) << "the page stays for the next one";
  EXPECT_EQ(page->input(ProductInput::name)->text(), QString());
  EXPECT_TRUE(chip(u"None"_s)->isSelected()) << "an empty warranty is none";
  EXPECT_EQ(page->form().category(), Product::defaultCategory);
}

TEST_F(ProductFormPage, HiddenFieldsLeaveTheirCardsAndChips) {
  FormFields::setHidden(shop.dovra, sync, u"shop1"_s, FormFields::productForm, {u"codes"_s, u"cost"_s});
  open();
  EXPECT_FALSE(page->input(ProductInput::barcode));
  EXPECT_FALSE(page->input(ProductInput::cost));
  type(ProductInput::selling, u"500"_s);
  // A selling price of 500 with a cost of 0 would work out as a margin of 100.0%, which is the
  // chip that must not appear when the cost is hidden.
  EXPECT_FALSE(chip(u"Margin 100.0%"_s)) << "no cost, no chips";
  EXPECT_FALSE(shows(u"Barcode & item code"_s));
}

TEST_F(ProductFormPage, EditingWithoutTheRightToSeeCostsKeepsTheStoredCost) {
  test::signIn(shop, test::userOf(u"u2"_s, u"staff"_s));
  const auto charger = test::putProduct(shop, {.name = u"Charger"_s, .cost = 900, .retail = 1'500});
  stock.move(*charger, movement_kind::purchase, 4);
  open(charger->clientId);
  EXPECT_FALSE(page->input(ProductInput::cost));
  EXPECT_FALSE(page->input(ProductInput::openingStock)) << "stock changes elsewhere";
  EXPECT_FALSE(page->saveAnotherButton());
  EXPECT_FALSE(shows(PkrFormatter::format(900)));
  // 1,500 - 900 = 600: the profit shown beside the selling price would let staff work out the
  // cost.
  EXPECT_FALSE(shows(PkrFormatter::format(600))) << "no profit either";
  type(ProductInput::selling, u"800"_s);
  // 800 is below the stored cost of 900, but the warning would give that away, so it stays out.
  // The save must then keep the 900 although the form had no input for it.
  EXPECT_FALSE(shows(u"The selling price is below the cost — every sale would lose money."_s));
  page->saveButton()->click();
  const auto saved = shop.box(boxes::products).get(charger->clientId);
  EXPECT_EQ(saved->retailPrice, 800);
  EXPECT_EQ(saved->costPrice, 900);
  EXPECT_EQ(stock.stockOf(charger->clientId), 4);
}

TEST_F(ProductFormPage, AProductThatIsGoneSaysSo) {
  // A deleted product is still in the box, so the form has to look at its mark and not merely at
  // whether the id is found.
  const auto gone = test::putProduct(shop, {.name = u"Old"_s, .isDeleted = true});
  open(gone->clientId);
  EXPECT_TRUE(shows(u"This product no longer exists."_s));
  EXPECT_FALSE(page->saveButton());
}

}  // namespace
}  // namespace kelvaro
