/*
 * Exercises two register pages over stored records: the list of phones bought and the list of
 * phones returned to suppliers. Tests type into search boxes, press chips and buttons, and compare
 * the rows, the result count and the figures on the tiles. The two differ in one rule: filters
 * leave the purchase figures alone but do change the total of the returns page. After each input
 * settle() must run before anything is read, and changes made straight in a box are awaited with
 * QTRY_COMPARE.
 */
#include "desktop/khata/purchases_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/navigation/routes.h"
#include "desktop/khata/purchase_returns_page.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/recording_navigator.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/kit/button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/layout.h"
#include "ui/kit/register_page.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::buttonOf;

/// The shop the test users belong to.
const QString shop1 = u"shop1"_s;

DateTime day(int days) {
  return test::ShopFixture::startTime().addDays(days);
}

/// Waits for the tiles and rows a refresh put aside to go.
void settle() {
  // Deferred deletes are sent by name because processEvents alone does not carry them out when no
  // event loop is running. Left undone, the replaced widgets would still turn up in searches among
  // the page's children.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Opens the purchase list over two phones: an unsold one bought for 30,000 and a later one bought
// for 4,500 and already sold. Each test calls open with a role, as the page does not exist before
// that.
class PurchasesPage : public testing::Test {
protected:
  void SetUp() override {
    records.phone(
        {.id = u"a15"_s, .buyPrice = 30'000, .buyDate = day(1), .seller = u"City Mobiles"_s, .shopId = shop1});
    records.phone({.id = u"y20"_s,
                   .buyPrice = 4'500,
                   .buyDate = day(2),
                   .sellDate = day(3),
                   .sellPrice = 6'000,
                   .brand = u"Vivo"_s,
                   .model = u"Y20"_s,
                   .shopId = shop1});
  }
  // The user is signed in before the page is made, so the page is built with that role's rights.
  void open(const QString& role) {
    test::signIn(shop, test::userOf(u"u1"_s, role));
    page = std::make_unique<DesktopPurchaseListPage>(shop.dovra, ledgers, shop.prompts);
    page->resize(1360, 900);
    page->show();
    settle();
  }
  QStringList phones() const {
    QStringList cells;
    for (int row = 0; row < page->rows().rowCount(); ++row)
      cells << page->rows().index(row, PurchaseRows::phone).data().toString();
    return cells;
  }
  QLineEdit* editHinted(const QString& hint) const {
    for (auto* edit : page->findChildren<QLineEdit*>()) {
      // isHidden is true only for a widget hidden itself, not for one whose parent is hidden. A
      // null result therefore means the box is missing or was hidden on purpose.
      if (edit->placeholderText() == hint && !edit->isHidden()) return edit;
    }
    return nullptr;
  }
  void tap(const QString& label) {
    QAbstractButton* button = buttonOf(page.get(), label);
    // A failed assertion here leaves only this helper, not the test that called it; it keeps the
    // click from reaching a null button.
    ASSERT_NE(button, nullptr) << label.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
  }

  ui::DropdownInput* dropdown(const QString& label) const {
    for (auto* found : test::widgetsOf<ui::DropdownInput>(page.get())) {
      // The label is compared without regard to case, so the accessible name may be written in
      // capitals.
      if (found->combo()->accessibleName().compare(label, Qt::CaseInsensitive) == 0) return found;
    }
    return nullptr;
  }

  test::ShopFixture shop;
  test::ShopRecords records{shop};
  Observable<QString> shopId{shop1};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  test::RecordingNavigator navigator;
  std::unique_ptr<DesktopPurchaseListPage> page;
};

TEST_F(PurchasesPage, SearchAndStatusChipsNarrowTheRowsButNotTheFiguresAndClearBringsAllBack) {
  open(u"owner"_s);
  // The latest purchase comes first: Y20 was bought on day 2, A15 on day 1. Together they cost
  // 4,500 + 30,000 = 34,500.
  EXPECT_EQ(phones(), (QStringList{u"Vivo Y20"_s, u"Samsung A15"_s}));
  EXPECT_EQ(ui::figureOn(*page, u"Total spent"_s), u"PKR 34,500");
  EXPECT_TRUE(page->view()->countLabel()->text().isEmpty());

  // Matches the seller's name, City Mobiles, which only the A15 has. The tile keeps counting both
  // purchases.
  QTest::keyClicks(page->view()->searchEdit(), u"city"_s);
  settle();
  EXPECT_EQ(phones(), QStringList{u"Samsung A15"_s});
  EXPECT_EQ(page->view()->countLabel()->text(), u"1 result");
  EXPECT_EQ(ui::figureOn(*page, u"Total purchases"_s), u"2");

  // The chip works together with the search still in place: the one sold phone has no seller
  // matching "city", so nothing is left.
  tap(u"Sold"_s);
  EXPECT_TRUE(phones().isEmpty());
  EXPECT_EQ(page->view()->countLabel()->text(), u"0 results");

  QTest::mouseClick(page->view()->clearButton(), Qt::LeftButton);
  settle();
  // Two rows again show that clearing lifted the chip as well as the search text.
  EXPECT_EQ(phones().size(), 2);
  EXPECT_TRUE(page->view()->searchEdit()->text().isEmpty());
  EXPECT_TRUE(page->view()->clearButton()->isHidden());

  tap(u"In stock"_s);
  EXPECT_EQ(phones(), QStringList{u"Samsung A15"_s});
  page->view()->table()->table()->activate(0);
  ASSERT_EQ(navigator.paths(), QStringList{route::khataDetail});
}

TEST_F(PurchasesPage, BuyPricesAndTheirFiltersShowOnlyToWhoMaySeeThem) {
  open(u"owner"_s);
  EXPECT_EQ(page->rows().index(1, PurchaseRows::buyPrice).data().toString(), u"PKR 30,000");
  QLineEdit* from = editHinted(u"0"_s);
  ASSERT_NE(from, nullptr);
  // The prefix and the comma are accepted in a price. The lower bound of 5,000 drops the Y20 at
  // 4,500 and keeps the A15 at 30,000.
  QTest::keyClicks(from, u"Rs 5,000"_s);
  settle();
  EXPECT_EQ(phones(), QStringList{u"Samsung A15"_s});

  // The owner's page goes first, so it is not alive while another user signs in.
  page.reset();
  open(u"staff"_s);
  EXPECT_EQ(page->rows().index(1, PurchaseRows::buyPrice).data().toString(), u"—");
  EXPECT_EQ(ui::figureOn(*page, u"Total spent"_s), u"—");
  EXPECT_EQ(editHinted(u"0"_s), nullptr) << "no price bounds without the right";
  EXPECT_EQ(editHinted(u"∞"_s), nullptr);
  EXPECT_EQ(ui::figureOn(*page, u"Total purchases"_s), u"2");

  // A user without sight of prices still gets new purchases: the open page picks up the stored
  // phone by itself.
  records.phone({.id = u"new"_s, .buyDate = day(4), .model = u"A05"_s, .shopId = shop1});
  QTRY_COMPARE(page->rows().rowCount(), 3);
}

TEST_F(PurchasesPage, ABrandNoLongerBoughtStopsNarrowingTheList) {
  open(u"owner"_s);
  ui::DropdownInput* brand = dropdown(u"Brand"_s);
  ASSERT_NE(brand, nullptr);
  // The entries are the one for all brands, Samsung and Vivo.
  ASSERT_EQ(brand->combo()->count(), 3);
  brand->combo()->setCurrentIndex(brand->combo()->findData(u"Vivo"_s));
  settle();
  EXPECT_EQ(phones(), QStringList{u"Vivo Y20"_s});

  PhoneRecord gone = *shop.box(boxes::phones).get(u"y20"_s);
  // Deleting is a mark on the stored record, not its removal. With the only Vivo gone the brand
  // leaves the dropdown, and the choice falls back to all; a filter kept on Vivo would leave the
  // list empty.
  gone.isDeleted = true;
  shop.box(boxes::phones).put(gone.clientId, gone);
  QTRY_COMPARE(phones(), QStringList{u"Samsung A15"_s});
  EXPECT_EQ(brand->combo()->count(), 2);
  EXPECT_EQ(brand->value(), PurchaseFilter::all);
}

// Stores returns bought for 12,000 but settled for 5,000, so a test can tell which of the two
// amounts the page shows.
class PurchaseReturnsPage : public testing::Test {
protected:
  void put(const QString& id, const QString& label, OptionalText phone, int days) {
    PurchaseReturnEntry entry;
    entry.clientId = id;
    entry.shopId = test::testShopId;
    entry.phoneLabel = label;
    entry.sellerName = u"City Mobiles"_s;
    entry.sellerPhone = std::move(phone);
    entry.returnedAt = day(days);
    entry.buyPrice = 12'000;
    entry.settlement = u"refund"_s;
    entry.settlementAmount = 5'000;
    shop.box(boxes::purchaseReturns).put(id, entry);
  }

  test::ShopFixture shop;
  Observable<QString> shopId{test::testShopId};
};

TEST_F(PurchaseReturnsPage, ASearchThatMatchesNothingSaysSoAndClearEmptiesEveryBox) {
  put(u"r1"_s, u"Vivo Y27"_s, u"0300 1234567"_s, 1);
  put(u"r2"_s, u"Tecno Spark"_s, std::nullopt, 2);
  DesktopPurchaseReturnsPage page(shop.dovra, shopId);
  page.resize(1360, 900);
  page.show();
  ASSERT_EQ(page.rows().rowCount(), 2);
  // Row 0 is the later return, r2. It has no supplier phone, so the name stands alone without the
  // separating dot.
  EXPECT_EQ(page.rows().index(0, PurchaseReturnRows::supplier).data().toString(), u"City Mobiles");
  EXPECT_EQ(page.rows().index(1, PurchaseReturnRows::supplier).data().toString(), u"City Mobiles · 0300 1234567");
  EXPECT_EQ(page.rows().index(0, PurchaseReturnRows::settlement).data().toString(), u"Refund");
  EXPECT_EQ(page.rows().index(0, PurchaseReturnRows::amount).data().toString(), u"PKR 12,000")
      << "what it was bought for, not what was settled";

  QTest::keyClicks(page.view()->searchEdit(), u"nokia"_s);
  settle();
  EXPECT_EQ(page.rows().rowCount(), 0);
  EXPECT_EQ(page.view()->countLabel()->text(), u"0 results");
  // Here the total covers just the rows shown, so a search without matches brings it to zero.
  EXPECT_EQ(ui::figureOn(page, u"Total value returned"_s), u"PKR 0");
  EXPECT_TRUE(std::ranges::any_of(page.findChildren<QLabel*>(), [](const QLabel* label) {
    return label->text() == u"No purchase returns match these filters";
  }));

  // A second filter is set so that the clear button has both a date and a text to empty. The end
  // date of day 1 alone would hide r2, returned on day 2.
  page.view()->toInput()->setDate(day(1).toLocal().date());
  QTest::mouseClick(page.view()->clearButton(), Qt::LeftButton);
  settle();
  EXPECT_EQ(page.rows().rowCount(), 2);
  EXPECT_TRUE(page.view()->searchEdit()->text().isEmpty());
  EXPECT_FALSE(page.view()->toInput()->date());
  EXPECT_EQ(ui::figureOn(page, u"Total value returned"_s), u"PKR 24,000");

  put(u"r3"_s, u"Nokia 105"_s, std::nullopt, 3);
  QTRY_COMPARE(page.rows().rowCount(), 3);
}

}  // namespace
}  // namespace kelvaro
