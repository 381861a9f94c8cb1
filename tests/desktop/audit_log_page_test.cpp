/*
 * Drives the desktop audit log page over a test shop's store and checks how many events it lists,
 * in what order, what its search finds and how it fits a short window. Events reach the store in
 * two ways: written straight into the box by a helper, or as a result of real voucher changes and
 * a day closing. The page picks them up from the store, so a test that writes while the page is
 * shown must let the event loop run before it reads the rows. The page is a child of the shown
 * host and is local to its test, so it is gone before the host and the shop are.
 */
#include "desktop/accounting/audit_log_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "core/services/store_boxes.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/day_closing.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "ui/kit/capped_scroll.h"
#include "ui/kit/register_page.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

/// Lets the store tell its changes, and the page redraw for them.
void settle() {
  // Work that a handler queues may wait for a later pass, so a single pass might deliver the
  // change and leave the redraw undone.
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

class AuditLogPage : public testing::Test {
protected:
  AuditLogPage() {
    host.resize(1200, 800);
    host.show();
  }
  // The number gives both the id and the minutes after the start time, so a higher number is a
  // later event: 349 falls 5 hours 49 minutes after the start.
  void event(int n, const QString& action, const QString& summary, OptionalText user = u"Asad"_s) {
    AuditEvent made;
    made.clientId = u"e-"_s + QString::number(n);
    made.shopId = test::testShopId;
    made.at = ShopFixture::startTime() + std::chrono::minutes(n);
    made.userName = std::move(user);
    made.action = action;
    made.summary = summary;
    shop.box(boxes::auditEvents).put(made.clientId, made);
  }

  ShopFixture shop;
  QWidget host;
};

TEST_F(AuditLogPage, ListsTheNewest300AndSearchesOnlyThemInAnyCase) {
  // Events 0 to 49 are cancels and 50 to 349 are closings, so a limit of 300 newest leaves out
  // exactly the cancels.
  for (int n = 0; n < 350; ++n) {
    event(n, n < 50 ? u"voucher.cancel"_s : u"day.close"_s, n < 50 ? u"Cancelled CRV-00%1"_s.arg(n) : u"Closed"_s);
  }
  DesktopAuditLogPage page(shop.dovra, &host);
  page.show();
  ASSERT_EQ(page.rows().rowCount(), 300);
  EXPECT_EQ(page.rows().eventAt(0).clientId, u"e-349"_s) << "newest first";

  QLineEdit* search = page.view()->searchEdit();
  QTest::keyClicks(search, u"Cancelled"_s);
  EXPECT_EQ(page.rows().rowCount(), 0) << "the cancels are among the 50 oldest";
  // Select all and Backspace empty the box by keys; without them the next text would be added to
  // the old one.
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(search, Qt::Key_Backspace);
  // The spaces around the text and its capitals must not matter: all 300 listed events have the
  // action day.close.
  QTest::keyClicks(search, u"  DAY.CLOSE "_s);
  EXPECT_EQ(page.rows().rowCount(), 300);
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(search, Qt::Key_Backspace);
  QTest::keyClicks(search, u"asad"_s);
  EXPECT_EQ(page.rows().rowCount(), 300);

  // An event written while the page is shown reaches it, and one without a user names nobody.
  QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
  // The search has to be empty here, since the next event has no user and "asad" would keep it out
  // of the rows.
  QTest::keyClick(search, Qt::Key_Backspace);
  event(400, u"voucher.edit"_s, u"Edited CPV-000001"_s, std::nullopt);
  settle();
  ASSERT_EQ(page.rows().eventAt(0).clientId, u"e-400"_s);
  EXPECT_EQ(page.rows().data(page.rows().index(0, AuditRows::who), Qt::DisplayRole).toString(), u"—"_s);
  EXPECT_EQ(AuditRows::whenText(DateTime::local(2025, 3, 7, 18, 5)), u"07/03/2025  18:05"_s);
}

// The evening's changes of money reach the open log as they are made, the latest on top.
TEST_F(AuditLogPage, ListsTheEveningsEditCancelAndCloseNewestFirst) {
  test::signIn(shop, test::userOf(u"owner-1"_s, u"owner"_s));
  // These three are declared before the notifier that is given them, so they are destroyed after
  // it.
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{test::testShopId};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  Account drawer;
  drawer.clientId = u"a-cash"_s;
  drawer.shopId = test::testShopId;
  drawer.name = u"Cash Drawer"_s;
  shop.box(boxes::accounts).put(drawer.clientId, drawer);
  // The drafts take the account as the box gives it back, not the local record that was put in.
  const auto account = shop.box(boxes::accounts).get(drawer.clientId);
  const VoucherDraft rent{
      .account = account, .amount = 5'000, .date = Clock::now(), .description = u"Rent"_s, .type = u"payment"_s};
  const auto paid = accounting.addVoucher(rent);
  const auto received = accounting.addVoucher(
      {.account = account, .amount = 1'000, .date = Clock::now(), .description = u"Qist"_s, .type = u"receive"_s});
  ASSERT_TRUE(paid && received);
  DesktopAuditLogPage page(shop.dovra, &host);
  page.show();

  // A minute passes before each change, so the edit, the cancel and the closing have different
  // times and their order does not hang on a tie.
  shop.clock.advance(std::chrono::minutes(1));
  VoucherDraft more = rent;
  more.amount = 5'500;
  ASSERT_TRUE(accounting.editVoucher(paid->clientId, more));
  shop.clock.advance(std::chrono::minutes(1));
  ASSERT_TRUE(accounting.cancelVoucher(received->clientId, u"Typed twice"_s));
  shop.clock.advance(std::chrono::minutes(1));
  // The books are read after the edit and the cancel, so the closing sums up the changed vouchers.
  const AccountingState& books = accounting.state();
  DayClosing::close(shop.dovra, test::testShopId,
                    DayClosing::summarize(books.accounts(), Clock::now(), books.vouchers()), 0, {}, u"owner-1 Khan"_s);
  settle();

  // At least three, because events from adding the two vouchers may stand below the ones checked.
  ASSERT_GE(page.rows().rowCount(), 3);
  EXPECT_EQ(page.rows().eventAt(0).action, u"day.close"_s);
  EXPECT_EQ(page.rows().eventAt(1).action, u"voucher.cancel"_s);
  EXPECT_EQ(page.rows().eventAt(2).action, u"voucher.edit"_s);
}

// In the room the shell leaves a page of a 1024 by 640 window, the log, which has no figures, shows its search whole
// under its header rather than a head that scrolls to reach it.
TEST_F(AuditLogPage, OnAShortWindowTheSearchStandsWholeUnderTheHeader) {
  event(1, u"voucher.cancel"_s, u"Cancelled CRV-000001"_s);
  host.resize(754, 584);
  DesktopAuditLogPage page(shop.dovra, &host);
  // The host has no layout to size its child, so the page is given the host's size by hand.
  page.resize(host.size());
  page.show();
  QTest::qWait(50);
  // The edit's parent is measured, so that the box around the text counts too and not just the
  // text field.
  QWidget* search = page.view()->searchEdit()->parentWidget();
  // A visible region leaves out what parents clip, so it equals the full rectangle only when no
  // edge is cut off.
  EXPECT_EQ(search->visibleRegion(), QRegion(search->rect())) << "the search box is in sight";
  ui::CappedScroll* head = nullptr;
  for (auto* area : page.findChildren<QScrollArea*>())
    if (!head) head = dynamic_cast<ui::CappedScroll*>(area);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->verticalScrollBar()->maximum(), 0) << "the head needs no scroll";
}

}  // namespace
}  // namespace kelvaro
