/*
 * Builds the statements page over a test shop and checks the lock on the books, who may change it,
 * when the figures are worked out again and how the balance sheet is drawn. The fixture stocks one
 * phone and shows a host window; a test then signs in a user and sets a lock where it needs them,
 * and open() creates the page from that state. Changes reach the page through the event loop, so
 * settle() comes between an action and the checks on its result. The lock is also read back
 * through DateLock, independently of the page's texts.
 */
#include "desktop/reports/statements_screen.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>

#include <gtest/gtest.h>

#include "core/expenses/expense_list.h"
#include "desktop/reports/balance_sheet_view.h"
#include "modules/accounting/date_lock.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/composition_bar.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// Work done in one turn can queue more for the next, such as a refresh that then needs a layout,
// hence several turns.
void settle() {
  for (int turn = 0; turn < 3; ++turn) QApplication::processEvents();
}

/// A shop with a phone of 20,000 in stock; the clock stands at Monday 9 March 2026.
class Statements : public testing::Test {
protected:
  // The host is shown because a child widget is not visible while its parent is hidden, and the
  // page's refreshing depends on being shown.
  Statements() {
    records.phone({.id = u"p1"_s, .buyPrice = 20'000});
    host.resize(1200, 900);
    host.show();
  }
  // Kept out of the constructor so that a test can first sign someone in or set a lock, which the
  // page then finds when it is built.
  void open() {
    page = std::make_unique<StatementsScreen>(StatementsScreen::Parts{.dovra = shop.dovra,
                                                                      .directory = directory,
                                                                      .expenses = expenses,
                                                                      .shopId = shopId,
                                                                      .prompts = shop.prompts,
                                                                      .sync = sync},
                                              &host);
    page->show();
    settle();
  }
  // The order of the members matters: the records, directory and expenses are built from the shop,
  // and the directory also needs shopId.
  test::ShopFixture shop;
  test::ShopRecords records{shop};
  test::RecordingSync sync;
  Observable<QString> shopId{test::testShopId};
  LedgerDirectoryNotifier directory{shop.dovra, shopId};
  ExpenseList expenses{shop.box(boxes::expenses)};
  QWidget host;
  // Declared last and so destroyed first: the page leaves its parent host, and the objects it was
  // given outlive it.
  std::unique_ptr<StatementsScreen> page;
};

TEST_F(Statements, TheOwnerLocksTheBooksThroughYesterdayAndUnlocksThem) {
  test::signIn(shop, test::userOf(u"owner-1"_s, user_role::owner));
  open();
  EXPECT_EQ(page->statements().inputs().inventory, 20'000);
  EXPECT_EQ(page->lockStatus()->text(), u"Nothing is locked. Anyone can add or cancel entries for any date."_s);
  ASSERT_NE(page->lockButton(), nullptr);
  EXPECT_EQ(page->lockButton()->text(), u"Lock books up to…"_s);
  EXPECT_EQ(page->unlockButton(), nullptr);

  // The picker is handed back while still open, so the test can inspect its calendar. Accepting it
  // unchanged takes the date it opened on.
  ui::DialogFrame* picker = page->pickLock();
  ASSERT_NE(picker, nullptr);
  auto* calendar = picker->findChild<QCalendarWidget*>();
  EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 8)) << "opens on yesterday";
  EXPECT_EQ(calendar->maximumDate(), QDate(2026, 3, 8)) << "today can never be locked";
  picker->accept();
  settle();

  const DateLock lock(shop.dovra);
  // An empty result means that the date is refused. The lock covers the whole of its last day: 8
  // March at 18:00 is refused, while 9 March at 09:00 passes.
  EXPECT_FALSE(lock.check(test::testShopId, DateTime::local(2026, 3, 8, 18)).has_value())
      << "a voucher dated yesterday";
  EXPECT_TRUE(lock.check(test::testShopId, DateTime::local(2026, 3, 9, 9)).has_value());
  EXPECT_EQ(page->lockStatus()->text(),
            u"Entries dated on or before 08/03/2026 cannot be added, changed or cancelled."_s);
  EXPECT_EQ(page->lockButton()->text(), u"Change lock date"_s);
  ASSERT_NE(page->unlockButton(), nullptr);
  ASSERT_FALSE(shop.prompts.toasts.empty());
  EXPECT_EQ(shop.prompts.toasts.back().title, u"Books locked"_s);
  EXPECT_EQ(shop.prompts.toasts.back().message, u"08/03/2026"_s);

  page->unlockButton()->click();
  settle();
  EXPECT_FALSE(lock.lockedThrough(test::testShopId).has_value());
  EXPECT_EQ(page->lockStatus()->text(), u"Nothing is locked. Anyone can add or cancel entries for any date."_s);
  EXPECT_EQ(page->lockButton()->text(), u"Lock books up to…"_s);
  EXPECT_EQ(page->unlockButton(), nullptr);
}

// The right to change the lock has to be tested when the button is pressed, not only when the page
// is drawn, since the signed-in user can change in between.
TEST_F(Statements, TheLockIsTheOwnersAlsoWhenTheButtonWasDrawnForHim) {
  test::signIn(shop, test::userOf(u"owner-1"_s, user_role::owner));
  // Set before the page opens, so that the unlock button is drawn.
  DateLock(shop.dovra).set(test::testShopId, DateTime::local(2026, 3, 1));
  open();
  ASSERT_NE(page->unlockButton(), nullptr);
  // Someone else signs in while the page still shows the owner's buttons.
  auto staff = test::userOf(u"staff-1"_s, u"manager"_s);
  staff.canSeeBuyPrice = true;
  test::signIn(shop, staff);
  page->unlockButton()->click();
  settle();
  // The click left the lock as it was, and the picker does not open for this user either.
  EXPECT_EQ(DateLock(shop.dovra).lockedThrough(test::testShopId), DateTime::local(2026, 3, 1));
  EXPECT_EQ(page->pickLock(), nullptr);
}

TEST_F(Statements, StaffWhoMaySeeCostsSeeTheFiguresAndOnlyTheNote) {
  auto staff = test::userOf(u"staff-1"_s, u"manager"_s);
  staff.canSeeBuyPrice = true;
  test::signIn(shop, staff);
  DateLock(shop.dovra).set(test::testShopId, DateTime::local(2026, 3, 1));
  open();
  EXPECT_EQ(page->statements().inputs().inventory, 20'000);
  ASSERT_NE(page->sheetView(), nullptr);
  EXPECT_EQ(page->lockStatus()->text(),
            u"Entries dated on or before 01/03/2026 cannot be added, changed or cancelled."_s);
  EXPECT_EQ(page->lockButton(), nullptr);
  EXPECT_EQ(page->unlockButton(), nullptr);
  bool noteShown = false;
  // One matching label anywhere on the page is enough.
  for (auto* label : page->findChildren<QLabel*>()) noteShown |= label->text() == u"Only the owner can change this."_s;
  EXPECT_TRUE(noteShown);
}

// Two records are added before the event loop runs, so their notices have to be merged into one
// refresh. The count is compared with its value after opening, as opening may refresh too.
TEST_F(Statements, AChangeWhileShownWorksTheFiguresOutOnceAndAHiddenPageNever) {
  open();
  const int shown = page->refreshes();
  records.phone({.id = u"p2"_s, .buyPrice = 5'000});
  records.phone({.id = u"p3"_s, .buyPrice = 1'000});
  settle();
  EXPECT_EQ(page->refreshes(), shown + 1);
  // 20,000 + 5,000 + 1,000: the single refresh saw both new phones.
  EXPECT_EQ(page->statements().inputs().inventory, 26'000);
  page->hide();
  records.phone({.id = u"p4"_s, .buyPrice = 1'000});
  settle();
  EXPECT_EQ(page->refreshes(), shown + 1);
}

TEST(BalanceSheetBadges, TakeTheSingularForExactlyOne) {
  using Unit = BalanceSheetView::Unit;
  struct Case {
    qint64 count;
    Unit unit;
    QString shown;
  };
  // Zero takes the plural like any other count but one, and a badge without a unit is the bare
  // number.
  for (const auto& [count, unit, shown] : std::vector<Case>{{1, Unit::phones, u"1 phone"_s},
                                                            {1, Unit::people, u"1 person"_s},
                                                            {1, Unit::items, u"1 item"_s},
                                                            {0, Unit::items, u"0 items"_s},
                                                            {2, Unit::phones, u"2 phones"_s},
                                                            {7, Unit::none, u"7"_s}}) {
    EXPECT_EQ(BalanceSheetView::badgeText(count, unit), shown);
  }
}

TEST_F(Statements, TheCardsStandSideBySideFrom860PixelsAndAnEmptySheetHasNoComposition) {
  open();
  BalanceSheetView* sheet = page->sheetView();
  ASSERT_NE(sheet, nullptr);
  EXPECT_NE(sheet->findChild<QWidget*>(u"bs-today"_s), nullptr);
  // Captures the variable sheet by reference, so once sheet is set to the new view further down,
  // the same lambda searches that one.
  const auto line = [&](const QString& name) { return sheet->findChild<SheetLineView*>(name)->content(); };
  EXPECT_EQ(line(u"bs-new"_s).badge, u"1 phone"_s);
  // The only asset makes up the whole total, 20,000 of 20,000.
  EXPECT_EQ(line(u"bs-new"_s).share, 1.0);
  EXPECT_EQ(line(u"bs-cash"_s).badge, QString()) << "money has no count";
  EXPECT_EQ(line(u"bs-total-assets"_s).amount, u"PKR 20K"_s);
  // The kit's views have no meta-object of their own: they are found by name.
  auto* bar = dynamic_cast<ui::CompositionBarView*>(sheet->findChild<QWidget*>(u"bs-composition"_s));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->parts(), (std::vector<ui::CompositionPart>{{u"New mobile"_s, 20'000, ui::colour::primary}}));
  // On its own, at the width given.
  const std::unique_ptr<BalanceSheetView> alone(sheet);
  // Without a parent, no layout overrides the widths set here, and the unique_ptr becomes the
  // view's only owner. 859 and 860 are the two sides of the limit.
  alone->setParent(nullptr);
  alone->show();
  alone->resize(859, 900);
  EXPECT_FALSE(alone->sideBySide());
  alone->resize(860, 900);
  EXPECT_TRUE(alone->sideBySide());

  // Marking the only phone as deleted empties the stock and makes the page draw a new sheet, which
  // is why sheet is fetched again.
  shop.box(boxes::phones).update(u"p1"_s, [](PhoneRecord& phone) { phone.isDeleted = true; });
  settle();
  sheet = page->sheetView();
  EXPECT_EQ(sheet->findChild<QWidget*>(u"bs-composition"_s), nullptr);
  EXPECT_EQ(line(u"bs-new"_s).badge, u"0 phones"_s);
  // With total assets of zero the share must be 0.0, not the result of dividing zero by zero.
  EXPECT_EQ(line(u"bs-new"_s).share, 0.0);
}

}  // namespace
}  // namespace kelvaro
