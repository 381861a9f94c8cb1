#include "desktop/sales/sales_page.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "modules/sales/invoice_book.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/register_page.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop1"_s;

class SalesPage : public testing::Test {
protected:
  void SetUp() override {
    records.phone({.id = u"a15"_s,
                   .buyPrice = 30'000,
                   .sellDate = test::ShopFixture::startTime().addDays(1),
                   .sellPrice = 28'000,
                   .buyer = u"Asad"_s,
                   .shopId = shopId});
    records.phone({.id = u"y20"_s,
                   .sellDate = test::ShopFixture::startTime().addDays(2),
                   .sellPrice = 15'000,
                   .qist = true,
                   .brand = u"Vivo"_s,
                   .model = u"Y20"_s,
                   .shopId = shopId});
  }
  void open(const QString& role) {
    test::signIn(shop, test::userOf(u"u1"_s, role));
    page = std::make_unique<DesktopSalesPage>(shop.dovra, invoices, shop.prompts);
    page->resize(1360, 900);
    page->show();
  }
  QStringList phones() const {
    QStringList cells;
    for (int row = 0; row < page->rows().rowCount(); ++row)
      cells << page->rows().index(row, SalesRows::phone).data().toString();
    return cells;
  }
  ui::DropdownInput* dropdown(const QString& label) const {
    for (auto* found : test::widgetsOf<ui::DropdownInput>(page.get())) {
      if (found->combo()->accessibleName().compare(label, Qt::CaseInsensitive) == 0) return found;
    }
    return nullptr;
  }

  test::ShopFixture shop;
  test::ShopRecords records{shop};
  InvoiceBook invoices{shop.dovra};
  std::unique_ptr<DesktopSalesPage> page;
};

TEST_F(SalesPage, TypingAndChoosingNarrowTheRowsAndClearBringsThemBack) {
  open(u"owner"_s);
  EXPECT_EQ(phones(), (QStringList{u"Vivo Y20"_s, u"Samsung A15"_s}));

  QLineEdit* search = page->findChild<QLineEdit*>();
  QTest::keyClicks(search, u"asad"_s);
  EXPECT_EQ(phones(), QStringList{u"Samsung A15"_s});
  EXPECT_FALSE(page->view()->clearButton()->isHidden());

  QTest::mouseClick(page->view()->clearButton(), Qt::LeftButton);
  EXPECT_EQ(phones().size(), 2);
  EXPECT_TRUE(search->text().isEmpty());
  EXPECT_TRUE(page->view()->clearButton()->isHidden());

  ui::DropdownInput* payment = dropdown(u"Payment"_s);
  ASSERT_NE(payment, nullptr);
  payment->combo()->setCurrentIndex(payment->combo()->findData(u"qist"_s));
  EXPECT_EQ(phones(), QStringList{u"Vivo Y20"_s});
}

TEST_F(SalesPage, ALossShowsOnlyToWhoMaySeeBuyPricesAndANewSaleAppearsAtOnce) {
  open(u"owner"_s);
  EXPECT_EQ(page->rows().index(1, SalesRows::profit).data().toString(), u"PKR -2,000"_s);

  page.reset();
  open(u"staff"_s);
  EXPECT_EQ(page->rows().index(1, SalesRows::profit).data().toString(), u"—"_s);
  EXPECT_EQ(dropdown(u"Result"_s)->combo()->count(), 1) << "no profit or loss filter without the right";

  records.phone({.id = u"new"_s,
                 .sellDate = test::ShopFixture::startTime().addDays(3),
                 .sellPrice = 1'000,
                 .model = u"A05"_s,
                 .shopId = shopId});
  QTRY_COMPARE(page->rows().rowCount(), 3);
}

}  // namespace
}  // namespace kelvaro
