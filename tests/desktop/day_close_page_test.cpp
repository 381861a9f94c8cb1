/*
 * Checks the page on which a shop counts its cash drawer and closes the day. The fixture writes an
 * account and three vouchers into the store and only then builds the page, so its first summary
 * already holds them. The tests type a count, press save and compare three things: the summary,
 * the texts on the page and the stored close. Later changes to the store, branch or clock reach
 * the page through the event loop, so settle() comes before the checks that depend on them.
 */
#include "desktop/accounting/day_close_page.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/branches/branches.h"
#include "modules/accounting/accounting_notifier.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/stored_invoice_returns.h"
#include "ui/kit/button.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::ShopFixture;

/// Lets the store tell its changes, and the page redraw for them.
void settle() {
  // One turn may not be enough, as handling one event can queue another: the store's news leads to
  // a redraw.
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// A drawer opened with 2,000 that took 1,000 yesterday; today a phone sold for 3,000 through the cash book and
/// 500 went out for tea. Nobody is signed in (the owner), so the closes are of every shop's books.
class DayClosePage : public testing::Test {
protected:
  DayClosePage() {
    Account drawer;
    drawer.clientId = u"a-cash"_s;
    drawer.shopId = test::testShopId;
    drawer.name = u"Cash Drawer"_s;
    drawer.openingBalance = 2'000;
    shop.box(boxes::accounts).put(drawer.clientId, drawer);
    // Dated yesterday, so it is part of today's opening cash, 2,000 + 1,000 = 3,000, and not of
    // today's takings.
    voucher(u"v-yesterday"_s, voucher_type::receive, 1'000, ShopFixture::startTime().addDays(-1));
    // Has an id in the cash book's form, and the summary is expected to list it as Cash sales.
    voucher(u"cb:sale:phone-1:3000:cash"_s, voucher_type::receive, 3'000, ShopFixture::startTime());
    voucher(u"v-tea"_s, voucher_type::payment, 500, ShopFixture::startTime());
    host.resize(1300, 900);
    // A widget counts as visible only when its parents are shown, so the host must be shown for
    // the isVisible() checks to mean anything.
    host.show();
    page = std::make_unique<DesktopDayClosePage>(shop.dovra, accounting, shop.prompts, &host);
    page->show();
  }
  // Writes straight to the store without going through the notifier, so no right is checked and no
  // branch is set.
  void voucher(const QString& id, const QString& type, Rupees amount, DateTime date) {
    Voucher made;
    made.clientId = id;
    made.shopId = test::testShopId;
    made.accountClientId = u"a-cash"_s;
    made.accountName = u"Cash Drawer"_s;
    made.number = id;
    made.type = type;
    made.amount = amount;
    made.date = made.createdAt = date;
    shop.box(boxes::vouchers).put(id, made);
  }
  void count(const QString& typed) {
    page->countedEdit()->clear();
    // Typed key by key, so the field can refuse a character. Setting the text from code would pass
    // by that check.
    QTest::keyClicks(page->countedEdit(), typed);
  }

  // The notifier refers to the members above it, so they must be declared first. The page comes
  // after its host and is therefore destroyed before it, which keeps the host from deleting it a
  // second time.
  ShopFixture shop;
  test::RecordingSync sync;
  test::StoredInvoiceReturns returns{shop.dovra};
  Observable<QString> shopId{test::testShopId};
  AccountingNotifier accounting{shop.dovra, shopId, shop.prompts, sync, returns};
  QWidget host;
  std::unique_ptr<DesktopDayClosePage> page;
};

TEST_F(DayClosePage, TheCountIsComparedToTheRupeeAndClosingTwiceLeavesOneClose) {
  const DayCloseSummary& summary = page->summary();
  EXPECT_EQ(summary.opening, 3'000);
  ASSERT_EQ(summary.inLines.size(), 1U);
  EXPECT_EQ(summary.inLines[0].label, u"Cash sales"_s);
  // Opening 3,000, plus 3,000 taken, less 500 paid out for tea.
  EXPECT_EQ(summary.expected(), 5'500);
  EXPECT_FALSE(page->differenceLabel()->isVisible()) << "nothing counted yet";

  count(u"4250"_s);
  // Counted less expected: 4,250 - 5,500 = -1,250. A negative difference reads as short.
  EXPECT_EQ(page->differenceLabel()->text(), u"Short by PKR 1,250"_s) << "to the rupee, whatever the amount format";
  count(u"12a"_s);
  EXPECT_EQ(page->countedEdit()->text(), u"12"_s) << "digits only";
  count(u"5500"_s);
  EXPECT_EQ(page->differenceLabel()->text(), u"Matches the books"_s);

  page->saveButton()->click();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Day closed"_s);
  EXPECT_EQ(page->saveButton()->text(), u"Update the count"_s);
  EXPECT_TRUE(page->alreadyCountedLabel()->isVisible());
  count(u"5300"_s);
  page->saveButton()->click();
  const auto closes = shop.box(boxes::dayCloses).records();
  // The second save replaces the day's close instead of adding one, and its difference is worked
  // out again: 5,300 - 5,500 = -200.
  ASSERT_EQ(closes.size(), 1U);
  EXPECT_EQ(closes[0]->countedCash, 5'300);
  EXPECT_EQ(closes[0]->difference, -200);
  EXPECT_EQ(page->alreadyCountedLabel()->text(), u"Already counted: PKR 5,300 (Short by PKR 200)"_s);
  ASSERT_EQ(page->recent().rowCount(), 1);
  // Row 0 is the only close, and column 1 holds its difference in words.
  EXPECT_EQ(page->recent().index(0, 1).data().toString(), u"Short by PKR 200"_s);
  count(u"5800"_s);
  page->saveButton()->click();
  EXPECT_EQ(page->alreadyCountedLabel()->text(), u"Already counted: PKR 5,800 (Extra PKR 300)"_s);
  EXPECT_EQ(page->recent().index(0, 1).data().toString(), u"Extra PKR 300"_s);
}

TEST_F(DayClosePage, AnotherDayHasItsOwnFiguresAndKeepsWhatWasTyped) {
  count(u"100"_s);
  page->countedEdit()->clear();
  EXPECT_FALSE(page->differenceLabel()->isVisible());
  // An empty field is not a count of zero: the save is refused with a message and nothing is
  // stored.
  page->saveButton()->click();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Count the drawer"_s);
  EXPECT_TRUE(shop.box(boxes::dayCloses).records().empty());

  count(u"3000"_s);
  page->showDay(ShopFixture::startTime().addDays(-1).toLocal().date());
  EXPECT_EQ(page->summary().opening, 2'000);
  // Yesterday opened with 2,000 and took 1,000. The 3,000 typed for today stays in the field and
  // is now compared with that day.
  EXPECT_EQ(page->summary().expected(), 3'000);
  EXPECT_EQ(page->differenceLabel()->text(), u"Matches the books"_s);
  EXPECT_EQ(page->saveButton()->text(), u"Close the day"_s);
}

TEST_F(DayClosePage, ACountTypedAcrossMidnightClosesTheDayItWasBegunFor) {
  const QDate monday = ShopFixture::startTime().toLocal().date();
  // From the start at 10:00 this leads to 23:55, and the ten minutes further down to 00:05 on the
  // next day.
  shop.clock.advance(std::chrono::hours(13) + std::chrono::minutes(55));
  page->countedEdit()->setFocus();
  QTest::keyClicks(page->countedEdit(), u"55"_s);
  shop.clock.advance(std::chrono::minutes(10));
  settle();
  // Typed without count(), which would clear the field first, and an empty field lets the page
  // move on to the new day. Together the keys make 5500.
  QTest::keyClicks(page->countedEdit(), u"00"_s);
  EXPECT_EQ(page->summary().day.toLocal().date(), monday) << "the page stays on the day being counted";
  EXPECT_EQ(page->differenceLabel()->text(), u"Matches the books"_s);
  QTest::mouseClick(page->saveButton(), Qt::LeftButton);
  const auto closes = shop.box(boxes::dayCloses).records();
  ASSERT_EQ(closes.size(), 1U);
  EXPECT_EQ(closes[0]->date.toLocal().date(), monday);
  EXPECT_EQ(closes[0]->countedCash, 5'500);

  // Once the count is cleared, the new day shows.
  page->countedEdit()->selectAll();
  QTest::keyClick(page->countedEdit(), Qt::Key_Backspace);
  EXPECT_EQ(page->summary().day.toLocal().date(), monday.addDays(1));
}

TEST_F(DayClosePage, ACashierWithoutTheRightToPostCannotCloseTheDay) {
  // The page is already open when the cashier signs in, so the right has to be checked at the
  // moment of saving.
  test::signIn(shop, test::userOf(u"cashier"_s, u"cashier"_s));
  Access::remember(u"cashier"_s, QStringList{u"accounting.view"_s});
  count(u"5500"_s);
  page->saveButton()->click();
  EXPECT_EQ(shop.prompts.toasts.back().title, u"No access"_s);
  EXPECT_TRUE(shop.box(boxes::dayCloses).records().empty());
  // The refusal keeps the typed count and leaves the button usable, so nothing has to be counted
  // again.
  EXPECT_EQ(page->countedEdit()->text(), u"5500"_s);
  EXPECT_TRUE(page->saveButton()->isEnabled());
}

// A branch counts its own drawer of the day on the whole opening balance; the close is the shop's, whichever
// branch counted last.
TEST_F(DayClosePage, TheFiguresFollowTheBranchShownAndTheCloseStaysTheShops) {
  const QString saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
  // Selected before the voucher is made, so that the voucher belongs to Saddar.
  Branches::select(shop.dovra, saddar);
  ASSERT_TRUE(accounting.addVoucher({.account = shop.box(boxes::accounts).get(u"a-cash"_s),
                                     .amount = 700,
                                     .date = ShopFixture::startTime(),
                                     .description = u"Screen guard"_s,
                                     .type = voucher_type::receive}));
  settle();
  // Yesterday's 1,000 is not Saddar's, so its opening is the account's 2,000 alone, and 700 taken
  // makes 2,700.
  EXPECT_EQ(page->summary().opening, 2'000);
  EXPECT_EQ(page->summary().totalIn(), 700);
  EXPECT_EQ(page->summary().expected(), 2'700);
  count(u"2700"_s);
  page->saveButton()->click();

  Branches::select(shop.dovra, std::nullopt);
  settle();
  // The 5,500 of the fixture plus Saddar's 700.
  EXPECT_EQ(page->summary().expected(), 6'200) << "the main branch sees every voucher";
  EXPECT_TRUE(page->alreadyCountedLabel()->isVisible());
  // The words come from the close as it was saved, 2,700 against 2,700, and are not worked out
  // again against the 6,200 now expected.
  EXPECT_EQ(page->alreadyCountedLabel()->text(), u"Already counted: PKR 2,700 (matched)"_s);
  EXPECT_EQ(shop.box(boxes::dayCloses).records().size(), 1U);
}

TEST_F(DayClosePage, TheDifferenceReadsShortMatchedOrExtra) {
  // No count gives no text, while a difference of exactly 0 is a result and says so.
  EXPECT_EQ(DesktopDayClosePage::differenceText(std::nullopt), QString());
  EXPECT_EQ(DesktopDayClosePage::differenceText(0), u"Matches the books"_s);
  EXPECT_EQ(DesktopDayClosePage::differenceText(-1'250), u"Short by PKR 1,250"_s);
  EXPECT_EQ(DesktopDayClosePage::differenceText(300), u"Extra PKR 300"_s);
}

}  // namespace
}  // namespace kelvaro
