/*
 * Drives the account transfer screen from its pickers and edits to the vouchers and balances that
 * result. The fixture stores two accounts, builds the accounting notifier over the same store and
 * then shows the page. Tests act through the widgets, let the events run, and compare balances,
 * toasts and the list of recent transfers. Refused attempts are checked for leaving the books and
 * the typed values alone.
 */
#include "desktop/accounting/account_transfer_page.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/date_lock.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/stored_invoice_returns.h"
#include "ui/kit/button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

/// Lets the store tell its changes, and the page redraw for them.
void settle() {
  // Several turns, because an event handled in one turn can post another that is handled in the
  // next.
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// The shop "shop-1", nobody signed in (the owner), with a drawer of 10,000 and a bank of 2,000.
class TransferPage : public testing::Test {
protected:
  TransferPage() {
    // The accounts are stored before the page is made, so its pickers can offer them from the
    // start.
    account(u"a-bank"_s, u"Bank"_s, 2'000);
    account(u"a-cash"_s, u"Cash Drawer"_s, 10'000);
    host.resize(1300, 800);
    host.show();
    page = std::make_unique<AccountTransferScreen>(shop.dovra, accounting, shop.prompts, &host);
    page->show();
  }

  // Putting a record under an id already in use replaces it, which is how a test makes an account
  // inactive. The type is cash for both accounts, the bank included.
  void account(const QString& id, const QString& name, Rupees opening, bool active = true) {
    Account account;
    account.clientId = id;
    account.shopId = test::testShopId;
    account.name = name;
    account.type = account_type::cash;
    account.openingBalance = opening;
    account.isActive = active;
    shop.box(boxes::accounts).put(id, account);
  }
  // The id must be in the box, as the result of get() is dereferenced unchecked.
  Rupees balance(const QString& id) const { return accounting.state().balanceOf(*shop.box(boxes::accounts).get(id)); }
  void choose(ui::DropdownInput* input, const QString& id) {
    const int at = input->combo()->findData(id, Qt::UserRole);
    // findData gives -1 for an account not offered. A failed ASSERT leaves only this helper, so
    // the test itself runs on.
    ASSERT_GE(at, 0) << id.toStdString();
    input->combo()->setCurrentIndex(at);
  }

  ShopFixture shop;
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{test::testShopId};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  QWidget host;
  // Declared last, so the page is destroyed before its parent window and the notifier it uses.
  // Were the host to go first, it would delete the page as its child and the pointer would delete
  // it again.
  std::unique_ptr<AccountTransferScreen> page;
};

TEST_F(TransferPage, MovesMoneyBetweenTwoAccountsAndListsTheTransferOnce) {
  choose(page->fromInput(), u"a-cash"_s);
  choose(page->toInput(), u"a-bank"_s);
  QTest::keyClicks(page->amountEdit(), u"4000"_s);
  QTest::keyClicks(page->noteEdit(), u"  deposit "_s);
  page->transferButton()->click();
  settle();

  // 10,000 - 4,000 leaves 6,000 in the drawer, and 2,000 + 4,000 makes 6,000 in the bank.
  EXPECT_EQ(balance(u"a-cash"_s), 6'000);
  EXPECT_EQ(balance(u"a-bank"_s), 6'000);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Transfer recorded"_s);
  EXPECT_TRUE(page->amountEdit()->text().isEmpty());
  EXPECT_TRUE(page->noteEdit()->text().isEmpty());
  ASSERT_EQ(page->recent().rowCount(), 1) << "the receipt side is not a second transfer";
  // The note was typed with spaces around it and is listed trimmed.
  EXPECT_EQ(page->recent().data(page->recent().index(0, AccountTransferRows::transfer), Qt::DisplayRole).toString(),
            u"Cash Drawer → Bank — deposit"_s);
  EXPECT_EQ(page->fromInput()->value().toString(), u"a-cash"_s) << "the accounts stay chosen";
  EXPECT_TRUE(page->fromInput()->combo()->currentText().startsWith(u"Cash Drawer · PKR "_s));
}

TEST_F(TransferPage, ARefusedTransferWritesNothingAndKeepsWhatWasTyped) {
  page->transferButton()->click();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Choose both accounts"_s);

  choose(page->fromInput(), u"a-cash"_s);
  choose(page->toInput(), u"a-cash"_s);
  QTest::keyClicks(page->amountEdit(), u"500"_s);
  page->transferButton()->click();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Choose two different accounts."_s);

  choose(page->toInput(), u"a-bank"_s);
  // Locking the books up to now covers the date of the transfer, so a form that is otherwise
  // complete is refused.
  DateLock(shop.dovra).set(test::testShopId, Clock::now());
  const auto told = shop.prompts.toasts.size();
  page->transferButton()->click();
  ASSERT_EQ(shop.prompts.toasts.size(), told + 1) << "one toast alone";
  EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::error);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Books locked"_s);
  EXPECT_EQ(page->amountEdit()->text(), u"500"_s);
  // Covers the three refused attempts together: no choice, the same account twice, and locked
  // books.
  EXPECT_TRUE(accounting.state().vouchers().empty());
  // The button must come back from its loading state after a refusal, or the user could not try
  // again.
  EXPECT_TRUE(page->transferButton()->isEnabled() && !page->transferButton()->isLoading());
}

TEST_F(TransferPage, AnAccountMadeInactiveLeavesThePickers) {
  choose(page->fromInput(), u"a-bank"_s);
  account(u"a-bank"_s, u"Bank"_s, 2'000, false);
  settle();
  // Either an invalid value or an empty text counts as no choice; what must not remain is the id
  // of the inactive account.
  EXPECT_FALSE(page->fromInput()->value().isValid() && !page->fromInput()->value().toString().isEmpty());
  EXPECT_EQ(page->fromInput()->combo()->findData(u"a-bank"_s, Qt::UserRole), -1);
}

}  // namespace
}  // namespace kelvaro
