/*
 * Sells a phone through the desktop page by typing, switching and clicking, then checks the stored
 * phone, the messages and where the page navigates. Each test first puts its phone and any credit
 * in the shop, then opens the page on a phone id. Helpers find inputs and switches by accessible
 * name and count only visible widgets, so a part that is hidden reads the same as one that is
 * absent. Covered are instalment sales, price checks, buyer credit, a failing write and an unknown
 * phone.
 */
#include "desktop/khata/mark_sold_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "l10n/app_trans.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/khata/after_sale_shop.h"
#include "modules/sales/invoice_book.h"
#include "support/dialog_closer.h"
#include "support/recording_navigator.h"
#include "support/widget_search.h"
#include "ui/fields/qist_block.h"
#include "ui/kit/button.h"
#include "ui/kit/cash_change.h"
#include "ui/kit/controls.h"
#include "ui/kit/field.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Holds the shop, its books and the page under test. The page is not built until `open` is called,
// so a test can prepare the records it should find.
class MarkSoldPage : public testing::Test {
protected:
  void open(const QString& phoneId = u"p1"_s) {
    page = std::make_unique<DesktopMarkSoldPage>(
        MarkSoldSources{.dovra = shop.shop.dovra,
                        .invoices = invoices,
                        .prompts = shop.shop.prompts,
                        .sync = shop.sync,
                        .customers = [](const QString&) { return std::vector<ui::PartyOption>(); },
                        .accounts = ui::PaymentAccountField::sourcesFor(accounts, shop.shopId, nullptr)},
        phoneId);
    page->resize(900, 1400);
    page->show();
    // Keyboard focus in Qt belongs to the active window, and the qist test moves focus to the down
    // payment by hand.
    QApplication::setActiveWindow(page.get());
    QCoreApplication::processEvents();
  }
  /// The input labelled `label`, as a user finds it.
  QLineEdit* input(const QString& label) const {
    for (auto* edit : page->findChildren<QLineEdit*>())
      if (edit->accessibleName() == label && edit->isVisible()) return edit;
    // Null when no visible input has that label. The label must match exactly: the buyer's name is
    // "Buyer Name" in a plain sale and "Buyer Name *" in a qist sale.
    return nullptr;
  }
  void type(const QString& label, const QString& text) {
    QLineEdit* edit = input(label);
    // A fatal assertion in a helper leaves only the helper; the test records the failure and
    // carries on after the call.
    ASSERT_NE(edit, nullptr) << label.toStdString();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // A part put on the page shows once the events are run.
    QCoreApplication::processEvents();
  }
  // Clicks rather than sets, so the switch is expected to be off beforehand. When no visible
  // switch has the name nothing is clicked and nothing fails here; the expectations that follow
  // have to show it.
  void turnOn(const QString& name) {
    for (auto* toggle : test::widgetsOf<ui::Switch>(page.get()))
      if (toggle->accessibleName() == name && toggle->isVisible()) QTest::mouseClick(toggle, Qt::LeftButton);
    QCoreApplication::processEvents();
  }
  // Joins the visible labels with a bar, which lets tests look for one message or, by comparing
  // the whole string, prove that nothing else is shown.
  QString shownTexts() const {
    QStringList shown;
    for (auto* label : page->findChildren<QLabel*>())
      if (label->isVisible()) shown << label->text();
    return shown.join(u'|');
  }
  QString lastToast() const {
    const auto& toasts = shop.shop.prompts.toasts;
    return toasts.empty() ? QString() : toasts.back().title + u": "_s + toasts.back().message;
  }

  // Order matters here: the books are built on the shop's store and the navigator is installed
  // from the member above it. The page comes last and is therefore destroyed first, before what it
  // was given.
  test::AfterSaleShop shop;
  InvoiceBook invoices{shop.shop.dovra};
  PaymentAccounts accounts{shop.shop.dovra};
  test::RecordingNavigator navigator;
  AppNavigator::Installed installed{navigator};
  std::unique_ptr<DesktopMarkSoldPage> page;
};

