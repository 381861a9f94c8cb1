/*
 * Checks the desktop dashboard, the Today page and the All Actions screen against a tiny shop
 * whose figures can be added up by hand. The fixture stores phones, a branch and an expense, then
 * open() signs a user in and builds books, service and page over that store, so a test must call
 * it before it reads a figure. Widgets are found by accessible name, text, tooltip or type, since
 * the page makes them again when its figures change. Changes to the clock, branch or store reach
 * the screen through the event loop, which is why the helpers process events before they read.
 */
#include "desktop/dashboard/dashboard_page.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/branches/branch_notifier.h"
#include "core/branches/branches.h"
#include "data/models/audit_event.h"
#include "data/models/expense_entry.h"
#include "desktop/dashboard/all_actions_screen.h"
#include "desktop/dashboard/dashboard_service.h"
#include "desktop/dashboard/share_day_summary.h"
#include "desktop/today/today_screen.h"
#include "modules/branches/phone_location.h"
#include "support/recording_navigator.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/shop_records.h"
#include "support/signed_in.h"
#include "support/widget_search.h"
#include "ui/charts/line_chart.h"
#include "ui/charts/trend_chart.h"
#include "ui/kit/action_card.h"
#include "ui/kit/alert_card.h"
#include "ui/today/today_strip_view.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using test::testShopId;

// The year is fixed, so the dates hold whatever day the tests run. Without a time it gives local
// midnight: at(3, 1) is 1 March at 00:00, and at(3, 9, 9, 30) is 9 March at 09:30.
DateTime at(int month, int day, int hour = 0, int minute = 0) {
  return DateTime::local(2026, month, day, hour, minute);
}

