/*
 * Drives the desktop vouchers page through its own buttons, form, filter and search box, then
 * checks the rows, figures and row actions that result. The fixture places one voucher straight in
 * the store, and record() adds others by filling in the modal form the page opens. Store changes
 * reach the page through the event queue, so recording, editing, cancelling and filtering are
 * followed by settle() before the page is read. Text typed in the search box is checked at once,
 * without that wait.
 */
#include "desktop/accounting/vouchers_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/interaction/loan_offer.h"
#include "documents/accounting/voucher_document.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/stored_invoice_returns.h"
#include "support/table_checks.h"
#include "ui/accounting/voucher_form_dialog.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/register_page.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

/// Lets the store tell its changes, and the page redraw for them.
void settle() {
  // Handling one event can post another, such as a redraw asked for by a store change, so one turn
  // is not relied on to finish the chain.
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// The shop "shop-1", nobody signed in (the owner), a cash drawer, the sale of a phone posted by the cash book as
/// CRV-000001, and the vouchers page over its books.
class VouchersPage : public testing::Test {
protected:
  VouchersPage() {
    host.resize(1300, 800);
    // A widget counts as visible only when its ancestors are shown too, and record() picks its
    // button by isVisible(), so the host has to be on screen as well as the page.
    host.show();
    Account drawer;
    drawer.clientId = u"a-cash"_s;
    drawer.shopId = test::testShopId;
    drawer.name = u"Cash Drawer"_s;
    shop.box(boxes::accounts).put(drawer.clientId, drawer);
    Voucher sale;
    sale.clientId = u"cb:sale:phone-1:3000:cash"_s;
    sale.shopId = test::testShopId;
    sale.accountClientId = drawer.clientId;
    sale.accountName = drawer.name;
    sale.number = u"CRV-000001"_s;
    sale.type = voucher_type::receive;
    sale.amount = 3'000;
    sale.date = sale.createdAt = ShopFixture::startTime();
    sale.description = u"Sale of Galaxy A15"_s;
    // Stored directly, not through the form, and before the page exists, so the page starts with
    // one row. Its number also takes the first place in the CRV series, which makes the first
    // typed receipt CRV-000002.
    shop.box(boxes::vouchers).put(sale.clientId, sale);
    page = std::make_unique<DesktopVouchersPage>(
        VoucherForm::Parts{.accounting = accounting, .ledgers = ledgers, .prompts = shop.prompts, .loans = loans},
        &host);
    page->show();
  }

  /// Opens the form from the page's button and saves what is typed.
  void record(const QString& button, const QString& amount, const QString& description, const QString& party = {}) {
    // With no early exit from the loop, the last visible button with this text wins. A failed
    // ASSERT leaves only this helper, not the test that called it, whose next lines still run.
    QAbstractButton* open = nullptr;
    for (auto* found : page->findChildren<QAbstractButton*>()) {
      if (found->text() == button && found->isVisible()) open = found;
    }
    ASSERT_TRUE(open) << button.toStdString();
    open->click();
    // This relies on click() returning while the form is still open; a form that ran its own
    // blocking loop would never let the next lines fill it in. With no modal widget, or one of
    // another type, the cast gives null and the check below stops the helper.
    auto* form = dynamic_cast<ui::VoucherFormDialog*>(QApplication::activeModalWidget());
    ASSERT_TRUE(form);
    // The amount goes in key by key, as a user would enter it, and is added to whatever the field
    // already holds, so the form must open with an empty amount.
    QTest::keyClicks(form->amountEdit(), amount);
    form->descriptionEdit()->setPlainText(description);
    if (!party.isEmpty()) form->nameEdit()->setText(party);
    form->confirmButton()->click();
    settle();
  }
  // Finds a voucher by its number, so that tests need not assume an order of rows. Gives -1 when
  // no row has it, which also serves to prove that a voucher has left the list.
  int rowOf(const QString& number) const {
    for (int row = 0; row < page->rows().rowCount(); ++row) {
      if (page->rows().voucherAt(row)->number == number) return row;
    }
    return -1;
  }
  QString figure(const QString& label) const {
    // The newest tiles are the last made: the ones before wait to be deleted.
    QString value;
    for (const QWidget* child : page->findChildren<QWidget*>()) {
      // A tile is read through its accessible name: for "Received: PKR 4,500" the label has 8
      // letters, the 2 skips the colon and space, and "PKR 4,500" remains. Later matches overwrite
      // earlier ones, and a label that no tile carries gives an empty string.
      if (child->accessibleName().startsWith(label + u": "_s)) value = child->accessibleName().mid(label.size() + 2);
    }
    return value;
  }
  const ui::TableView& table() const { return *page->view()->table()->table(); }

  // Members are destroyed in reverse order, so the page goes first, while the notifiers it refers
  // to still live. The host must stay above the page: destroyed first, it would delete the page as
  // its child, and the pointer would then delete it again.
  ShopFixture shop;
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{test::testShopId};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  LedgerDirectoryNotifier ledgers{shop.dovra, shopId};
  NoLoanOffer loans;
  QWidget host;
  std::unique_ptr<DesktopVouchersPage> page;
};

TEST_F(VouchersPage, TheAccountAndTheDetailsHaveTheirRoomWhileTheNumberDateAndAmountHaveTheirs) {
  record(u"Pay"_s, u"125000"_s, u"Rent of the shop for March, paid to the landlord in cash"_s, u"Haji Rasheed"_s);
  record(u"Receive"_s, u"45000"_s, u"Advance for two Galaxy A15 phones ordered for next week"_s);
  // The table's width in a wide window, beside the folded sidebar, and beside the open one in a window 1024 wide.
  for (const int width : {1250, 900, 690}) {
    // Reached through the view because the fixture's table() hands out a const reference, and
    // resizing needs a mutable one.
    ui::TableView& shown = *page->view()->table()->table();
    shown.resize(width, shown.height());
    ASSERT_GE(shown.rowCount(), 3);
    EXPECT_EQ(test::squeezedColumns(shown), QStringList()) << width;
    // The details share the most room while they are shown, and every number, day and amount stands whole in its
    // column.
    const QFontMetrics cells(ui::textFont(13.5, ui::Weight::bold));
    // Columns are laid out for the width the table has at this moment, so the span is asked for
    // again at each of the three widths.
    const auto spanOf = [&](int column) {
      const auto [left, right] = shown.columnSpan(column, shown.width());
      return right - left;
    };
    // The details column is expected from 860 up: shown at 1250 and 900, folded away at 690. Its
    // span is compared with column 2 only while it is shown.
    EXPECT_EQ(shown.shows(3), width >= 860) << width;
    if (shown.shows(3)) EXPECT_GT(spanOf(3), spanOf(2));
    for (int column : {1, 4}) {
      for (int row = 0; row < shown.rowCount(); ++row) {
        const QString text = shown.model()->index(row, column).data().toString();
        EXPECT_LE(cells.horizontalAdvance(text), spanOf(column)) << text.toStdString();
      }
    }
  }
}

TEST_F(VouchersPage, TypedVouchersAreNumberedAfterTheAutomaticOnesAndOnlyTheyCanBeChanged) {
  record(u"Receive"_s, u"1500"_s, u"Advance for a repair"_s, u"Bilal"_s);
  record(u"Pay"_s, u"20000"_s, u"Shop rent"_s);
  ASSERT_EQ(page->rows().rowCount(), 3);
  // Receipts and payments are numbered in separate series: the receipt follows the stored
  // CRV-000001, while the rent is the first of the CPV numbers.
  const int receipt = rowOf(u"CRV-000002"_s);
  const int rent = rowOf(u"CPV-000001"_s);
  const int sale = rowOf(u"CRV-000001"_s);
  // Stops the test here if a voucher is absent, so that -1 is never used as a row below.
  ASSERT_TRUE(receipt >= 0 && rent >= 0 && sale >= 0);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Payment recorded"_s);
  // Received is the stored 3,000 plus the typed 1,500; taking off the 20,000 of rent leaves a net
  // of -15,500.
  EXPECT_EQ(figure(u"Received"_s), u"PKR 4,500"_s);
  EXPECT_EQ(figure(u"Net movement"_s), u"PKR -15,500"_s);

  // The sale's voucher carries its badge and offers no edit and no cancel, only the lock and the slip.
  const auto& rows = page->rows();
  EXPECT_EQ(rows.data(rows.index(sale, VoucherRows::voucher), ui::TableRole::badge).toString(), u"Auto"_s);
  EXPECT_FALSE(rows.data(rows.index(sale, VoucherRows::voucher), Qt::ToolTipRole).toString().isEmpty());
  // The actions are addressed by position: 0 edits, 2 is the lock that explains an automatic
  // voucher, 3 cancels. Reordering them on the page means changing these indexes.
  const std::vector<ui::RowAction>& actions = table().rowActions();
  ASSERT_EQ(actions.size(), 4U);
  EXPECT_FALSE(actions[0].isShownOn(sale));
  EXPECT_TRUE(actions[2].isShownOn(sale));
  EXPECT_FALSE(actions[3].isShownOn(sale));
  EXPECT_TRUE(actions[0].isShownOn(rent) && actions[3].isShownOn(rent));
  actions[2].run(sale);
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Auto"_s);
  EXPECT_TRUE(shop.prompts.confirmations.empty());

  // The rent is edited in the form it opens, with what it holds.
  actions[0].run(rent);
  auto* form = dynamic_cast<ui::VoucherFormDialog*>(QApplication::activeModalWidget());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->amountEdit()->text(), u"20000"_s);
  EXPECT_EQ(form->descriptionEdit()->toPlainText(), u"Shop rent"_s);
  form->amountEdit()->setText(u"18000"_s);
  form->confirmButton()->click();
  settle();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Voucher updated"_s);
  // Still three vouchers, so the edit replaced the rent and did not add a second one.
  EXPECT_EQ(accounting.state().vouchers().size(), 3U);
  EXPECT_EQ(figure(u"Paid"_s), u"PKR 18,000"_s);

  // The receipt is cancelled once confirmed.
  shop.prompts.confirmAnswers = {true};
  // The row is looked up anew because the edit above may have moved it.
  actions[3].run(rowOf(u"CRV-000002"_s));
  settle();
  EXPECT_EQ(shop.prompts.confirmations.back().title, u"Cancel this voucher?"_s);
  EXPECT_EQ(shop.prompts.confirmations.back().cancelLabel, u"Keep it"_s);
  EXPECT_EQ(page->rows().rowCount(), 2);
  EXPECT_EQ(rowOf(u"CRV-000002"_s), -1);
}

