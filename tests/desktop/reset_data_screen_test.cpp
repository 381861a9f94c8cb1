#include "desktop/settings/reset_data_screen.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "support/dialog_closer.h"
#include "support/faulty_file_system.h"
#include "support/finish.h"
#include "support/server_shop.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Made before the shop that writes through it.
struct Disk {
  test::FaultyFileSystem files;
};

/// The owner of a shop on the development server with a charger in stock, on the reset screen, over a disk that
/// fails on demand.
class ResetScreen : protected Disk, public testing::Test {
protected:
  ResetScreen() {
    Product charger;
    charger.clientId = u"charger"_s;
    charger.shopId = shop.shopId;
    charger.name = u"Charger"_s;
    shop.shop.box(boxes::products).put(charger.clientId, charger);
    screen.resize(900, 640);
    screen.show();
  }

  /// Chooses the products and clears them, as the owner types RESET.
  void clearProducts() {
    screen.toggle(ResetTable::products);
    test::answerOpenDialog([](QDialog& dialog) {
      QTest::keyClicks(dialog.findChild<QLineEdit*>(), u"RESET"_s);
      QTest::mouseClick(static_cast<ui::DialogFrame*>(&dialog)->confirmButton(), Qt::LeftButton);
    });
    test::finish(screen.clearChosen());
  }
  bool hasCharger() const { return shop.shop.box(boxes::products).containsKey(u"charger"_s); }

  test::ServerShop shop{std::chrono::seconds(30), files};
  ResetDataScreen screen{shop.shop.dovra, shop.shopId, true, shop.shop.prompts};
};

TEST_F(ResetScreen, AClearThatFailsHereAfterTheServerClearedSaysSoAndIsFinishedOnRequest) {
  files.onlyOn(u"products"_s);
  files.failAt(1);
  clearProducts();
  EXPECT_TRUE(files.faulted());
  ASSERT_FALSE(shop.shop.prompts.toasts.empty());
  const Toast told = shop.shop.prompts.toasts.back();
  EXPECT_EQ(told.kind, ToastKind::error);
  EXPECT_EQ(told.title, u"Cleared on the server only"_s);
  EXPECT_TRUE(hasCharger());
  EXPECT_EQ(screen.chosen(), std::vector{ResetTable::products});
  EXPECT_FALSE(screen.isBusy());
  ASSERT_TRUE(told.action);
  EXPECT_EQ(told.action->label, u"Finish clearing here"_s);

  // A second failure offers it again.
  files.failAt(1);
  told.action->handler();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isBusy(); }, 10'000));
  EXPECT_TRUE(hasCharger());
  EXPECT_EQ(shop.shop.prompts.toasts.back().title, u"Cleared on the server only"_s);

  files.failAt(0);
  shop.shop.prompts.toasts.back().action->handler();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isBusy(); }, 10'000));
  EXPECT_FALSE(hasCharger());
  EXPECT_EQ(shop.shop.prompts.toasts.back().title, u"Data cleared"_s);
  EXPECT_TRUE(screen.chosen().empty());
}

}  // namespace
}  // namespace kelvaro