/// A small shop worked out by hand, on Monday 9 March 2026 at 10:00: a Samsung bought on 1 March and still in
/// stock, an Apple bought at 9:00 today and sold at 9:30 for 60,000, and a Samsung bought yesterday that stands in
/// the Saddar branch. Rent of 3,000 was paid today.
class DashboardPage : public testing::Test {
protected:
  DashboardPage() : records(shop) {
    // No sell date means the phone is in stock. The IMEI is spelled out because a later test
    // stores a second phone with the same one.
    records.phone({.id = u"old"_s, .buyPrice = 20'000, .buyDate = at(3, 1), .imei = u"356938035643809"_s});
    records.phone({.id = u"sold"_s,
                   .buyPrice = 50'000,
                   .buyDate = at(3, 9, 9),
                   .sellDate = at(3, 9, 9, 30),
                   .sellPrice = 60'000,
                   .brand = u"Apple"_s,
                   .model = u"iPhone 13"_s});
    // Neither stock phone names a brand, and the tests expect both under Samsung: 20,000 + 30,000
    // = 50,000.
    records.phone({.id = u"saddar"_s, .buyPrice = 30'000, .buyDate = at(3, 8, 15)});
    // The branch has to be added first, as placing the phone needs the id that comes back.
    saddar = Branches::add(shop.dovra, u"Saddar"_s)->id;
    PhoneLocation::place(shop.dovra, testShopId, u"saddar"_s, saddar);
    shop.box(boxes::expenses)
        .putValue(u"rent"_s, ExpenseEntry{u"rent"_s, testShopId, 3'000, u"Rent"_s, {}, at(3, 9, 8), false}.toMap());
  }

  // The shop id must be the one the records carry, so that the user and the books belong to the
  // same shop.
  static UserModel userOf(const QString& id, const QString& role) {
    UserModel user = test::userOf(id, role);
    user.shopId = testShopId;
    return user;
  }
  // Each object is built over the one before: session, books, service, page. The last
  // processEvents() matters, because the page shows its frame first and fills in its figures from
  // the event loop. To open a second time, release page, service and books in that order first;
  // otherwise the new books would replace the old ones while the old service still stands on them.
  void open(const UserModel& user = userOf(u"u1"_s, u"owner"_s)) {
    session = &test::signIn(shop, user);
    books = std::make_unique<ShopBooks>(shop.dovra, session, branches, shop.prompts, sync);
    service = std::make_unique<DashboardService>(*books, session);
    page = std::make_unique<DesktopDashboardPage>(*service, shop.prompts);
    page->resize(1400, 900);
    page->show();
    QApplication::processEvents();
  }
  // Sets both the stored choice and the observable that the books were given, so the two agree.
  // Passing nullopt goes back to the view of the whole shop.
  void showBranch(const OptionalText& branch) {
    Branches::select(shop.dovra, branch);
    branches.set({.currentId = branch});
    QApplication::processEvents();
  }
  /// The Today page over the signed-in shop, shown, with its figures in.
  std::unique_ptr<TodayScreen> shownToday() {
    // Needs open() first, as it dereferences service and books. The screen must be gone before
    // those two are reset.
    auto screen = std::make_unique<TodayScreen>(TodaySources{
        .dashboard = *service, .books = *books, .sync = sync, .prompts = shop.prompts, .open = [](const QString&) {}});
    screen->resize(1200, 900);
    screen->show();
    // Today's daily report is made on the shared pool and comes back through the event loop.
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    return screen;
  }
  // Events are processed first so that a pending redraw is in the answer. An empty string means no
  // card has that label, which differs from a card whose value is hidden and reads as a dash.
  QString figure(const QString& label) const {
    QApplication::processEvents();
    return page->figureOf(label);
  }
  /// The grey line under a figure card's value.
  QString subLine(const QString& label) const {
    QApplication::processEvents();
    // The colon is part of the match, so asking for SOLD does not find the card named "SOLD TODAY:
    // 1".
    for (const QWidget* widget : page->findChildren<QWidget*>()) {
      if (widget->accessibleName().startsWith(label + u": "_s)) return widget->accessibleDescription();
    }
    return {};
  }

  // Members are destroyed in reverse order, so the page goes first, then the service and the
  // books, and the shop they all stand on goes last. Keep this order when adding a member.
  test::ShopFixture shop;
  test::ShopRecords records;
  QString saddar;
  test::RecordingSync sync;
  Observable<BranchState> branches;
  // Not owned here, and null until open() or a test signs somebody in.
  AuthService* session = nullptr;
  std::unique_ptr<ShopBooks> books;
  std::unique_ptr<DashboardService> service;
  std::unique_ptr<DesktopDashboardPage> page;
};

TEST_F(DashboardPage, ShowsTheHandWorkedFiguresForTheWholeShopAndForABranch) {
  open();
  // The range also changes the labels: for today the card reads SOLD TODAY, for a longer period
  // just SOLD.
  page->chooseRange(DashboardRange::preset(DashboardRangePreset::today, Clock::now()));

  EXPECT_EQ(figure(u"IN STOCK"_s), u"2"_s);
  // In stock are the phones bought for 20,000 and 30,000. The Apple is sold, so its 50,000 counts
  // as bought today but not as stock.
  EXPECT_EQ(subLine(u"IN STOCK"_s), u"PKR 50,000 at cost"_s);
  EXPECT_EQ(figure(u"SOLD TODAY"_s), u"1"_s);
  EXPECT_EQ(subLine(u"SOLD TODAY"_s), u"PKR 60,000"_s);
  EXPECT_EQ(figure(u"BOUGHT TODAY"_s), u"1"_s);
  EXPECT_EQ(subLine(u"BOUGHT TODAY"_s), u"PKR 50,000"_s);
  EXPECT_EQ(figure(u"TODAY'S PROFIT"_s), u"+PKR 10,000"_s);
  EXPECT_EQ(figure(u"Expenses"_s), u"PKR 3,000"_s);
  // Sale less cost is 60,000 - 50,000 = 10,000, and the rent of 3,000 leaves 7,000. The profit
  // card above does not take the rent off.
  EXPECT_EQ(figure(u"Net profit"_s), u"PKR 7,000"_s);
  EXPECT_EQ(figure(u"Samsung"_s), u"PKR 50,000"_s) << "the two Samsungs in stock";

  // Seven days back from 9 March leave out the phone of 1 March. The other two cost 50,000 +
  // 30,000 = 80,000.
  page->chooseRange(DashboardRange::preset(DashboardRangePreset::last7Days, Clock::now()));
  EXPECT_EQ(figure(u"SOLD"_s), u"1"_s);
  EXPECT_EQ(figure(u"BOUGHT"_s), u"2"_s);
  EXPECT_EQ(subLine(u"BOUGHT"_s), u"PKR 80,000"_s);
  EXPECT_EQ(figure(u"PROFIT"_s), u"+PKR 10,000"_s);

  // The range stays at seven days, and only the phone placed in Saddar is left. The sale was not
  // made there, so sold and profit fall to zero while the cards remain.
  showBranch(saddar);
  EXPECT_EQ(figure(u"IN STOCK"_s), u"1"_s);
  EXPECT_EQ(subLine(u"IN STOCK"_s), u"PKR 30,000 at cost"_s);
  EXPECT_EQ(figure(u"SOLD"_s), u"0"_s);
  EXPECT_EQ(subLine(u"BOUGHT"_s), u"PKR 30,000"_s);
  EXPECT_EQ(figure(u"PROFIT"_s), u"+PKR 0"_s);
}

TEST_F(DashboardPage, TheTrendMovesFromTheOldRangeToTheNewOneAndEndsAtItsFigures) {
  open();
  // Searches again on each call instead of keeping a pointer, as a redraw may replace the chart.
  // With several charts the last one found wins.
  const auto trend = [this] {
    ui::LineChart* chart = nullptr;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
      if (auto* one = dynamic_cast<ui::LineChart*>(widget)) chart = one;
    }
    return chart;
  };
  ASSERT_NE(trend(), nullptr);
  ASSERT_EQ(trend()->drawn(0).size(), 30U) << "a point for each of the last 30 days";
  EXPECT_FALSE(trend()->moving()) << "the first figures are drawn where they stand";

  page->chooseRange(DashboardRange::preset(DashboardRangePreset::today, Clock::now()));
  QApplication::processEvents();
  ui::LineChart* today = trend();
  // The movement has to be seen before its end is awaited. Without this check a chart that jumped
  // straight to the new figures would pass too.
  ASSERT_TRUE(today->moving());
  ASSERT_TRUE(QTest::qWaitFor([today] { return !today->moving(); }));
  // A range of one day has one point in each series. The profit point is 60,000 - 50,000 and, like
  // the profit card, leaves the rent out.
  EXPECT_EQ(today->drawn(0), (std::vector<double>{60'000})) << "sales";
  EXPECT_EQ(today->drawn(1), (std::vector<double>{50'000})) << "purchases";
  EXPECT_EQ(today->drawn(2), (std::vector<double>{10'000})) << "profit";
}

TEST_F(DashboardPage, TheRingOfABranchWithoutPhonesIsAnEmptyTrack) {
  open();
  // What the ring draws once it has settled; empty while the card is being made again.
  const auto settled = [this]() -> std::vector<double> {
    // A missing ring and a moving ring both give an empty list, so the callers can simply wait
    // until the list is not empty.
    QApplication::processEvents();
    const ui::RingChart* ring = nullptr;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
      if (auto* one = dynamic_cast<ui::RingChart*>(widget)) ring = one;
    }
    if (!ring || ring->moving()) return {};
    return ring->drawn();
  };
  std::vector<double> drawn;
  // The assignment inside the condition keeps the very values that ended the wait, so the checks
  // below read a settled ring and not a later state.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !(drawn = settled()).empty(); }));
  EXPECT_GT(drawn[0], 0) << "the phones in stock";

  showBranch(Branches::add(shop.dovra, u"Gulberg"_s)->id);
  // Gives the change to the empty branch time to start. Without the pause, the wait below could be
  // met at once by a ring still at rest on the old branch's figures.
  QTest::qWait(300);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !(drawn = settled()).empty(); }));
  // The wait has proved that the list is not empty, so this loop does check something: the parts
  // are there, each with the value 0.
  for (const double part : drawn) EXPECT_EQ(part, 0) << "no part is drawn for 0 phones";
}

TEST_F(DashboardPage, TheRangeMenuMarksTheCurrentPeriodAndChangesIt) {
  open();
  // Found by its tooltip because its text is the current period and changes during the test.
  const auto rangeButton = [this] {
    for (auto* button : page->findChildren<QAbstractButton*>()) {
      if (button->toolTip() == u"Change the period these figures cover"_s) return button;
    }
    // The cast gives both returns the same type. A lambda with a deduced return type does not
    // compile when one return is a button pointer and the other a bare nullptr.
    return static_cast<QAbstractButton*>(nullptr);
  };
  ASSERT_NE(rangeButton(), nullptr);
  EXPECT_EQ(rangeButton()->text(), u"Last 30 days"_s);
  QTest::mouseClick(rangeButton(), Qt::LeftButton);
  QWidget* menu = QApplication::activePopupWidget();
  ASSERT_NE(menu, nullptr);

  QStringList entries;
  QAbstractButton* week = nullptr;
  for (auto* entry : menu->findChildren<QAbstractButton*>()) {
    // The current period is the one in bold. Writing that as a tick in the text lets one
    // comparison check the wording, the order and which entry is marked.
    entries << entry->text() + (entry->font().bold() ? u" ✓"_s : QString());
    EXPECT_EQ(entry->height(), 48);
    if (entry->text() == u"Last 7 days"_s) week = entry;
  }
  EXPECT_EQ(entries,
            (QStringList{u"Today"_s, u"Last 7 days"_s, u"Last 30 days ✓"_s, u"This month"_s, u"Custom dates…"_s}));
  ASSERT_NE(week, nullptr);
  QTest::mouseClick(week, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  EXPECT_EQ(service->stats().range().kind(), DashboardRangePreset::last7Days);
  EXPECT_EQ(rangeButton()->text(), u"Last 7 days"_s);
}

TEST_F(DashboardPage, TheProfitStandsBesideTheTrendAndTheActionsInOneLineFromTheirWidths) {
  open();
  const auto named = [this](const QString& start) -> QWidget* {
    for (auto* widget : page->findChildren<QWidget*>()) {
      // Hidden widgets are passed over, so a card that is not on screen cannot be measured by
      // mistake.
      if (widget->isVisible() && widget->accessibleName().startsWith(start)) return widget;
    }
    return nullptr;
  };
  const auto middleOf = [this](const QWidget* widget) {
    return widget->mapTo(page.get(), widget->rect().center()).y();
  };
  // Processes pending events and proves that the stock card is there, since widthLeft() uses the
  // result of named() without a null check.
  ASSERT_EQ(figure(u"IN STOCK"_s), u"2"_s);
  // The cards' row has all the width the page's margins and scroll bar leave.
  const auto widthLeft = [&] { return named(u"IN STOCK: "_s)->parentWidget()->width(); };
  const auto leave = [&](int width) {
    // Resizing by the difference normally lands on the wanted width at once, but the new layout
    // may change what the margins and scroll bar take, so it is tried up to three times. The
    // caller asserts the width afterwards.
    for (int tries = 0; tries < 3 && widthLeft() != width; ++tries) {
      page->resize(page->width() + width - widthLeft(), 900);
      QApplication::processEvents();
    }
  };

  const struct {
    int width;
    bool profitBeside;
    bool actionsInOneLine;
  } cases[] = {{1180, true, true}, {1179, true, false}, {1100, true, false}, {1099, false, false}};
  for (const auto& one : cases) {
    leave(one.width);
    ASSERT_EQ(widthLeft(), one.width);
    const QWidget* profit = named(u"PROFIT: "_s);
    ui::LineChart* trend = nullptr;
    for (QWidget* widget : page->findChildren<QWidget*>()) {
      if (auto* chart = dynamic_cast<ui::LineChart*>(widget); chart && chart->isVisible()) trend = chart;
    }
    ASSERT_NE(profit, nullptr);
    ASSERT_NE(trend, nullptr);
    // When the profit card is stacked above the trend, its middle is higher than the trend's top
    // edge. Side by side, the middle lies below that edge.
    EXPECT_EQ(middleOf(profit) < trend->mapTo(page.get(), QPoint()).y(), !one.profitBeside) << one.width;

    // In one line the till's button stands at the end of it, the share button beside it.
    QAbstractButton* sale = nullptr;
    for (auto* button : page->findChildren<QAbstractButton*>()) {
      if (button->isVisible() && button->text() == u"New Sale (POS)"_s) sale = button;
    }
    ASSERT_NE(sale, nullptr);
    const QWidget* row = named(u"IN STOCK: "_s)->parentWidget();
    const int rowEnd = row->mapTo(page.get(), QPoint(row->width(), 0)).x();
    // Right edges are compared in the page's coordinates, as the two widgets have different
    // parents. One pixel is allowed for rounding.
    EXPECT_EQ(std::abs(sale->mapTo(page.get(), QPoint(sale->width(), 0)).x() - rowEnd) <= 1, one.actionsInOneLine)
        << one.width;
  }
}

TEST_F(DashboardPage, ItsFrameIsShownBeforeTheFiguresAreWorkedOut) {
  // Repeats the steps of open() without its processEvents(), because that call would work out the
  // figures and hide the state under test.
  session = &test::signIn(shop, userOf(u"u1"_s, u"owner"_s));
  books = std::make_unique<ShopBooks>(shop.dovra, session, branches, shop.prompts, sync);
  service = std::make_unique<DashboardService>(*books, session);
  page = std::make_unique<DesktopDashboardPage>(*service, shop.prompts);
  page->resize(1400, 900);
  page->show();
  EXPECT_EQ(service->stats().computations(), 0);
  EXPECT_EQ(page->todayStrip(), nullptr);

  // Hidden before its turn came, it works nothing out; shown again, it fills once.
  page->hide();
  QApplication::processEvents();
  EXPECT_EQ(service->stats().computations(), 0);
  page->show();
  QApplication::processEvents();
  // The show before the hide and the show after it must together lead to one computation, not two.
  EXPECT_EQ(service->stats().computations(), 1);
  EXPECT_EQ(figure(u"IN STOCK"_s), u"2"_s);
  EXPECT_NE(page->todayStrip(), nullptr);
}

TEST_F(DashboardPage, AfterMidnightTodayIsTheNewDayOnTheCardsAndInTheSharedSummary) {
  open();
  page->chooseRange(DashboardRange::preset(DashboardRangePreset::today, Clock::now()));
  ASSERT_EQ(figure(u"SOLD TODAY"_s), u"1"_s);

  // Five minutes into Tuesday, with the page still open and its range still today. figure() then
  // lets the page react to the new date.
  shop.clock.set(at(3, 10, 0, 5));
  EXPECT_EQ(figure(u"SOLD TODAY"_s), u"0"_s) << "the page left open overnight shows the new day";
  EXPECT_EQ(subLine(u"SOLD TODAY"_s), u"PKR 0"_s);
  EXPECT_EQ(figure(u"TODAY'S PROFIT"_s), u"+PKR 0"_s);
  // Stock is what is on the shelf now, not what happened in the period, so a new day leaves it at
  // 2.
  EXPECT_EQ(figure(u"IN STOCK"_s), u"2"_s);

  page->shareDaySummary();
  const QString text = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(text.contains(u"10/03/2026"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"Sold: 0 phones"_s)) << "yesterday's sale is not today's: " << text.toStdString();
  ASSERT_FALSE(shop.prompts.toasts.empty());
}

TEST_F(DashboardPage, WithoutTheRightToSeeCostsNoCostOrProfitShows) {
  auto cashier = userOf(u"u2"_s, u"staff"_s);
  // Only the right to see costs is taken away. Counts and sale amounts have to remain, and amounts
  // that tell a cost become a dash or lose their card.
  cashier.canSeeBuyPrice = false;
  open(cashier);

  EXPECT_EQ(figure(u"IN STOCK"_s), u"2"_s) << "the count stays";
  EXPECT_EQ(subLine(u"IN STOCK"_s), u"PKR — at cost"_s);
  EXPECT_EQ(figure(u"Samsung"_s), u"PKR —"_s);
  EXPECT_EQ(figure(u"PROFIT"_s), QString()) << "no profit card";
  EXPECT_EQ(figure(u"Net profit"_s), QString());
  // The range is the default 30 days, which takes in the purchases of 1, 8 and 9 March, the phone
  // since sold included.
  EXPECT_EQ(figure(u"BOUGHT"_s), u"3"_s) << "the count of phones bought stays";
  EXPECT_EQ(subLine(u"BOUGHT"_s), u"PKR —"_s) << "what they cost is hidden, as on the purchase list";
  const auto shows = [&](const QString& text) {
    const auto labels = page->findChildren<QLabel*>();
    return std::ranges::any_of(labels, [&](const QLabel* label) { return label->text() == text; });
  };
  EXPECT_FALSE(shows(u"Purchases"_s)) << "the trend draws no spend on stock";
  EXPECT_FALSE(shows(u"Spend"_s));
  int charts = 0;
  for (const QWidget* widget : page->findChildren<QWidget*>()) {
    if (const auto* chart = dynamic_cast<const ui::LineChart*>(widget)) {
      ++charts;
      EXPECT_FALSE(chart->drawn(0).empty());
      // Series 0 holds the sales and series 1 the purchases. The latter has to be empty, not zero,
      // so that nothing is drawn for it.
      EXPECT_TRUE(chart->drawn(1).empty()) << "the sales alone";
    }
  }
  // Guards the loop above, which would pass without checking anything if no chart were found.
  EXPECT_EQ(charts, 1);

  page->shareDaySummary();
  const QString shared = QGuiApplication::clipboard()->text();
  EXPECT_FALSE(shared.contains(u"Profit"_s));
  // The amount 50,000 would give away a cost in two ways: it is the value of the stock and also
  // the price of the phone bought today.
  EXPECT_FALSE(shared.contains(u"50,000"_s)) << shared.toStdString();
}

TEST_F(DashboardPage, ACashiersDashboardAndTodayShowOnlyTheFiguresOfHisRights) {
  auto cashier = userOf(u"u2"_s, u"staff"_s);
  cashier.canSeeBuyPrice = false;
  cashier.canManageExpenses = false;
  // Rights are remembered under the user's id, and before open(), so that the first fill already
  // goes by them.
  Access::remember(u"u2"_s, QStringList{u"khata.view"_s, u"sales.view"_s});
  open(cashier);

  EXPECT_EQ(figure(u"SOLD"_s), u"1"_s);
  EXPECT_EQ(subLine(u"SOLD"_s), u"PKR 60,000"_s);
  // The card keeps its place and hides its amount, while the cash book strip below is left out
  // altogether.
  EXPECT_EQ(figure(u"PENDING QIST"_s), u"PKR —"_s) << "no right to the plans";
  EXPECT_EQ(page->todayStrip(), nullptr) << "no right to the cash book";

  const auto screen = shownToday();
  // A tile or a line names its figure, and what it reads, to the accessibility tools.
  const auto shownOnToday = [&](const QString& label) {
    const auto widgets = screen->findChildren<QWidget*>();
    return std::ranges::any_of(
        widgets, [&](const QWidget* widget) { return widget->accessibleName().startsWith(label + u": "_s); });
  };
  EXPECT_TRUE(shownOnToday(u"Sales today"_s));
  EXPECT_TRUE(shownOnToday(u"Warranties ending soon"_s));
  for (const QString& hidden : {u"Purchases today"_s, u"Profit today"_s, u"Expenses today"_s,
                                u"Qist to collect today"_s, u"Safe to spend this week"_s, u"Qist still pending"_s}) {
    EXPECT_FALSE(shownOnToday(hidden)) << hidden.toStdString();
  }
}

TEST_F(DashboardPage, WithoutTheKhataNoStockShowsOnTheDashboardTodayOrTheSharedSummary) {
  // A second copy of an IMEI in stock, which the owner is warned of.
  records.phone({.id = u"twin"_s, .buyPrice = 21'000, .buyDate = at(3, 2), .imei = u"356938035643809"_s});
  auto cashier = userOf(u"u2"_s, u"staff"_s);
  cashier.canSeeBuyPrice = false;
  cashier.canManageExpenses = false;
  Access::remember(u"u2"_s, QStringList{u"sales.view"_s});
  open(cashier);

  EXPECT_EQ(figure(u"SOLD"_s), u"1"_s) << "his own right stays";
  EXPECT_EQ(figure(u"IN STOCK"_s), u"—"_s);
  EXPECT_EQ(figure(u"BOUGHT"_s), u"—"_s);
  EXPECT_EQ(figure(u"Samsung"_s), QString()) << "no stock by brand";
  const auto shows = [&](const QString& text) {
    const auto labels = page->findChildren<QLabel*>();
    return std::ranges::any_of(labels, [&](const QLabel* label) { return label->text() == text; });
  };
  for (const QString& title : {u"Inventory split"_s, u"Stock value by brand"_s, u"Recently Added"_s}) {
    EXPECT_FALSE(shows(title)) << title.toStdString();
  }
  const auto alerts = [&] {
    const auto widgets = page->findChildren<QWidget*>();
    // Counts by type, so any alert card on the page is included. The today strip has such a card
    // as its banner, but it does not show for a cashier with these rights.
    return std::ranges::count_if(widgets, [](QWidget* widget) { return dynamic_cast<ui::AlertCardView*>(widget); });
  };
  EXPECT_EQ(alerts(), 0) << "no stock alert";

  page->shareDaySummary();
  const QString shared = QGuiApplication::clipboard()->text();
  EXPECT_TRUE(shared.contains(u"Sold: 1 phone"_s)) << shared.toStdString();
  for (const QString& hidden : {u"In stock"_s, u"Bought"_s, u"Customers owe you"_s, u"You owe suppliers"_s}) {
    EXPECT_FALSE(shared.contains(hidden)) << shared.toStdString();
  }

  {
    // The block ends the Today page here, before the service and the books it was built over are
    // released below.
    const auto screen = shownToday();
    EXPECT_EQ(screen->valueOf(u"Low or out of stock"_s), QString());
    EXPECT_NE(screen->valueOf(u"Warranties ending soon"_s), QString());
  }

  // With the khata the counts and the warning come back; the costs stay hidden.
  page.reset();
  // Released in the reverse of the order open() builds them, so nothing is left standing on an
  // object already gone.
  service.reset();
  books.reset();
  Access::remember(u"u2"_s, QStringList{u"sales.view"_s, u"khata.view"_s});
  open(cashier);
  // The phones old, twin and saddar. Their cost stays a dash, because that depends on the flag on
  // the user and not on the khata right.
  EXPECT_EQ(figure(u"IN STOCK"_s), u"3"_s);
  EXPECT_EQ(subLine(u"IN STOCK"_s), u"PKR — at cost"_s);
  EXPECT_TRUE(shows(u"Recently Added"_s));
  EXPECT_EQ(alerts(), 1) << "the copies of the IMEI";
}

TEST_F(DashboardPage, TheQuickLinksTabReplacesTheFiguresAndTheTabIsResetAtSignOut) {
  open();
  ASSERT_NE(page->todayStrip(), nullptr);
  page->showTab(dashboard_tab::quickLinks);
  QApplication::processEvents();
  EXPECT_EQ(page->todayStrip(), nullptr);
  EXPECT_EQ(figure(u"IN STOCK"_s), QString());

  // Behind the other tab the figures are not followed: a sale or a return to the page works nothing out.
  const qint64 computed = service->stats().computations();
  records.phone({.id = u"later"_s, .buyPrice = 20'000, .buyDate = Clock::now()});
  page->hide();
  page->show();
  QApplication::processEvents();
  EXPECT_EQ(service->stats().computations(), computed);
  page->showTab(dashboard_tab::dashboard);
  // Coming back to the tab makes up for what was missed, and the phone stored meanwhile is
  // counted.
  EXPECT_EQ(figure(u"IN STOCK"_s), u"3"_s);
  // The tab and the range are both moved off their defaults before signing out. Otherwise the
  // checks of the reset would pass with nothing reset.
  page->showTab(dashboard_tab::quickLinks);

  const DashboardRange week = DashboardRange::preset(DashboardRangePreset::last7Days, Clock::now());
  service->stats().setRange(week);
  session->clearSession();
  EXPECT_EQ(service->tab().value(), dashboard_tab::dashboard);
  EXPECT_EQ(service->stats().range().kind(), DashboardRangePreset::last30Days);
}

TEST_F(DashboardPage, TheShortcutPickerStandsInTheMiddleOfTheWindowAndFitsInIt) {
  open();
  page->showTab(dashboard_tab::quickLinks);
  // The smaller size is the one that tests the fit. With 24 pixels kept free on each side, 1024 by
  // 640 leaves 976 by 592, so a dialog of the full 640 height would not pass.
  for (const QSize size : {QSize(1400, 900), QSize(1024, 640)}) {
    page->resize(size);
    QApplication::processEvents();
    QAbstractButton* customize = nullptr;
    for (auto* button : page->findChildren<QAbstractButton*>()) {
      if (button->text() == u"Customize"_s) customize = button;
    }
    ASSERT_NE(customize, nullptr);
    QTest::mouseClick(customize, Qt::LeftButton);
    // The click returns while the dialog is still open, so it can be measured here.
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // The dialog's geometry is in screen coordinates, so the page's rectangle is moved there too.
    const QRect window(page->mapToGlobal(QPoint()), page->size());
    EXPECT_LE(dialog->width(), 620);
    EXPECT_LE(dialog->height(), 640);
    EXPECT_TRUE(window.adjusted(24, 24, -24, -24).contains(dialog->geometry())) << size.width();
    // Halving odd sizes can shift a centre by a pixel in each direction, hence the allowance of 2.
    EXPECT_LE((dialog->frameGeometry().center() - window.center()).manhattanLength(), 2) << size.width();
    // A modal dialog left open would keep the next round's click from reaching the page.
    dialog->reject();
    QApplication::processEvents();
  }
}

TEST_F(DashboardPage, AClosedTodayStripStaysAwayForTheDayAndReturnsTheNext) {
  open();
  ui::AlertCardView* strip = page->todayStrip()->banner();
  ASSERT_NE(strip, nullptr);
  QTest::mouseClick(strip->closeButton(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(page->todayStrip()->banner(), nullptr);

  page.reset();
  // A new page over the same service shows that the closing is remembered outside the page that
  // was closed.
  page = std::make_unique<DesktopDashboardPage>(*service, shop.prompts);
  page->show();
  QApplication::processEvents();
  EXPECT_EQ(page->todayStrip()->banner(), nullptr) << "closed for the rest of the day";

  // One minute past midnight is enough, as the closing counts for the calendar day and not for 24
  // hours.
  shop.clock.set(at(3, 10, 0, 1));
  page->hide();
  page->show();
  page->todayStrip()->refresh();
  EXPECT_NE(page->todayStrip()->banner(), nullptr);
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

TEST_F(DashboardPage, AllActionsIsReachedFromTheQuickLinksAndItsCardsLeadOnOrAct) {
  // Has to exist before the click, as it records the path that the page goes to.
  test::RecordingNavigator navigator;
  open();
  page->showTab(dashboard_tab::quickLinks);
  QApplication::processEvents();
  QAbstractButton* allActions = test::buttonOf(page.get(), u"All Actions"_s);
  ASSERT_TRUE(allActions);
  allActions->click();
  EXPECT_EQ(navigator.paths(), QStringList{u"/dashboard/all-actions"_s});

  // Declared before the screen, whose callback refers to it, so it outlives the screen.
  std::vector<std::vector<PhoneRecord>> priceLists;
  AllActionsScreen screen({.dovra = shop.dovra,
                           .prompts = shop.prompts,
                           .shopId = testShopId,
                           .open = [&](const QString& path) { navigator.push(path); },
                           .shareDaySummary = [&] { shareDaySummary(*service, shop.prompts); },
                           .openPriceList = [&](std::vector<PhoneRecord> phones) { priceLists.push_back(phones); }});
  const auto card = [&](const QString& title) -> ui::ActionCardView* {
    for (auto* view : screen.findChildren<QAbstractButton*>()) {
      // Gives null both when no button has the title and when that button is not an action card.
      if (view->text() == title) return dynamic_cast<ui::ActionCardView*>(view);
    }
    return nullptr;
  };
  ASSERT_TRUE(card(u"Repair Ticket"_s));
  card(u"Repair Ticket"_s)->click();
  EXPECT_EQ(navigator.paths().back(), u"/repairs"_s);

  card(u"Price List"_s)->click();
  EXPECT_TRUE(priceLists.empty()) << "no phone in stock has a retail price";
  EXPECT_EQ(shop.prompts.toasts.back().title, u"No priced phones"_s);
  // One of the two phones in stock gets a price. That is enough to open the list, which is then
  // handed both phones.
  shop.box(boxes::phones).update(u"old"_s, [](PhoneRecord& phone) { phone.retailPrice = 25'000; });
  card(u"Price List"_s)->click();
  ASSERT_EQ(priceLists.size(), 1u);
  EXPECT_EQ(priceLists.front().size(), 2u) << "every phone in stock, as the document leaves out the unpriced";

  page->shareDaySummary();
  const QString fromDashboard = QGuiApplication::clipboard()->text();
  // Cleared between the two shares. Otherwise the text left by the dashboard would satisfy the
  // comparison even if the card copied nothing.
  QGuiApplication::clipboard()->clear();
  card(u"Share day summary"_s)->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), fromDashboard);
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

TEST_F(DashboardPage, TodayShowsTheDaysMoneyAlertsAndTheNewDayPastMidnight) {
  AuditEvent belowCost;
  belowCost.clientId = u"a1"_s;
  belowCost.shopId = testShopId;
  belowCost.at = at(3, 9, 9, 31);
  belowCost.userName = u"Sana"_s;
  belowCost.action = u"sale.below_cost"_s;
  belowCost.summary = u"Sold Apple iPhone 13 below cost (cost 41000)"_s;
  shop.box(boxes::auditEvents).put(belowCost.clientId, belowCost);

  // Two cases sold at 1,000 (bought at 600) and one of them brought back.
  records.movement({.id = u"case-sold"_s, .quantity = -2, .unitPrice = 1'000, .unitCost = 600, .date = at(3, 9, 11)});
  records.movement({.id = u"case-back"_s,
                    .kind = movement_kind::returnIn,
                    .quantity = 1,
                    .unitPrice = 1'000,
                    .unitCost = 600,
                    .date = at(3, 9, 12)});
  open();
  auto screen = shownToday();
  // 61,000 in all. Goods brought back lower the sales and are not counted as purchases, which stay
  // at the 50,000 paid for the phone.
  EXPECT_EQ(screen->figures().sales, 60'000 + 2'000 - 1'000);
  EXPECT_EQ(screen->figures().purchases, 50'000);
  EXPECT_EQ(screen->figures().expenses, 3'000);
  // Each case earns 1,000 - 600 = 400, so two sold give 800 and the return takes back 400, for a
  // profit of 10,400.
  EXPECT_EQ(screen->figures().profit, 10'000 + 800 - 400);
  ASSERT_EQ(screen->figures().summary.alerts.size(), 1u);
  // The owner reads the stored text whole, with the cost in it.
  EXPECT_EQ(screen->figures().summary.alerts.front().summary, belowCost.summary);

  showBranch(saddar);
  screen = shownToday();
  EXPECT_EQ(screen->figures().sales, 0) << "the sale was made at the main branch";

  shop.clock.set(at(3, 10, 0, 5));
  QApplication::processEvents();
  // Back to the whole shop, so the zero below comes from the new day and not from Saddar, which
  // had no sales anyway.
  showBranch(std::nullopt);
  screen = shownToday();
  EXPECT_EQ(screen->figures().sales, 0) << "past midnight the figures are the new day's";
  EXPECT_EQ(screen->figures().expenses, 0);
}

TEST_F(DashboardPage, TodayShownFollowsASaleMadeMeanwhile) {
  open();
  const auto screen = shownToday();
  // Kept as a starting point, so the check below measures only what the new sale adds.
  const Rupees pending = screen->figures().qistPending;
  EXPECT_EQ(screen->valueOf(u"Warranties ending soon"_s), u"0"_s);

  // The dereference makes a copy, so the warranty reaches the shop only with the put() below,
  // which replaces the record under the same id.
  PhoneRecord sold = *records.phone(
      {.id = u"plan"_s, .sellDate = at(3, 9, 9, 45), .sellPrice = 30'000, .qist = true, .installmentPaid = 5'000});
  sold.warrantyDays = 7;
  shop.box(boxes::phones).put(sold.clientId, sold);
  // The box tells of the sale, then the ledger directory of its change; the day's report made again comes back.
  QApplication::processEvents();
  QApplication::processEvents();
  QThreadPool::globalInstance()->waitForDone();
  QApplication::processEvents();
  // The buyer paid 5,000 of 30,000, so 25,000 is still to come.
  EXPECT_EQ(screen->figures().qistPending, pending + 25'000);
  EXPECT_EQ(screen->valueOf(u"Warranties ending soon"_s), u"1"_s);
}

TEST_F(DashboardPage, ACashierWithoutTheBuyPriceRightSeesNoProfitAndNoCostInAnAlert) {
  // The last argument says whether the reader may see costs. Without that right the closing
  // bracket with the cost is dropped, along with the space before it; with it the text comes back
  // unchanged.
  EXPECT_EQ(shownAlertSummary(u"Sold A15 below cost (cost 41000)"_s, false), u"Sold A15 below cost"_s);
  EXPECT_EQ(shownAlertSummary(u"Deleted phone Vivo Y21 (bought PKR 15000)"_s, false), u"Deleted phone Vivo Y21"_s);
  EXPECT_EQ(shownAlertSummary(u"Sold A15 below cost (cost 41000)"_s, true), u"Sold A15 below cost (cost 41000)"_s);

  auto cashier = userOf(u"u2"_s, u"staff"_s);
  cashier.canSeeBuyPrice = false;
  open(cashier);
  const auto screen = shownToday();
  // The figure itself is zero, not merely left off the screen, though the shop made 10,000 that
  // day.
  EXPECT_EQ(screen->figures().profit, 0);
  // Both spellings are looked for, as label texts are compared with their case.
  for (const QLabel* label : screen->findChildren<QLabel*>()) {
    EXPECT_NE(label->text(), u"PROFIT TODAY"_s);
    EXPECT_NE(label->text(), u"Profit today"_s);
  }
}

}  // namespace
}  // namespace kelvaro
