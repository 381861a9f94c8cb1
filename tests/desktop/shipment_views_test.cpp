/*
 * Drives the shipment entry widgets with keys, clicks and pasted text and checks what they show.
 * The fixture lays a chip card, a table and an instalment card over one PhoneFormModel, so numbers
 * entered in the card become units of form.shipment, and the table's rows and figures follow from
 * there. Tests also set common values on the form directly. Rows are counted after a pass of the
 * event loop, while several money figures are read straight after the change. The last test
 * measures a table standing alone.
 */
#include "ui/khata/shipment_views.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "l10n/app_trans.h"
#include "modules/khata/phone_form_model.h"
#include "modules/khata/phone_purchases.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/kit/button.h"
#include "ui/kit/chip.h"
#include "ui/kit/dropdown.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

constexpr int tableWidthAt1366 = 1000;

// Seven fixed digits and n padded to eight make the fifteen an IMEI needs: imeiNumber(7) is
// 356938000000007. Different n give different numbers; an n of more than eight digits is not cut
// and would come out too long.
QString imeiNumber(int n) {
  return u"3569380"_s + QString::number(n).rightJustified(8, u'0');
}

class ShipmentEntryViews : public testing::Test {
protected:
  ShipmentEntryViews() {
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(chips = new ImeiChipCard(form, purchases));
    layout->addWidget(table = new ShipmentTable(form, purchases, [this] { ++saves; }, [] {}));
    layout->addWidget(instalments = new InstalmentCard(form));
    window.resize(1360, 900);
    window.show();
    QCoreApplication::processEvents();
  }
  void inStock(const QString& number) {
    PhoneRecord phone;
    phone.clientId = u"stock-"_s + number;
    phone.shopId = u"shop1"_s;
    phone.brand = u"Samsung"_s;
    phone.model = u"A15"_s;
    phone.imei = number;
    phone.buyDate = Clock::now();
    shop.box(boxes::phones).put(phone.clientId, phone);
  }