TEST_F(MarkSoldPage, AQistSaleNeedsItsCustomerThenRecordsOnceForADoublePress) {
  shop.phone({.id = u"p1"_s, .buyPrice = 8'000});
  open();
  type(u"Sell Price (PKR)"_s, u"10000"_s);
  turnOn(u"Sold on Qist?"_s);
  auto* qist = test::widgetsOf<ui::QistBlock>(page.get()).front();
  ASSERT_TRUE(qist->isVisible());
  qist->downPayment()->setFocus();
  QTest::keyClicks(qist->downPayment(), u"1000"_s);
  // Selecting first makes the 4 replace whatever number the field already holds.
  qist->installments()->selectAll();
  QTest::keyClicks(qist->installments(), u"4"_s);
  // The monthly instalment is (10,000 - 1,000) / 4 = 2,250.
  EXPECT_TRUE(shownTexts().contains(u"2,250"_s)) << shownTexts().toStdString();
  // The cash taken now is the down payment, not the price.
  ASSERT_NE(page->changeCalculator(), nullptr);
  page->changeCalculator()->set(1'000);
  EXPECT_EQ(page->changeCalculator()->caption(), QString("changeDue"_tr).toUpper());

  QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
  // The refusal appears both as a toast and on the page, and the phone stays unsold.
  EXPECT_EQ(lastToast(), u"Error: A qist sale needs the customer: enter the buyer name."_s);
  EXPECT_TRUE(shownTexts().contains(u"A qist sale needs the customer: enter the buyer name."_s));
  EXPECT_FALSE(shop.stored(u"p1"_s)->sellDate);

  type(u"Buyer Name *"_s, u"Bilal"_s);
  type(u"Buyer Phone (optional) *"_s, u"0300-1234567"_s);
  // Declared ahead of the clicks so that it is in place when the sale's dialog opens; it also
  // keeps the text of each dialog it saw.
  test::DialogCloser dialogs;
  QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
  // The second press follows without the test running events in between. It must add nothing: one
  // instalment record, one dialog and one navigation are expected below.
  QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
  QCoreApplication::processEvents();

  const auto sold = shop.stored(u"p1"_s);
  ASSERT_TRUE(sold->sellDate);
  EXPECT_TRUE(sold->isInstallment);
  EXPECT_EQ(sold->installmentPerMonth, 2'250);
  EXPECT_EQ(shop.shop.box(boxes::installments).records().size(), 1U) << "one down payment, for one sale";
  ASSERT_EQ(dialogs.seen.size(), 1);
  EXPECT_TRUE(dialogs.seen.front().contains(u"Bilal"_s));
  EXPECT_EQ(navigator.paths(), QStringList{u"/khata"_s});
  EXPECT_FALSE(page->confirmButton()->isEnabled()) << "the phone is sold: nothing more to confirm";
}

TEST_F(MarkSoldPage, ThePriceIsCheckedBeforeAnythingIsAsked) {
  shop.phone({.id = u"p1"_s});
  open();
  // An empty price and a price of 0 get different messages. Both appear on the page and not as
  // toasts, and the button stays enabled for another try.
  QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
  EXPECT_TRUE(shownTexts().contains(u"Sell Price (PKR) is required"_s));
  type(u"Sell Price (PKR)"_s, u"0"_s);
  QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
  EXPECT_TRUE(shownTexts().contains(u"Enter a valid price"_s));
  EXPECT_TRUE(shop.shop.prompts.toasts.empty());
  EXPECT_TRUE(page->confirmButton()->isEnabled());
  EXPECT_FALSE(shop.stored(u"p1"_s)->sellDate);
}

// The cashier collects what the cash book will record: the price less the buyer's credit set against it.
TEST_F(MarkSoldPage, UsingTheBuyersCreditLowersTheCashToCollect) {
  shop.phone({.id = u"p1"_s});
  // Gives Bilal 5,000 of credit in this shop, which the page offers only once his name has been
  // typed.
  shop.records.reversal(
      {.settlement = settlement_kind::credit, .settlementAmount = 5'000, .buyer = u"Bilal"_s, .shopId = shop.shopId});
  open();
  type(u"Sell Price (PKR)"_s, u"20000"_s);
  EXPECT_FALSE(shownTexts().contains(u"Use customer credit"_s));
  type(u"Buyer Name"_s, u"Bilal"_s);
  ASSERT_TRUE(shownTexts().contains(u"Use customer credit"_s));
  turnOn(u"Use customer credit"_s);

  ui::CashChangeCalculator* change = page->changeCalculator();
  ASSERT_NE(change, nullptr);
  // With the credit used, 20,000 - 5,000 = 15,000 is due, so this is the exact cash: the caption
  // already reads as change, and the change is zero.
  change->set(15'000);
  EXPECT_EQ(change->caption(), QString("changeDue"_tr).toUpper());
  EXPECT_EQ(change->value(), u"PKR 0"_s);

  // Another buyer has no credit: the box goes and the credit is no longer used.
  type(u"Buyer Name"_s, u"Asad"_s);
  EXPECT_FALSE(shownTexts().contains(u"Use customer credit"_s));
  EXPECT_FALSE(page->form().useCredit);
}

TEST_F(MarkSoldPage, AFailedWriteSaysSoAndFreesTheButton) {
  shop.phone({.id = u"p1"_s});
  open();
  type(u"Sell Price (PKR)"_s, u"20000"_s);
  // Set only after the phone is stored and the page is filled in, so that the failure falls on the
  // confirmation and not on the setup.
  shop.disk.failAt(1);
  QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
  QCoreApplication::processEvents();

  EXPECT_EQ(lastToast(), u"Error: Something went wrong. Please try again."_s);
  EXPECT_FALSE(shop.stored(u"p1"_s)->sellDate);
  EXPECT_TRUE(page->confirmButton()->isEnabled());
  EXPECT_FALSE(page->confirmButton()->isLoading());
  // The typed price survives the failure, and the page does not navigate away, so the user can
  // press again.
  EXPECT_EQ(input(u"Sell Price (PKR)"_s)->text(), u"20000"_s);
  EXPECT_TRUE(navigator.paths().isEmpty());
}

TEST_F(MarkSoldPage, APhoneThatIsNotThereShowsOnlyThatNoneIsSelected) {
  open(u"missing"_s);
  // Compares the whole string, so a single other visible label would fail the test.
  EXPECT_EQ(shownTexts(), u"No phone selected"_s);
}

}  // namespace
}  // namespace kelvaro
