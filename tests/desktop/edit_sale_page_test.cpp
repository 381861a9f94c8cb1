/*
 * Edits a sold phone through the page and checks both the stored record and what the page shows.
 * open() stores the sale and builds the page on its id, field() and error() find inputs and
 * messages by how they look, and save() clicks the button. The page writes to the same box the
 * tests read, so a refusal is proved by an unchanged record.
 */
#include "desktop/khata/edit_sale_page.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/widget_search.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class EditSale : public testing::Test {
protected:
  // Stores a phone sold yesterday, for 15,000 after being bought for 30,000, before the page is
  // built, since the page receives only its id. `qist` makes it an installment sale.
  void open(bool qist = false) {
    PhoneRecord phone;
    phone.clientId = u"p1"_s;
    phone.shopId = u"shop1"_s;
    phone.brand = u"Tecno"_s;
    phone.model = u"Spark 20"_s;
    phone.buyDate = Clock::now() - std::chrono::hours(24 * 10);
    phone.buyPrice = 30'000;
    phone.sellDate = Clock::now() - std::chrono::hours(24);
    phone.sellPrice = 15'000;
    phone.buyerName = u"Ali"_s;
    phone.paymentMethod = u"cash"_s;
    phone.isInstallment = qist;
    shop.box(boxes::phones).put(phone.clientId, phone);
    page = std::make_unique<DesktopEditSalePage>(shop.dovra, shop.prompts, sync, u"p1"_s);
    page->resize(720, 900);
    page->show();
    QCoreApplication::processEvents();
  }
  // Matches on the text held now, so an input must be looked up before it is changed; the pointer
  // stays useful afterwards.
  QLineEdit* field(const QString& holding) const {
    for (auto* edit : page->findChildren<QLineEdit*>()) {
      if (edit->text() == holding) return edit;
    }
    return nullptr;
  }
  // Recognises the message by its colour, so a check on the text also proves that it is shown in
  // red. Empty when no such label is visible.
  QString error() const {
    for (auto* label : page->findChildren<QLabel*>()) {
      if (label->isVisible() && label->palette().color(QPalette::WindowText) == QColor(ui::colour::error))
        return label->text();
    }
    return {};
  }
  void save() {
    QTest::mouseClick(test::buttonOf(page.get(), u"Save changes"_s), Qt::LeftButton);
    QCoreApplication::processEvents();
  }

  // The page is declared last and so destroyed first, before the shop and the sync it was built
  // with.
  test::ShopFixture shop;
  test::RecordingSync sync;
  std::unique_ptr<DesktopEditSalePage> page;
};

TEST_F(EditSale, ASavedCorrectionIsLoggedAndTheInputsKeepWhatWasTyped) {
  open();
  ASSERT_NE(field(u"15000"_s), nullptr);
  QLineEdit* price = field(u"15000"_s);
  price->selectAll();
  QTest::keyClicks(price, u"16000"_s);
  QLineEdit* name = field(u"Ali"_s);
  name->selectAll();
  QTest::keyClick(name, Qt::Key_Delete);
  save();

  const auto stored = shop.box(boxes::phones).get(u"p1"_s);
  EXPECT_EQ(stored->sellPrice, 16'000);
  EXPECT_EQ(stored->buyerName, std::nullopt) << "a cleared name is none";
  // One entry holds the date, then the changes joined by semicolons, with "-" for a cleared value.
  // The date comes from the test clock, not from the day of the run.
  EXPECT_EQ(orEmpty(stored->qistLog), u"2026-03-09 | Sold price 15000 -> 16000; Customer Ali -> -");
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Sale updated");
  EXPECT_EQ(price->text(), u"16000");
  EXPECT_TRUE(std::ranges::any_of(page->findChildren<QLabel*>(), [](const QLabel* label) {
    return label->isVisible() && label->text() == u"2026-03-09  ·  Sold price 15000 -> 16000; Customer Ali -> -";
  })) << "the change log follows the save";
}

TEST_F(EditSale, RefusalsShowInRedAndWriteNothing) {
  open();
  QLineEdit* price = field(u"15000"_s);
  price->selectAll();
  QTest::keyClicks(price, u"0"_s);
  save();
  EXPECT_EQ(error(), u"Enter a valid amount");
  EXPECT_EQ(shop.box(boxes::phones).get(u"p1"_s)->sellPrice, 15'000);
  // The button must come back after a refusal, as the second save below clicks it again.
  EXPECT_TRUE(test::buttonOf(page.get(), u"Save changes"_s)->isEnabled());

  price->selectAll();
  QTest::keyClicks(price, u"15000"_s);
  save();
  EXPECT_EQ(error(), QString()) << "an unchanged sale saves nothing and says so";
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Sale updated");
  // The toast appears even though nothing changed, but no entry is added to the log.
  EXPECT_FALSE(shop.box(boxes::phones).get(u"p1"_s)->qistLog);
}

TEST_F(EditSale, AQistSaleIsNotEditedHere) {
  open(true);
  save();
  EXPECT_EQ(error(), u"Error");
}

TEST_F(EditSale, APhoneThatIsNotThereLeavesOnlyTheTitle) {
  // Built without open(), so the box holds no phone at all and the id finds nothing.
  DesktopEditSalePage missing(shop.dovra, shop.prompts, sync, u"gone"_s);
  missing.show();
  EXPECT_TRUE(missing.findChildren<QLineEdit*>().isEmpty());
  EXPECT_EQ(test::buttonOf(&missing, u"Save changes"_s), nullptr);
  EXPECT_TRUE(std::ranges::any_of(missing.findChildren<QLabel*>(), [](const QLabel* label) {
    return label->isVisible() && label->text() == u"Edit Sale";
  }));
}

}  // namespace
}  // namespace kelvaro