  test::ShopFixture shop;
  test::RecordingSync sync;
  PhonePurchases purchases{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
  PhoneFormModel form;
  // Declared after form and purchases, so it is destroyed before them and takes its child widgets,
  // which were given both, with it. Moved above them, the widgets would outlive their model during
  // teardown.
  QWidget window;
  ImeiChipCard* chips;
  ShipmentTable* table;
  InstalmentCard* instalments;
  int saves = 0;
};

// The drop-downs of one column, row by row, as shown now.
std::vector<ui::DropdownInput*> columnOf(const ShipmentTable& table, const QString& header) {
  // Lets waiting row updates through first, so the list matches the form as it stands after the
  // caller's last change.
  QCoreApplication::processEvents();
  std::vector<ui::DropdownInput*> found;
  for (auto* input : test::widgetsOf<ui::DropdownInput>(&table)) {
    if (input->combo()->accessibleName() == header && !input->isHidden()) found.push_back(input);
  }
  return found;
}

TEST_F(ShipmentEntryViews, TwoHundredScansGoInFromTheKeyboardAlone) {
  form.buyPrice.set(u"20000"_s);
  EXPECT_FALSE(table->saveButton()->isEnabled());
  EXPECT_EQ(chips->message(), QString());
  chips->field()->setFocus();
  for (int n = 0; n < 200; ++n) {
    // A scanner types the digits and ends with Enter; fifteen digits are taken before the Enter comes.
    QTest::keyClicks(chips->field(), imeiNumber(n));
    QTest::keyClick(chips->field(), Qt::Key_Return);
  }
  QCoreApplication::processEvents();
  ASSERT_EQ(form.shipment.units().size(), 200u);
  EXPECT_EQ(table->rowCount(), 200);
  EXPECT_EQ(chips->field()->text(), QString());
  EXPECT_EQ(table->figureOf(u"Phones"_s), u"200");
  EXPECT_EQ(table->figureOf(u"Total cost"_s), u"PKR 40 Lac");
  ASSERT_TRUE(table->saveButton()->isEnabled());
  QTest::keyClick(table->saveButton(), Qt::Key_Space);
  EXPECT_EQ(saves, 1);
}

TEST_F(ShipmentEntryViews, WhatCannotBeTakenStaysWithItsReason) {
  // Fourteen digits and a comma: the comma ends the number, so it is judged without Enter, and the
  // comma itself does not stay in the field.
  QTest::keyClicks(chips->field(), u"35693803564380,"_s);
  EXPECT_EQ(chips->field()->text(), u"35693803564380") << "the short one stays to be corrected";
  EXPECT_EQ(chips->message(), u"An IMEI is exactly 15 digits: 35693803564380");
  EXPECT_TRUE(form.shipment.units().empty());

  inStock(imeiNumber(7));
  // Four numbers with mixed separators: 1 is taken, 7 is refused as in stock, the second 1 is a
  // repeat, and 2 is taken, which makes two units. One message is shown for the two refusals, and
  // the repeat wins although 7 stands earlier in the text.
  chips->field()->setText(imeiNumber(1) + u", "_s + imeiNumber(7) + u"; "_s + imeiNumber(1) + u" "_s + imeiNumber(2));
  QTest::keyClick(chips->field(), Qt::Key_Return);
  EXPECT_EQ(form.shipment.units().size(), 2u);
  EXPECT_EQ(chips->message(), u"Already in this shipment: "_s + imeiNumber(1)) << "repeats come before stock";
  QTest::keyClick(chips->field(), Qt::Key_Return);
  EXPECT_EQ(form.shipment.units().size(), 2u) << "Enter in an empty field does nothing";

  // A chip's remove mark takes its row too.
  QCoreApplication::processEvents();
  std::vector<ui::ChipView*> marks;
  for (auto* mark : test::widgetsOf<ui::ChipView>(chips)) {
    if (!mark->isHidden()) marks.push_back(mark);
  }
  ASSERT_EQ(marks.size(), 2u);
  QTest::mouseClick(marks.front(), Qt::LeftButton);
  QCoreApplication::processEvents();
  EXPECT_EQ(form.shipment.units().size(), 1u);
  EXPECT_EQ(table->rowCount(), 1);
}

TEST_F(ShipmentEntryViews, ARowsOwnPriceChangesTheTotalAndOwedIsHeldToIt) {
  form.buyPrice.set(u"10000"_s);
  chips->field()->setText(imeiNumber(1) + u" "_s + imeiNumber(2));
  QTest::keyClick(chips->field(), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(table->figureOf(u"Total cost"_s), u"PKR 20K");
  QLineEdit* price = table->findChild<QLineEdit*>(u"buyPrice"_s);
  ASSERT_NE(price, nullptr);
  EXPECT_EQ(price->placeholderText(), u"10000") << "a row without a price of its own costs the common price";
  // The typed price counts for this row alone: 15000 + 10000 = 25000. Emptied again, the row falls
  // back to the common 10000 and not to zero, so the total returns to 20000.
  QTest::keyClicks(price, u"15000"_s);
  EXPECT_EQ(table->figureOf(u"Total cost"_s), u"PKR 25K");
  price->selectAll();
  QTest::keyClick(price, Qt::Key_Backspace);
  EXPECT_EQ(table->figureOf(u"Total cost"_s), u"PKR 20K");

  form.onCredit.set(true);
  form.owedTouched = true;
  // More than the shipment costs: the 50000 is held to the total of 20000, which leaves 20000 -
  // 20000 = 0 paid now instead of a negative sum.
  form.owed.set(u"50000"_s);
  EXPECT_EQ(table->figureOf(u"Paid now"_s), u"PKR 0");
  EXPECT_EQ(table->figureOf(u"Still owed"_s), u"PKR 20K");
  EXPECT_TRUE(instalments->isVisibleTo(&window));
  form.payInInstalments.set(true);
  // An instalment larger than the debt is cut to it: with 15000 owed and 200000 a time, one
  // payment of 15000 remains.
  form.instalmentAmount.set(u"200000"_s);
  form.owed.set(u"15000"_s);
  EXPECT_EQ(instalments->preview(), u"1 payments: PKR 15K");
}

TEST_F(ShipmentEntryViews, ARowShowsTheCommonValuesUntilOneIsPickedForIt) {
  form.brand.set(u"Samsung"_s);
  form.ram.set(u"8 GB"_s);
  chips->field()->setText(imeiNumber(1) + u" "_s + imeiNumber(2));
  QTest::keyClick(chips->field(), Qt::Key_Return);
  auto brands = columnOf(*table, u"BRAND"_s);
  ASSERT_EQ(brands.size(), 2u);
  EXPECT_EQ(brands[0]->value().toString(), u"Samsung");
  form.brand.set(u"Apple"_s);
  brands = columnOf(*table, u"BRAND"_s);
  ASSERT_EQ(brands.size(), 2u);
  EXPECT_EQ(brands[0]->value().toString(), u"Apple") << "a row without a brand of its own follows the common one";
  EXPECT_EQ(brands[1]->value().toString(), u"Apple");

  auto rams = columnOf(*table, u"RAM"_s);
  ASSERT_EQ(rams.size(), 2u);
  ui::DropdownInput* picked = rams[0];
  // The pick makes 12 GB the first row's own value, so the common 4 GB set next must reach the
  // second row and pass the first one by. The entry has to be in the list, as findText gives -1
  // otherwise and the choice would be cleared.
  picked->combo()->setCurrentIndex(picked->combo()->findText(u"12 GB"_s));
  form.ram.set(u"4 GB"_s);
  rams = columnOf(*table, u"RAM"_s);
  ASSERT_EQ(rams.size(), 2u);
  EXPECT_EQ(rams[0], picked) << "the drop-down picked from stays, and with it the focus";
  EXPECT_EQ(rams[0]->value().toString(), u"12 GB");
  EXPECT_EQ(rams[1]->value().toString(), u"4 GB");
  const auto drafts = form.shipmentDrafts();
  ASSERT_EQ(drafts.size(), 2u);
  EXPECT_EQ(drafts[0].ram, u"12 GB");
  EXPECT_EQ(drafts[1].ram, u"4 GB");
}

TEST_F(ShipmentEntryViews, RowsAreMadeAsTheyComeIntoSight) {
  QString pasted;
  for (int n = 0; n < 200; ++n) pasted += imeiNumber(n) + u' ';
  chips->field()->setText(pasted);
  QCoreApplication::processEvents();
  ASSERT_EQ(table->rowCount(), 200);
  const auto made = [this] {
    return std::ranges::count_if(test::widgetsOf<ShipmentUnitRow>(table),
                                 [](const ShipmentUnitRow* row) { return row->isBuilt(); });
  };
  const auto first = made();
  EXPECT_GT(first, 0);
  // A loose bound: for sixty rows to show in a window 900 high, each would have to be no more than
  // 15 pixels tall.
  EXPECT_LT(first, 60);
  auto* rows = table->findChild<QScrollArea*>(u"rows"_s);
  ASSERT_NE(rows, nullptr);
  // The rows must be built within setValue itself, as they are counted next with no pass of the
  // event loop between.
  rows->verticalScrollBar()->setValue(rows->verticalScrollBar()->maximum());
  EXPECT_GT(made(), first);
  EXPECT_EQ(test::widgetsOf<ShipmentUnitRow>(table).back()->isBuilt(), true) << "the last row, scrolled to";
}

// Under the cards of a window 1366 wide with the sidebar open, the table has about a thousand pixels.
TEST(ShipmentTableWidth, ShowsTheBuyPriceWholeBesideTheSidebarAt1366) {
  test::ShopFixture shop;
  test::RecordingSync sync;
  PhonePurchases purchases{shop.dovra, test::sessionOf(shop), shop.prompts, sync};
  PhoneFormModel form;
  ShipmentTable table(form, purchases, [] {}, [] {});
  table.resize(tableWidthAt1366, 600);
  table.show();
  form.shipment.addFromText(imeiNumber(1), [](const QString&) { return false; });
  QCoreApplication::processEvents();
  auto* rows = table.findChild<QScrollArea*>(u"rows"_s);
  ASSERT_NE(rows, nullptr);
  // The whole rectangle must lie inside the viewport, not just a part. In a viewport 1000 wide, a
  // field 100 wide at x = 920 runs to 1019 and fails. mapTo needs the viewport to be an ancestor
  // of the widget.
  const auto shownWhole = [rows](const QWidget* widget) {
    const QRect inView(widget->mapTo(rows->viewport(), QPoint()), widget->size());
    return rows->viewport()->rect().contains(inView);
  };
  QLabel* header = nullptr;
  for (auto* label : table.findChildren<QLabel*>()) {
    if (label->text() == AppTrans::translate(u"BUY PRICE"_s)) header = label;
  }
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(shownWhole(header));
  auto* price = table.findChild<QLineEdit*>(u"buyPrice"_s);
  ASSERT_NE(price, nullptr);
  EXPECT_TRUE(shownWhole(price));
}

}  // namespace
}  // namespace kelvaro
