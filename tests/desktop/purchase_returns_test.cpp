/*
 * Drives the return of a bought phone to its supplier from the phone's page, then looks at the
 * list of such returns. A click on the page opens a dialog, its confirm button goes through
 * PhoneActions, and the outcome is read from the boxes, the recorded toasts and the recorded
 * navigation. The list page is built afterwards over the same shop, so it shows what the dialog
 * stored or what the test put there itself.
 */
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/navigation/routes.h"
#include "desktop/khata/phone_detail_page.h"
#include "desktop/khata/purchase_returns_page.h"
#include "modules/khata/phone_actions.h"
#include "modules/sales/invoice_book.h"
#include "support/recording_navigator.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::buttonOf;

// Holds one phone bought for 40,000 with 15,000 still on credit, so 25,000 was paid. That 25,000
// is the sum the dialog asks to have settled.
class SupplierReturn : public testing::Test {
protected:
  SupplierReturn() {
    PhoneRecord phone;
    phone.clientId = u"p1"_s;
    phone.shopId = u"shop1"_s;
    phone.brand = u"Vivo"_s;
    phone.model = u"Y27"_s;
    phone.buyDate = Clock::now();
    phone.buyPrice = 40'000;
    phone.purchaseCreditAmount = 15'000;
    phone.sellerName = u"City Mobiles"_s;
    shop.box(boxes::phones).put(phone.clientId, phone);
  }
  // Builds the page anew and presses its button, so a test must sign in its user and store its
  // records before calling this. Gives null when no dialog appeared, which callers assert on
  // first.
  ui::DialogFrame* openDialog() {
    page = std::make_unique<PhoneDetailPage>(shop.dovra, actions, invoices, shop.prompts, u"p1"_s);
    page->resize(1360, 900);
    page->show();
    QCoreApplication::processEvents();
    QTest::mouseClick(buttonOf(page.get(), u"Return to supplier"_s), Qt::LeftButton);
    auto* dialog = dynamic_cast<ui::DialogFrame*>(page->findChild<QDialog*>());
    if (dialog) QCoreApplication::processEvents();
    return dialog;
  }
  static QLineEdit* amount(QWidget* dialog) { return test::visibleLineEdit(dialog); }

  // Members are built in this order, and actions is handed the ones above it. The page comes last
  // and so is destroyed first, before the shop and services it was given.
  test::ShopFixture shop;
  test::RecordingNavigator navigator;
  test::RecordingSync sync;
  InvoiceBook invoices{shop.dovra};
  PhoneActions actions{shop.dovra, invoices, shop.prompts, sync};
  std::unique_ptr<PhoneDetailPage> page;
};

TEST_F(SupplierReturn, WhatWasPaidIsSettledUpToItsAmountAndThePageLeaves) {
  auto* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->confirmButton()->isEnabled()) << "25,000 was paid and must be settled";
  EXPECT_EQ(amount(dialog), nullptr);
  QTest::mouseClick(buttonOf(dialog, u"Refund in cash"_s), Qt::LeftButton);
  ASSERT_NE(amount(dialog), nullptr);
  EXPECT_EQ(amount(dialog)->text(), u"25000") << "the amount starts at what was paid";
  amount(dialog)->selectAll();
  // 30,000 is more than the 25,000 paid. The button stays enabled, and the sum is cut down when it
  // is stored instead of being refused.
  QTest::keyClicks(amount(dialog), u"30000"_s);
  ASSERT_TRUE(dialog->confirmButton()->isEnabled());
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);

  const auto returns = shop.box(boxes::purchaseReturns).records();
  ASSERT_EQ(returns.size(), 1u);
  EXPECT_EQ(returns.front()->settlement, u"refund");
  EXPECT_EQ(returns.front()->settlementAmount, 25'000) << "held to what was paid";
  EXPECT_TRUE(shop.box(boxes::phones).get(u"p1"_s)->isDeleted);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"Vivo Y27 sent back to the supplier.");
  // Leaving the page is not immediate: the step is recorded only once the event loop has run,
  // hence the wait before front() is read.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !navigator.steps.empty(); }));
  EXPECT_EQ(navigator.steps.front().kind, test::RecordingNavigator::Step::replace);
  EXPECT_EQ(navigator.paths(), QStringList{route::khata});

  Observable<QString> everyShop;
  DesktopPurchaseReturnsPage returnsPage(shop.dovra, everyShop);
  ASSERT_EQ(returnsPage.rows().rowCount(), 1);
  // The list values a return at the buy price of 40,000, not at the 25,000 refunded.
  EXPECT_EQ(returnsPage.rows().index(0, PurchaseReturnRows::amount).data().toString(), u"PKR 40,000");
  EXPECT_EQ(ui::figureOn(returnsPage, u"Total value returned"_s), u"PKR 40,000");
}

TEST_F(SupplierReturn, ARefusalKeepsTheDialogOpenAndTheListHidesCostsWithoutTheRight) {
  // Signing in comes before openDialog so that the page is built for this user, who holds the view
  // permission and nothing else.
  test::signIn(shop, test::userOf(u"u2"_s, u"staff"_s));
  Access::remember(u"u2"_s, QStringList{permission::khataView});
  auto* dialog = openDialog();
  ASSERT_NE(dialog, nullptr);
  QTest::mouseClick(buttonOf(dialog, u"Settled outside Kelvaro"_s), Qt::LeftButton);
  QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
  EXPECT_TRUE(shop.box(boxes::purchaseReturns).records().empty());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Error");
  EXPECT_TRUE(dialog->isVisible()) << "what was chosen stays for another try";
  EXPECT_TRUE(dialog->confirmButton()->isEnabled());
  dialog->reject();
  // The closed dialog may outlive reject() for a while, so the test waits until the page has no
  // dialog child left.
  EXPECT_TRUE(QTest::qWaitFor([&] { return page->findChild<QDialog*>() == nullptr; }));
  EXPECT_TRUE(navigator.steps.empty());

  // The refusal stored nothing, so a return is put straight into the box to give the list a row.
  // The row is still listed for this user; its amount and the total turn into dashes.
  PurchaseReturnEntry entry;
  entry.clientId = u"r1"_s;
  entry.shopId = u"shop1"_s;
  entry.phoneLabel = u"Vivo Y27"_s;
  entry.returnedAt = Clock::now();
  entry.buyPrice = 40'000;
  entry.settlement = u"adjust"_s;
  shop.box(boxes::purchaseReturns).put(entry.clientId, entry);
  Observable<QString> shopId{u"shop1"_s};
  DesktopPurchaseReturnsPage returnsPage(shop.dovra, shopId);
  ASSERT_EQ(returnsPage.rows().rowCount(), 1);
  EXPECT_EQ(returnsPage.rows().index(0, PurchaseReturnRows::amount).data().toString(), u"—");
  EXPECT_EQ(ui::figureOn(returnsPage, u"Total value returned"_s), u"—");
}

}  // namespace
}  // namespace kelvaro
