/*
 * Tests the card that turns the automatic cash book on and off, together with the accounts page
 * that shows its effect. The shop starts with one cash sale and the cash book off; turning it on
 * opens a dialog, and confirming it makes the runner write the sale into a cash account. The tests
 * then let the event loop run and read the balances from the page's rows.
 */
#include "desktop/accounting/cash_book_card.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "desktop/accounting/accounts_page.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book_runner.h"
#include "support/box_revisions.h"
#include "support/cash_records.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/stored_invoice_returns.h"
#include "support/widget_search.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

// Part of the text is enough. Visibility is judged relative to the given widget, so a label counts
// even if that widget is not on screen itself.
bool shows(const QWidget& widget, const QString& text) {
  for (const QLabel* label : widget.findChildren<QLabel*>()) {
    if (label->isVisibleTo(&widget) && label->text().contains(text)) return true;
  }
  return false;
}

/// An evening at the shop: a phone sold for 3,000 cash this morning, the cash book still off, the accounts page open.
class CashBookCardTest : public testing::Test {
protected:
  CashBookCardTest() {
    // The phone is bought wholly on credit, so no cash goes out and the sale's 3,000 is the day's
    // whole cash movement.
    records.sellPhone(records.buyPhone({.price = 2'500, .credit = 2'500}), {.price = 3'000});
    runner.setShop(test::testShopId);
    host.resize(1366, 768);
    host.show();
    card = new CashBookCard(runner, shop.prompts);
    page = new DesktopAccountsPage(accounting, shop.prompts, card, &host);
    page->resize(1366, 768);
    page->show();
    settle();
  }

  // A missing account gives a text no balance can equal, so the check fails with a readable
  // reason.
  QString balanceOf(const QString& name, AccountRows::Column column = AccountRows::balance) {
    const AccountRows& rows = page->rows();
    for (int row = 0; row < rows.rowCount(); ++row) {
      if (rows.accountAt(row)->name == name) return rows.data(rows.index(row, column), Qt::DisplayRole).toString();
    }
    return u"(no row)"_s;
  }

  test::ShopFixture shop;
  test::CashRecords records{shop, test::testShopId};
  ExpenseList expenses{shop.box(boxes::expenses)};
  test::StoredInvoiceReturns returns{shop.dovra};
  test::RecordingSync sync;
  CashBookRunner runner{shop.dovra, expenses, returns, &sync, std::chrono::milliseconds(20)};
  Observable<QString> shopId{test::testShopId};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  // Declared after the services, the host is destroyed before them and takes its child page along.
  QWidget host;
  CashBookCard* card = nullptr;
  DesktopAccountsPage* page = nullptr;
};

TEST_F(CashBookCardTest, TheCashCountedIsWhatTheDrawerHoldsWithTheMorningsSaleInIt) {
  EXPECT_TRUE(shows(*card, u"Automatic cash book is off"_s));
  ui::DialogFrame* dialog = card->turnOn();
  QLineEdit* amount = test::visibleLineEdit(dialog);
  ASSERT_NE(amount, nullptr) << "no cash account yet, so the amount is asked";
  // The comma is typed on purpose and must be dropped.
  QTest::keyClicks(amount, u"5,000"_s);
  EXPECT_EQ(amount->text(), u"5000"_s) << "digits only";
  dialog->confirmButton()->click();
  settle();

  EXPECT_TRUE(runner.isEnabled());
  EXPECT_EQ(runner.since(), Clock::today());
  EXPECT_EQ(balanceOf(u"Cash Drawer"_s), u"PKR 5,000"_s);
  // The counted 5,000 already includes the morning's 3,000, so the opening balance is 5,000 -
  // 3,000 = 2,000; otherwise the sale would count twice.
  EXPECT_EQ(balanceOf(u"Cash Drawer"_s, AccountRows::opening), u"PKR 2,000"_s);
  EXPECT_TRUE(shows(*card, u"Automatic cash book is on"_s));
  EXPECT_TRUE(shows(*card, u"since 09/03/2026"_s));

  test::buttonOf(card, u"Turn off"_s)->click();
  settle();
  EXPECT_FALSE(runner.isEnabled());
  EXPECT_EQ(balanceOf(u"Cash Drawer"_s), u"PKR 5,000"_s) << "the vouchers made stay";
}

TEST_F(CashBookCardTest, AShopWithACashAccountOfItsOwnIsNotAskedAndCancellingWritesNothing) {
  const QString till = records.account(u"Till"_s, account_type::cash, 300);
  // Taken before the dialog opens, so it shows that neither opening nor cancelling it writes to
  // the store.
  const auto before = test::revisionsOf(shop);
  ui::DialogFrame* dialog = card->turnOn();
  EXPECT_EQ(test::visibleLineEdit(dialog), nullptr);
  EXPECT_TRUE(shows(*dialog, u"Cash will go to your account \"Till\"."_s));
  dialog->cancelButton()->click();
  settle();
  EXPECT_FALSE(runner.isEnabled());
  EXPECT_EQ(test::revisionsOf(shop), before);

  card->turnOn()->confirmButton()->click();
  settle();
  EXPECT_TRUE(runner.isEnabled());
  // An account that was there before keeps its opening balance, and the sale is added to it: 300 +
  // 3,000 = 3,300.
  EXPECT_EQ(shop.box(boxes::accounts).get(till)->openingBalance, 300);
  EXPECT_EQ(balanceOf(u"Till"_s), u"PKR 3,300"_s);
}

}  // namespace
}  // namespace kelvaro