TEST_F(VouchersPage, TheTypeFilterCountsInTheFiguresAndTheSearchOnlyNarrowsTheRows) {
  record(u"Pay"_s, u"700"_s, u"Tea"_s, u"Kamran"_s);
  ASSERT_EQ(page->rows().rowCount(), 2);

  page->typeInput()->combo()->setCurrentIndex(1);  // "Received"
  settle();
  EXPECT_EQ(accounting.state().typeFilter(), voucher_type::receive);
  EXPECT_EQ(page->rows().rowCount(), 1);
  // With payments filtered out nothing counts as paid, so the net movement equals what was
  // received.
  EXPECT_EQ(figure(u"Paid"_s), u"PKR 0"_s);
  EXPECT_EQ(figure(u"Net movement"_s), figure(u"Received"_s));

  page->typeInput()->combo()->setCurrentIndex(0);
  settle();
  QLineEdit* search = page->view()->searchEdit();
  // The three texts find the same payment by its party, its number and its description. The first
  // also shows that outer spaces and letter case are ignored.
  for (const QString& typed : {u"  KAMRAN "_s, u"cpv-0000"_s, u"tea"_s}) {
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    QTest::keyClicks(search, typed);
    ASSERT_EQ(page->rows().rowCount(), 1) << typed.toStdString();
    EXPECT_EQ(page->rows().voucherAt(0)->number, u"CPV-000001"_s);
  }
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(search, Qt::Key_Backspace);
  QTest::keyClicks(search, u"nothing like it"_s);
  EXPECT_EQ(page->rows().rowCount(), 0);
  EXPECT_EQ(figure(u"Paid"_s), u"PKR 700"_s) << "the search leaves the figures alone";

  // A name whose capital lower-cases into two letters, listed before the others, moves none of their texts.
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(search, Qt::Key_Backspace);
  record(u"Receive"_s, u"300"_s, u"Advance"_s, u"İmran"_s);
  // "İ" lower-cases to an "i" and a combining dot, so the five letters of "İmran" become six.
  // Positions counted on the original text would then be one off for the rows after it. "mran" is
  // in both İmran and Kamran, hence 2; the others belong to the payment alone.
  for (const auto& [typed, found] : {std::pair(u"mran"_s, 2), std::pair(u"kamran"_s, 1), std::pair(u"tea"_s, 1)}) {
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    QTest::keyClicks(search, typed);
    EXPECT_EQ(page->rows().rowCount(), found) << typed.toStdString();
  }
  // The search still holds "tea" here, so the one row left must be the payment; a shifted match
  // could give the right count with the wrong voucher.
  EXPECT_EQ(page->rows().voucherAt(0)->number, u"CPV-000001"_s);
}

}  // namespace
}  // namespace kelvaro
