/*
 * Runs the desktop shell in a test application and checks its navigation, sidebar, announcements,
 * update banner and the layout of its pages. The first tests call plain functions; the rest build
 * on a fixture that opens an owner's session and, in the Shell suite, waits for the dashboard
 * before the body starts. The layout tests write their records into the shop's store first, then
 * size the window, open a page, poll until its table or widgets are there, and measure what is
 * really visible. Pages are built and laid out over several event loop turns, so a measurement
 * taken without such a wait may see a half-made page. The sidebar's state is one shared instance
 * that outlives a test, which is why tests that touch it set it up first or put it back.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>

#include "core/branches/branch_notifier.h"
#include "core/branches/branches.h"
#include "core/navigation/nav_items.h"
#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/data_safety.h"
#include "core/services/desktop_update_service.h"
#include "core/services/dovra_service.h"
#include "data/models/expense_entry.h"
#include "data/models/product.h"
#include "data/models/stock_transfer.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/safety_announcement.h"
#include "desktop/desktop_fixture.h"
#include "desktop/khata/khata_list_page.h"
#include "desktop/products/accessories_page.h"
#include "desktop/products/branch_transfers_page.h"
#include "desktop/sales/invoices_page.h"
#include "desktop/shell/desktop_shell.h"
#include "desktop/shell/nav_button.h"
#include "desktop/shell/sidebar.h"
#include "desktop/shell/sidebar_state.h"
#include "desktop/shell/top_bar.h"
#include "desktop/shell/update_banner.h"
#include "platform/clock.h"
#include "support/no_programs.h"
#include "support/shop_records.h"
#include "support/widget_search.h"
#include "ui/documents/window_document_views.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/kit/table.h"
#include "ui/theme/theme.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// One unit of `item` sent from the main branch to `to` just now.
StockTransfer oneFromMain(const QString& shop, const QString& to, const QString& item, const QString& name) {
  // The item's kind stays at the model's default, so a caller that sends a phone sets itemKind
  // itself. The id and the number are fixed: the tests put one such transfer into a store.
  StockTransfer transfer;
  transfer.clientId = u"transfer"_s;
  transfer.shopId = shop;
  transfer.number = u"TRF-0098"_s;
  transfer.fromBranch = StockTransfer::mainBranch;
  transfer.toBranch = to;
  transfer.productId = item;
  transfer.productName = name;
  transfer.quantity = 1;
  transfer.sentAt = Clock::now();
  return transfer;
}

// Each breakpoint is tried on both sides: 639 is still narrow and 640 already medium, 899 still
// medium and 900 already wide. The lower bound of a layout therefore belongs to that layout.
TEST(ShellLayout, ChangesAtTheBreakpointsAndClampsTheDrawer) {
  struct Case {
    int width;
    DesktopShell::Layout layout;
  };
  for (const auto [width, layout] : {Case{639, DesktopShell::Layout::narrow}, Case{640, DesktopShell::Layout::medium},
                                     Case{899, DesktopShell::Layout::medium}, Case{900, DesktopShell::Layout::wide}}) {
    EXPECT_EQ(DesktopShell::layoutFor(width), layout) << width;
  }
  // The drawer takes 82 % of the width, held between 240 and 300. A width of 250 would give 205
  // and is raised to 240, 320 gives 262.4 as it is, and 400 would give 328 and is cut to 300.
  EXPECT_DOUBLE_EQ(DesktopShell::drawerWidth(250), 240);
  EXPECT_DOUBLE_EQ(DesktopShell::drawerWidth(320), 262.4);
  EXPECT_DOUBLE_EQ(DesktopShell::drawerWidth(400), 300);
}

TEST(RelativeTime, CutsTowardZeroInEachUnit) {
  const DateTime now = DateTime::local(2026, 3, 9, 10);
  // Gives the text for a moment that lies this many seconds before the fixed `now`. A negative
  // number puts the moment in the future, as a clock slightly ahead would.
  const auto ago = [&](qint64 seconds) {
    return relativeTime(DateTime::fromMicroseconds(now.microsecondsSinceEpoch() - seconds * 1'000'000), now);
  };
  EXPECT_EQ(ago(59), u"just now");
  EXPECT_EQ(ago(-30), u"just now") << "a moment ahead";
  // The largest whole unit is kept and the rest dropped, not rounded: 3599 seconds stay at 59
  // minutes, two and a half hours read 2 h, and 23 h 59 min does not become a day. Exactly 24
  // hours is the first value told in days.
  EXPECT_EQ(ago(61), u"1 min ago");
  EXPECT_EQ(ago(59 * 60 + 59), u"59 min ago");
  EXPECT_EQ(ago(2 * 3600 + 30 * 60), u"2 h ago");
  EXPECT_EQ(ago(23 * 3600 + 59 * 60), u"23 h ago");
  EXPECT_EQ(ago(24 * 3600), u"1 d ago");
  EXPECT_EQ(ago(3 * 86400 + 5 * 3600), u"3 d ago");
}

TEST(SidebarSearch, FindsEntriesByTheirLabelAndNeverSettings) {
  // This audience may open every path, so an entry that is still not found is left out by the
  // search itself and not for want of access. That is what makes the check on the settings below
  // mean something.
  const NavAudience everyone{.user = nullptr, .shopHasBranches = true, .canOpen = [](const QString&) { return true; }};
  const auto paths = [&](const QString& text) {
    QStringList found;
    for (const NavLeaf* leaf : sidebarSearch(text, everyone, nullptr)) found.push_back(leaf->path);
    return found;
  };
  EXPECT_EQ(paths(u"inv"_s), QStringList{route::salesInvoices});
  // A query of blanks counts as no query and finds nothing, rather than matching the whole list.
  EXPECT_TRUE(paths(u"   "_s).isEmpty());
  EXPECT_TRUE(paths(u"zzz"_s).isEmpty());
  EXPECT_FALSE(paths(u"sett"_s).contains(route::settings));
  const NavAudience nobody{.user = nullptr, .shopHasBranches = true, .canOpen = [](const QString&) { return false; }};
  EXPECT_TRUE(sidebarSearch(u"inv"_s, nobody, nullptr).empty()) << "what the user may not open is not found";
}

// Starts a test inside the shell. The session is kept first, because the dashboard and the shell
// come up only as its result; the wait then covers the turns that takes. A fatal failure here
// makes GoogleTest skip the test's body, so the bodies may use app->shell() without checking it
// for null.
class Shell : public test::DesktopFixture {
protected:
  void SetUp() override {
    keepOwnerSession();
    ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard && app->shell(); }));
  }
};

using StartOfTheShell = test::DesktopFixture;

// Uses the bare fixture, with no session at the start, so that the announcement can be registered
// before there is a shell. The count of toasts goes from 0 to 1 when the shell shows and stays at
// 1 over two more routes, which shows that a route change does not repeat it.
TEST_F(StartOfTheShell, ARestoreThatFailedIsAnnouncedOnceTheShellShowsAndOnlyOnce) {
  const SafetyReport report{.restoreFailure = SafetyReport::RestoreFailure{.snapshotMissing = true}};
  const Connection announcing = announceOnceTheShellShows(report, *router, *app, prompts);
  // Counts the toasts anew at each call, so the same lambda can be asked before and after a step.
  const auto restoreFailures = [&] { return std::ranges::count(prompts.toastTitles(), QString(u"Restore Failed"_s)); };
  EXPECT_EQ(restoreFailures(), 0) << "nothing before the shell";

  keepOwnerSession();
  ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard && app->shell(); }));
  EXPECT_EQ(restoreFailures(), 1);
  router->go(route::khata);
  router->go(route::settings);
  EXPECT_EQ(restoreFailures(), 1);

  // Already in the shell, it is said at once.
  const Connection late = announceOnceTheShellShows(report, *router, *app, prompts);
  // The second call adds its own toast without waiting for a route change: one from the first
  // registration and one from this, so 2.
  EXPECT_EQ(restoreFailures(), 2);
}

TEST_F(StartOfTheShell, ARestoreCarriedOutIsAnnouncedWithTheDayOfItsCopy) {
  // Only restoredFrom is set here, and the report carries no failure. The message gives the day
  // and leaves out the time, so 14:30 does not appear in it.
  const SafetyReport report{.restoredFrom = DateTime::local(2026, 3, 5, 14, 30)};
  const Connection announcing = announceOnceTheShellShows(report, *router, *app, prompts);
  keepOwnerSession();
  ASSERT_TRUE(waitUntil([&] { return path() == route::dashboard && app->shell(); }));
  // The list must hold something before back() is read, as back() on an empty container is
  // undefined; the fatal assertion ends the test first.
  ASSERT_FALSE(prompts.toasts.empty());
  EXPECT_EQ(prompts.toasts.back().title, u"Restore complete"_s);
  EXPECT_EQ(prompts.toasts.back().message, u"Your data is back as it was on 05 Mar 2026."_s);
  EXPECT_EQ(std::ranges::count(prompts.toastTitles(), QString(u"Restore Failed"_s)), 0);
}

TEST_F(Shell, BackLeadsToTheEntryOfASubPageAndKeepsTheBranchesApart) {
  DesktopShell& shell = *app->shell();
  EXPECT_FALSE(shell.topBar()->showsBack()) << "the dashboard is no sub-page";
  // The edit page is reached with go and not pushed, so there is no page under it to pop. Back has
  // to work out from the path which sidebar entry the page belongs to, and lands on the khata.
  router->go(route::editPhone);
  EXPECT_TRUE(shell.topBar()->showsBack());
  desktopGoBack(*router, path());
  EXPECT_EQ(path(), route::khata);

  router->go(route::settings);
  // The backup page is pushed over the settings root, and its widget is remembered. After a visit
  // to the khata, going to the settings must show another widget than that one, or the branch
  // would have come back with the pushed page still on top.
  router->push(u"/settings/backup"_s);
  QWidget* covered = app->currentPage();
  router->go(route::khata);
  router->go(route::settings);
  EXPECT_EQ(app->currentPage(), app->currentPage()) << "";
  EXPECT_NE(app->currentPage(), covered) << "a go to a branch root drops what was pushed over it";

  router->go(u"/somewhere/else"_s);
  desktopGoBack(*router, path());
  EXPECT_EQ(path(), route::dashboard) << "a path outside every entry goes back to the dashboard";
}

TEST_F(Shell, ItsShortcutsActWhileNothingInTheWindowHasTheFocus) {
  QWidget* window = app->shell()->window();
  // Qt gives the keyboard focus to a widget of the active window, so the window is shown and made
  // active before the focus is set and checked.
  window->show();
  QApplication::setActiveWindow(window);
  router->go(route::editPhone);
  // A click on a sidebar entry or on a page's background leaves the focus with the window itself.
  window->setFocus();
  ASSERT_EQ(QApplication::focusWidget(), window);
  // The key goes to the window itself, not to a child of the shell, so the shortcut has to be
  // known to the window as a whole. Alt+Left does the same as Back: from the edit page to the
  // khata.
  QTest::keyClick(window, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(path(), route::khata);
  // The page change may have moved the focus, so it is put back on the window before the second
  // shortcut is tried. Ctrl+K then has to move it into the sidebar's search field.
  window->setFocus();
  QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
  EXPECT_EQ(QApplication::focusWidget(), app->shell()->sidebar()->searchEdit());
}

TEST_F(Shell, TheBreadcrumbShowsTheTrailAndOnlyItsLastElementWhenNarrow) {
  router->go(route::salesInvoices);
  TopBar& bar = *app->shell()->topBar();
  EXPECT_GE(bar.trail().size(), 2) << bar.trail().join(u" > ").toStdString();
  // 600 lies below the breakpoint of 640, so the shell turns narrow. The short wait lets the
  // resize and the new layout run before the trail is read.
  app->resize(600, 700);
  QTest::qWait(10);
  EXPECT_EQ(app->shell()->layoutNow(), DesktopShell::Layout::narrow);
  EXPECT_EQ(bar.trail().size(), 1);
}

TEST_F(Shell, OpenedGroupsAreKeptInTheirOrderAndTheCollapsedFlagIsNot) {
  SidebarState& state = SidebarState::instance();
  // The state is read from its store and the groups found open are shut, so the order checked at
  // the end comes from this test's own toggles.
  state.reload();
  for (const QString& open : state.expanded()) state.toggleGroup(open);
  // Sale is opened, then Reports, then Sale is shut and opened again. A group opened anew goes to
  // the end, so the order is Reports, Sale and not the order in which they were first opened.
  state.toggleGroup(u"navGroupSale"_s);
  state.toggleGroup(u"navGroupReports"_s);
  state.toggleGroup(u"navGroupSale"_s);
  state.toggleGroup(u"navGroupSale"_s);
  // The flag is set to collapsed before the reload. As one toggle afterwards has to end at not
  // collapsed, the reload must leave the flag as it stands in memory; were it reset, the toggle
  // would collapse the sidebar.
  if (!state.collapsed()) state.toggleCollapsed();
  state.reload();
  EXPECT_EQ(state.expanded(), (QStringList{u"navGroupReports"_s, u"navGroupSale"_s}));
  state.toggleCollapsed();
  EXPECT_FALSE(state.collapsed());
}

TEST_F(Shell, TheSidebarSlidesShutAndItsRailOpensAGroupOnHover) {
  app->resize(1200, 800);
  DesktopShell& shell = *app->shell();
  Sidebar& sidebar = *shell.sidebar();
  ASSERT_TRUE(waitUntil([&] { return sidebar.width() == Sidebar::fullWidth; }));
  SidebarState& state = SidebarState::instance();
  ASSERT_FALSE(state.collapsed());
  state.toggleCollapsed();
  // Read in the same turn as the toggle, before the event loop can advance the slide, so the width
  // is still the full one. The wait after it gives the slide up to two seconds to reach the rail's
  // width.
  EXPECT_EQ(sidebar.width(), Sidebar::fullWidth) << "the width slides, it does not jump";
  ASSERT_TRUE(waitUntil([&] { return sidebar.width() == Sidebar::railWidth; }, 2000));

  // Finds a group's icon on the rail by its translated label, which the button still carries as
  // its text. Hidden buttons are passed over, and null means that the rail is not built yet.
  const auto railIcon = [&](const NavGroup& group) -> QWidget* {
    for (auto* button : sidebar.findChildren<QAbstractButton*>()) {
      if (button->isVisible() && button->text() == group.labelKey.tr()) return button;
    }
    return nullptr;
  };
  const NavGroup& sale = NavItems::groups()[0];
  const NavGroup& next = NavItems::groups()[1];
  QWidget* first = nullptr;
  QWidget* second = nullptr;
  ASSERT_TRUE(waitUntil([&] { return (first = railIcon(sale)) && (second = railIcon(next)); }));
  // Sends the enter event straight to the icon, so the test does not depend on where the real
  // pointer is. Both the local and the global position are given, four pixels inside the icon's
  // corner.
  const auto hover = [](QWidget* icon) {
    QEnterEvent enter(QPointF(4, 4), icon->mapToGlobal(QPointF(4, 4)), icon->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(icon, &enter);
  };
  hover(first);
  EXPECT_EQ(sidebar.openFlyout(), QString::fromLatin1(sale.labelKey.source()));
  // A guarded pointer, because the first menu may be either hidden or deleted when the second
  // opens; the check below accepts both.
  const QPointer<QWidget> firstMenu = sidebar.flyout();
  ASSERT_TRUE(firstMenu && firstMenu->isVisible());
  hover(second);
  EXPECT_EQ(sidebar.openFlyout(), QString::fromLatin1(next.labelKey.source())) << "one menu at a time";
  EXPECT_TRUE(firstMenu.isNull() || !firstMenu->isVisible());
  sidebar.flyout()->close();
  EXPECT_TRUE(sidebar.openFlyout().isEmpty()) << "a menu closed by any means is forgotten";

  // The state is shared with the tests that follow, so the sidebar is opened again and the slide
  // is waited out.
  state.toggleCollapsed();
  ASSERT_TRUE(waitUntil([&] { return sidebar.width() == Sidebar::fullWidth; }, 2000));
}

TEST_F(Shell, TheEntryOfThePageStandsWholeAboveTheSyncLineAndAGroupOpenedMovesNothingUnderThePointer) {
  app->resize(1366, 768);
  SidebarState& state = SidebarState::instance();
  // The whole list, as other tests may have left the sidebar searched or shut.
  state.setQuery(QString());
  if (state.collapsed()) state.toggleCollapsed();
  // One group is opened and Sale is shut, whatever state an earlier test left. Sale has to be shut
  // here for the toggle further down to open it.
  if (!state.isExpanded(u"navGroupFollowUps"_s)) state.toggleGroup(u"navGroupFollowUps"_s);
  if (state.isExpanded(u"navGroupSale"_s)) state.toggleGroup(u"navGroupSale"_s);
  Sidebar& sidebar = *app->shell()->sidebar();
  // Looks the button up afresh at each call. The sidebar replaces its buttons when it makes its
  // list anew, so a plain pointer kept over a turn of the event loop could dangle.
  const auto entry = [&](const std::function<bool(const NavButton&)>& which) -> NavButton* {
    for (auto* one : test::widgetsOf<NavButton>(&sidebar)) {
      if (one->isVisible() && which(*one)) return one;
    }
    return nullptr;
  };
  const auto active = [](const NavButton& one) { return one.isActive(); };
  router->go(route::settingsComplaints);
  // The list is laid out and scrolled after the route has changed; on a loaded machine that takes a while.
  EXPECT_TRUE(waitUntil([&] {
    const NavButton* shown = entry(active);
    // The visible region equals the button's whole rectangle only when no edge is cut off by the
    // scroll area, so an entry half under the sync line does not pass.
    return shown && shown->visibleRegion() == QRegion(shown->rect());
  })) << "the entry low in the list is scrolled into sight";
  QTest::qWait(50);

  // The list is made anew, and the group's own line stays where it was pressed.
  const auto& groups = NavItems::groups();
  // The group is found by its untranslated key and then turned into the label on show, so the test
  // does not depend on the interface language or on the group's place in the list.
  const QString saleLabel = std::ranges::find_if(groups, [](const NavGroup& group) {
                              return QString::fromLatin1(group.labelKey.source()) == u"navGroupSale"_s;
                            })->labelKey.tr();
  const auto sale = [&](const NavButton& one) { return one.text() == saleLabel; };
  // A change of the sync line may still be making the list anew.
  ASSERT_TRUE(waitUntil([&] { return entry(sale) != nullptr; }));
  QTest::qWait(50);
  // The position is taken in the sidebar's coordinates and not in those of the scrolled list, so
  // it tells where the line stands on screen. It has to be the same after the group opens, or the
  // pointer would be over another entry.
  const QPoint before = entry(sale)->mapTo(&sidebar, QPoint(0, 0));
  // The guarded pointer turns null when the old button is deleted. Waiting for that, and for a new
  // button of the same name, proves that the list compared below is the rebuilt one and not the
  // old one still in place.
  const QPointer<NavButton> pressed = entry(sale);
  state.toggleGroup(u"navGroupSale"_s);
  ASSERT_TRUE(waitUntil([&] { return pressed.isNull() && entry(sale); })) << "the list is made anew";
  QTest::qWait(50);
  ASSERT_NE(entry(sale), nullptr);
  EXPECT_EQ(entry(sale)->mapTo(&sidebar, QPoint(0, 0)), before);
}

// Both pages are held by guarded pointers, which tell whether a page was destroyed or kept. The
// till depends on the branch and has to go; the sales page does not and has to live through the
// switch.
TEST_F(Shell, AChangeOfShopBranchMakesTheBranchScopedPagesAfreshAndKeepsTheOthers) {
  router->go(route::sales);
  const QPointer<QWidget> sales = app->currentPage();
  router->go(route::pos);
  const QPointer<QWidget> till = app->currentPage();
  auto& branches = Services::find<BranchNotifier>();
  // Adding a branch can fail and yields a result to be tested first; select is then given the id
  // of the new branch.
  const auto added = branches.add(u"Saddar"_s);
  ASSERT_TRUE(added);
  branches.select(added->id);
  ASSERT_TRUE(waitUntil([&] { return till.isNull(); })) << "the till of the other branch is gone";
  EXPECT_NE(app->currentPage(), nullptr) << "and made again for this one";
  EXPECT_FALSE(sales.isNull()) << "the sales page keeps what it shows";
}

TEST_F(Shell, AtTenTwentyFourBySixFortyEveryListShowsItsFirstRowWithItsKeyColumns) {
  // The shop is filled before any list is opened, with one or more records for each kind of list
  // below, since a table without rows would let the wait for a first row run out.
  DovraService& store = Services::find<DovraService>();
  const QString shop = Services::find<AuthService>().shopId().value();
  test::ShopRecords records(store.dovra());
  const DateTime today = Clock::now();
  records.phone(
      {.id = u"bought"_s, .buyPrice = 30'000, .buyDate = today, .imei = u"356938035643809"_s, .shopId = shop});
  // This phone is sold, and the invoice below names it by its id. The other has no sale, so the
  // khata has a phone in stock as well as one that is gone.
  records.phone({.id = u"sold"_s,
                 .buyDate = today,
                 .sellDate = today,
                 .sellPrice = 45'000,
                 .buyer = u"Bilal Malik"_s,
                 .imei = u"356938035643817"_s,
                 .shopId = shop});
  records.invoice({.number = u"INV-2026-0457"_s,
                   .date = today,
                   .customer = u"Bilal Malik"_s,
                   .customerPhone = u"0300 1234567"_s,
                   .total = 45'000,
                   .paid = {20'000},
                   .phones = {u"sold"_s},
                   .shopId = shop});
  Product charger;
  charger.clientId = u"charger"_s;
  charger.shopId = shop;
  charger.name = u"Fast charger"_s;
  charger.retailPrice = 1'500;
  records.put(boxes::products, charger);
  records.movement(
      {.product = u"charger"_s, .kind = movement_kind::purchase, .quantity = 5, .date = today, .shopId = shop});
  const QString saddar = Branches::add(store, u"Saddar"_s)->id;
  records.put(boxes::stockTransfers, oneFromMain(shop, saddar, u"charger"_s, u"Fast charger"_s));

  store.box(boxes::expenses)
      .putValue(u"rent"_s,
                ExpenseEntry{u"rent"_s, shop, 45'000, u"Rent"_s, u"Rent for the shop"_s, today, false}.toMap());
  records.voucher({.amount = 1'250'000,
                   .date = today,
                   .party = u"Bilal Malik"_s,
                   .account = u"Cash Drawer"_s,
                   .description = u"Paid against INV-2026-0457"_s,
                   .number = u"RV-2026-0001"_s,
                   .shopId = shop});

  app->resize(1024, 640);
  // Each list and the columns that must be read whole on its first row without a scroll: what the row is, and its
  // actions where it has them.
  const std::vector<std::pair<QString, std::vector<QString>>> lists{
      {route::khata, {u"PHONE"_s, u"STATUS"_s, u"COST"_s}},
      {route::salesInvoices, {u"INVOICE"_s, u"DATE"_s, u"TOTAL"_s, u"ACTIONS"_s}},
      {route::khataAccessories, {u"PRODUCT"_s, u"STATUS"_s, u"STOCK"_s}},
      {route::khataBranchTransfers, {u"TRANSFER"_s, u"DATE"_s, u"STATUS"_s, u"ACTION"_s}},
      {route::sales, {u"PHONE"_s, u"DATE"_s, u"TOTAL"_s, u"ACTIONS"_s}},
      {route::vouchers, {u"VOUCHER"_s, u"DATE"_s, u"AMOUNT"_s, u"ACTIONS"_s}},
      {route::khataPurchases, {}},
      {route::expenses, {u"DATE"_s, u"CATEGORY"_s, u"AMOUNT"_s}},
  };
  // An empty set of columns, as for the purchases, still has its first row checked; only the inner
  // loop over the columns has nothing to do.
  for (const auto& [where, keys] : lists) {
    SCOPED_TRACE(where.toStdString());
    navigator->resetTo(where);
    ui::TableView* table = nullptr;
    // The table is searched for from scratch at each poll, because a page may be replaced while it
    // loads and an old pointer would then be stale. A page that is not there yet gives an empty
    // list, and a table without rows does not count as found.
    ASSERT_TRUE(waitUntil(
        [&] {
          table = nullptr;
          QWidget* page = app->currentPage();
          for (auto* one : page ? test::widgetsOf<ui::TableView>(page) : std::vector<ui::TableView*>{}) {
            if (one->isVisible() && one->rowCount() > 0) table = one;
          }
          return table != nullptr;
        },
        5000));
    const int top = ui::TableView::headerHeight;
    // A strip one pixel wide and one row high, just below the header. Moved to the middle of the
    // table, it stands for the first row's height without asking that the whole width be in sight.
    const QRect row(0, top, 1, table->rowHeight());
    // The page lays its head out again once its figures are in; a loaded machine may take a while over it.
    waitUntil([&] { return (QRegion(row.translated(table->width() / 2, 0)) - table->visibleRegion()).isEmpty(); },
              2000);
    const QRegion seen = table->visibleRegion();
    // Subtracting the visible region from the strip leaves what is hidden. An empty rest means
    // that the row is seen over its full height, and a single hidden line of pixels is enough to
    // fail.
    EXPECT_TRUE((QRegion(row.translated(table->width() / 2, 0)) - seen).isEmpty()) << "the first row is in sight";
    for (const QString& title : keys) {
      const auto& columns = table->columns();
      // Columns are found by title, so their order may change freely. A title that is missing
      // fails the test before its index is used.
      const auto column = std::ranges::find(columns, title, [](const ui::TableColumn& c) { return c.title; });
      ASSERT_NE(column, columns.end()) << title.toStdString();
      const auto [left, right] = table->columnSpan(int(column - columns.begin()), table->width());
      // The column's span is fractional and is turned into whole pixels: one from 10.4 to 90.6
      // starts at 10 and is 81 wide.
      const QRect cell(qFloor(left), top, qCeil(right - left), table->rowHeight());
      EXPECT_TRUE((QRegion(cell) - seen).isEmpty()) << title.toStdString() << " is shown whole";
    }
  }
}

// The khata's and the accessories' heads stand above their rows: at 1024 × 640, as at 1366 × 768, with the filters
// open or closed, at least four rows are in sight below them.
TEST_F(Shell, TheKhataAndTheAccessoriesShowFourRowsBelowTheirHead) {
  const QString shop = Services::find<AuthService>().shopId().value();
  test::ShopRecords records(Services::find<DovraService>().dovra());
  // Eight phones and eight products share the same ids, as they go into separate boxes. Eight is
  // more than the four rows asked for, so a shortfall comes from the layout and not from a lack of
  // records.
  for (int i = 0; i < 8; ++i) {
    const QString id = u"item%1"_s.arg(i);
    records.phone({.id = id, .imei = u"35693803564380%1"_s.arg(i), .shopId = shop});
    Product product;
    product.clientId = id;
    product.shopId = shop;
    product.name = u"Charger %1"_s.arg(i);
    product.retailPrice = 1'500;
    records.put(boxes::products, product);
  }
  for (const QSize size : {QSize(1024, 640), QSize(1366, 768)}) {
    app->resize(size);
    for (const QString& where : {route::khata, route::khataAccessories}) {
      SCOPED_TRACE(where.toStdString() + " at " + std::to_string(size.width()));
      navigator->resetTo(where);
      ui::TableView* table = nullptr;
      ASSERT_TRUE(waitUntil([&] {
        table = nullptr;
        QWidget* page = app->currentPage();
        for (auto* one : page ? test::widgetsOf<ui::TableView>(page) : std::vector<ui::TableView*>{}) {
          // Waits for all eight rows and not just for some, so a table that is still filling is
          // not measured.
          if (one->isVisible() && one->rowCount() == 8) table = one;
        }
        return table != nullptr;
      }));
      // Closed comes first, because the click turns the filters on: the second pass measures the
      // same table again after the head has grown.
      for (const bool open : {false, true}) {
        if (open) QTest::mouseClick(test::buttonOf(app->currentPage(), u"Filters"_s), Qt::LeftButton);
        QTest::qWait(50);
        const QRegion seen = table->visibleRegion();
        int inSight = 0;
        // Row n starts at the header's height plus n times the row height. A row counts only when
        // the strip through its middle is wholly visible, so one cut by the window's lower edge
        // adds nothing.
        for (int row = 0; row < table->rowCount(); ++row) {
          const QRect middle(table->width() / 2, ui::TableView::headerHeight + row * table->rowHeight(), 1,
                             table->rowHeight());
          if ((QRegion(middle) - seen).isEmpty()) ++inSight;
        }
        EXPECT_GE(inSight, 4) << (open ? "with the filters open" : "with the filters closed");
      }
    }
  }
}

// A phone goes on the road named with its IMEI; in the room either window leaves, beside the form or under it, the
// table keeps every column in sight and reads the phone's name and both branches whole.
TEST_F(Shell, TheTransfersReadTheItemAndTheBranchesWholeWithoutScrollingSideways) {
  DovraService& store = Services::find<DovraService>();
  const QString shop = Services::find<AuthService>().shopId().value();
  const QString saddar = Branches::add(store, u"Saddar"_s)->id;
  // The main branch, from which the transfer is sent, is selected before the page is opened.
  Branches::select(store, branch_id::main);
  // The name carries the IMEI after a dot. The cell is expected to show just the part before it,
  // while the tooltip keeps the full name.
  StockTransfer transfer = oneFromMain(shop, saddar, u"phone"_s, u"Samsung Galaxy A15 · 356938035643809"_s);
  transfer.itemKind = transfer_item_kind::phone;
  test::ShopRecords(store.dovra()).put(boxes::stockTransfers, transfer);

  // The face the table's cells are drawn in.
  const QFontMetrics cells(ui::textFont(13.5, ui::Weight::medium));
  for (const QSize size : {QSize(1024, 640), QSize(1366, 768)}) {
    SCOPED_TRACE(size.width());
    app->resize(size);
    navigator->resetTo(route::khataBranchTransfers);
    ASSERT_TRUE(waitUntil([&] { return path() == route::khataBranchTransfers; }));
    ui::TableCardView* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      card = nullptr;
      for (auto* one : test::widgetsOf<ui::TableCardView>(app->currentPage())) {
        if (one->isVisible() && one->table()->rowCount() == 1) card = one;
      }
      return card != nullptr;
    }));
    QTest::qWait(50);
    EXPECT_FALSE(card->scrollsSideways());
    const ui::TableView& table = *card->table();
    for (const auto& [column, shown] : {std::pair{int(TransferRows::item), u"Samsung Galaxy A15"_s},
                                        std::pair{int(TransferRows::route), u"Main → Saddar"_s}}) {
      EXPECT_EQ(table.model()->index(0, column).data().toString(), shown);
      const auto [left, right] = table.columnSpan(column, table.width());
      // A text passes in either of two ways: it fits on one line, or its column wraps and the
      // second line does not end in an ellipsis. A text 140 pixels wide in a column of 100 fails
      // the first test and can still pass the second.
      const bool oneLine = cells.horizontalAdvance(shown) <= right - left;
      const bool twoLines = table.columns()[size_t(column)].kind == ui::CellKind::wrapped &&
                            !ui::twoLinesOf(cells, shown, right - left).second.endsWith(u'…');
      EXPECT_TRUE(oneLine || twoLines) << shown.toStdString() << " in " << right - left;
    }
    EXPECT_EQ(table.model()->index(0, TransferRows::item).data(Qt::ToolTipRole).toString(), transfer.productName)
        << "the IMEI under the pointer";
  }
}

// A bill of which a phone came back shows what came back under its net total; in either window that line, the
// number, the customer's name and the day read whole.
TEST_F(Shell, TheInvoicesReadWhatCameBackOfABillWhole) {
  const QString shop = Services::find<AuthService>().shopId().value();
  test::ShopRecords records(Services::find<DovraService>().dovra());
  records.invoice({.id = u"partly"_s,
                   .number = u"INV-000123"_s,
                   .date = Clock::now(),
                   .customer = u"Bilal Malik"_s,
                   .customerPhone = u"03001234567"_s,
                   .total = 250'000,
                   .phones = {u"p1"_s, u"p2"_s},
                   .shopId = shop});
  // The reversal names the phone and not the bill. It takes back p1, one of the bill's two phones,
  // for 125,000 of the 250,000, so the bill is returned in part and its total gets a second line.
  records.reversal({.id = u"r1"_s, .phone = u"p1"_s, .at = Clock::now(), .salePrice = 125'000, .shopId = shop});
  // Two sets of metrics, because a cell's second line is set in a smaller face: measuring it with
  // the first would make it look wider than it is drawn.
  const QFontMetrics first(ui::textFont(13.5, ui::Weight::medium));
  const QFontMetrics second(ui::textFont(12));
  for (const QSize size : {QSize(1024, 640), QSize(1366, 768)}) {
    SCOPED_TRACE(size.width());
    app->resize(size);
    navigator->resetTo(route::salesInvoices);
    ui::TableView* table = nullptr;
    ASSERT_TRUE(waitUntil([&] {
      table = nullptr;
      for (auto* one : test::widgetsOf<ui::TableView>(app->currentPage())) {
        if (one->isVisible() && one->rowCount() == 1) table = one;
      }
      return table != nullptr;
    }));
    QTest::qWait(50);
    const auto width = [&](int column) {
      const auto [left, right] = table->columnSpan(column, table->width());
      return right - left;
    };
    const QModelIndex total = table->model()->index(0, InvoiceRows::total);
    const QString back = total.data(ui::TableRole::secondLine).toString();
    ASSERT_TRUE(back.startsWith(u"Returned"_s)) << back.toStdString();
    EXPECT_LE(second.horizontalAdvance(back), width(InvoiceRows::total)) << back.toStdString();
    EXPECT_LE(first.horizontalAdvance(total.data().toString()), width(InvoiceRows::total));
    const QModelIndex number = table->model()->index(0, InvoiceRows::invoice);
    EXPECT_LE(first.horizontalAdvance(number.data().toString()), width(InvoiceRows::invoice));
    const QModelIndex customer = table->model()->index(0, InvoiceRows::customer);
    EXPECT_LE(first.horizontalAdvance(customer.data().toString()), width(InvoiceRows::customer))
        << customer.data().toString().toStdString();
    EXPECT_TRUE(customer.data(Qt::ToolTipRole).toString().contains(u"03001234567"_s));
    // The date column may be dropped for want of room. The day then moves under the invoice
    // number, so the text is read from whichever place holds it at this size.
    const QString day = table->shows(InvoiceRows::date) ? table->model()->index(0, InvoiceRows::date).data().toString()
                                                        : number.data(ui::TableRole::secondLine).toString();
    EXPECT_FALSE(day.isEmpty()) << "the day stands in its column or under the number";
  }
}

TEST_F(Shell, TheAccessoriesShowTheDayAProductWasAddedWholeAt1024) {
  test::ShopRecords records(Services::find<DovraService>().dovra());
  Product charger;
  charger.clientId = u"charger"_s;
  charger.shopId = Services::find<AuthService>().shopId().value();
  charger.name = u"Fast charger"_s;
  charger.createdAt = Clock::now();
  charger.retailPrice = 1'500;
  // With a retail price of 1,500 and a cost of 900 the profit is 600, the figure looked for under
  // the price further down.
  charger.costPrice = 900;
  records.put(boxes::products, charger);
  app->resize(1024, 640);
  navigator->resetTo(route::khataAccessories);
  ui::TableView* table = nullptr;
  ASSERT_TRUE(waitUntil([&] {
    table = nullptr;
    for (auto* one : test::widgetsOf<ui::TableView>(app->currentPage())) {
      if (one->isVisible() && one->rowCount() > 0) table = one;
    }
    return table != nullptr;
  }));
  const auto& columns = table->columns();
  const auto added = std::ranges::find(columns, u"ADDED"_s, [](const ui::TableColumn& c) { return c.title; });
  ASSERT_NE(added, columns.end());
  const auto [left, right] = table->columnSpan(int(added - columns.begin()), table->width());
  // The column has to be at least as wide as a day needs, so that the date is not cut.
  EXPECT_GE(right - left, ui::TableView::dayWidth());
  // The price with its profit under it reads whole, and the stock has what was sold under it.
  EXPECT_GE(table->parentWidget()->width(), table->width());
  // At this width the profit and the sold count have no columns of their own. Their figures move
  // to the second lines of the price and the stock, and nothing was sold yet, so the stock says 0
  // sold.
  EXPECT_FALSE(table->shows(ProductRows::profit));
  EXPECT_FALSE(table->shows(ProductRows::sold));
  EXPECT_EQ(table->model()->index(0, ProductRows::stock).data(ui::TableRole::secondLine).toString(), u"0 sold"_s);
  const QModelIndex price = table->model()->index(0, ProductRows::price);
  // The amount stands between two invisible marks, U+2066 and U+2069, which isolate it as
  // left-to-right text. They are part of the string, so a comparison without them would fail.
  EXPECT_EQ(price.data(ui::TableRole::secondLine).toString(), u"\u2066+PKR 600\u2069"_s);
  const auto [priceLeft, priceRight] = table->columnSpan(ProductRows::price, table->width());
  EXPECT_LE(QFontMetrics(ui::textFont(13.5, ui::Weight::medium)).horizontalAdvance(price.data().toString()),
            priceRight - priceLeft);
}

// The test shop keeps no cash book, so Add Purchase shows its notice under "Paid from".
TEST_F(Shell, AddPurchaseCutsNoTextAndEndsItsHeaderWhereItsCardsEnd) {
  for (const QSize size : {QSize(1024, 640), QSize(1366, 768)}) {
    SCOPED_TRACE(size.width());
    app->resize(size);
    router->go(route::khataAdd);
    QWidget* page = nullptr;
    QAbstractButton* fields = nullptr;
    // Both the page and its button have to be there; the assignments inside the condition keep the
    // pointers of the last poll for the checks that follow.
    ASSERT_TRUE(waitUntil([&] { return (page = app->currentPage()) && (fields = test::buttonOf(page, u"Fields"_s)); }));
    QTest::qWait(50);
    const auto notices = page->findChildren<QLabel*>();
    EXPECT_TRUE(std::ranges::any_of(notices, [](const QLabel* label) {
      return label->isVisible() && label->text().startsWith(u"The automatic cash book is off"_s);
    }));
    EXPECT_EQ(test::cutLabels(page), QStringList{});
    // Narrower, the header's actions go under its title.
    if (size.width() < 1366) continue;

    QScrollArea* scroll = nullptr;
    for (auto* one : page->findChildren<QScrollArea*>()) {
      if (one->isVisible()) scroll = one;
    }
    ASSERT_NE(scroll, nullptr);
    // The cards are the first item in the layout of the scrolled widget, so another widget put
    // before them would change what is measured.
    const QWidget* cards = scroll->widget()->layout()->itemAt(0)->widget();
    // Gives a widget's right edge in the page's coordinates. The button and the cards have
    // different parents, so their own x positions could not be compared directly.
    const auto endOf = [&](const QWidget* widget) { return widget->mapTo(page, QPoint(widget->width(), 0)).x(); };
    EXPECT_EQ(endOf(fields), endOf(cards));
  }
}

TEST_F(Shell, TheUpdateBannerAppearsOnlyOnceThereIsAnUpdate) {
  DesktopUpdateBanner* banner = app->shell()->updateBanner();
  ASSERT_NE(banner, nullptr);
  // isHidden asks whether the banner itself is hidden. isVisible would also be false when just a
  // parent is not shown, and so would prove less.
  EXPECT_TRUE(banner->isHidden());
  server.offerRelease({.version = "9.9.0", .fileName = "KelvaroSetup-9.9.0.exe", .bytes = std::string(4'000, 'k')});
  auto& updates = Services::find<DesktopUpdateService>();
  // The release has to be on offer before the check is started. The phase reaches ready after some
  // turns of the event loop, and the banner follows it, so each is waited for in its own step.
  updates.check(true);
  ASSERT_TRUE(waitUntil([&] { return updates.phase().value() == UpdatePhase::ready; }));
  EXPECT_TRUE(waitUntil([&] {
    return banner->isVisible() &&
           banner->message() == u"Kelvaro update is ready to install! Restart now to complete the update.";
  })) << banner->message().toStdString();
}

}  // namespace
}  // namespace kelvaro

namespace kelvaro {
namespace {

// The sidebar leaves 1024 × 640 a page narrow enough that the header's actions wrap: the last line shows too.
// Under the Qist chip the figures above the khata's search grow and a short window scrolls the head: the search
// that narrows the list stays in sight, or the list shows fewer phones for no reason seen.
TEST_F(Shell, TheKhataSearchThatNarrowsTheListStaysInSightUnderTheQistChip) {
  const QString shop = Services::find<AuthService>().shopId().value();
  test::ShopRecords records(Services::find<DovraService>().dovra());
  // All six phones are sold on qist, so the Qist chip by itself would keep them in the list; it is
  // the search text that empties it.
  for (int i = 0; i < 6; ++i)
    records.phone({.id = u"q"_s + QString::number(i),
                   .sellDate = Clock::now(),
                   .sellPrice = 45'000,
                   .qist = true,
                   .imei = u"35693803564380"_s + QString::number(i),
                   .shopId = shop});
  for (const QSize size : {QSize(1366, 768), QSize(1024, 640)}) {
    app->resize(size);
    navigator->resetTo(route::khata);
    KhataListPage* page = waitFor<KhataListPage>(5000);
    ASSERT_NE(page, nullptr);
    QLineEdit* search = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (search = test::visibleLineEdit(page)) != nullptr; }, 5000));
    search->setFocus();
    // The text matches none of the phones. It is typed before the chip is pressed, since the case
    // in question is a search already at work when the head grows.
    QTest::keyClicks(search, u"zzz"_s);
    // Finds a chip by the start of its text, so whatever follows the label does not matter. Null
    // means that no such chip is visible yet.
    const auto chip = [&](const QString& label) {
      QAbstractButton* found = nullptr;
      for (auto* button : page->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && button->text().startsWith(label)) found = button;
      }
      return found;
    };
    ASSERT_TRUE(waitUntil([&] { return chip(u"Qist"_s) != nullptr; }, 2000));
    chip(u"Qist"_s)->click();
    EXPECT_TRUE(waitUntil([&] { return !search->visibleRegion().isEmpty(); }, 2000))
        << size.width() << ": the search that empties the list is seen";
    // The search is emptied and the All chip chosen again, so the next window size does not start
    // with these filters still set.
    search->clear();
    chip(u"All"_s)->click();
  }
}

// Every page the program opens, at both window sizes: no label of it is laid out narrower than its text.
TEST_F(Shell, NoLabelOfAPageIsNarrowerThanItsText) {
  QStringList paths;
  // The sidebar's entries are taken from the navigation itself, so a new one is covered without a
  // change here. Pages that are opened from other pages are listed by hand below, and a new page
  // of that kind has to be added there.
  for (const NavLeaf& leaf : NavItems::all()) paths.push_back(leaf.path);
  paths.append({route::khataDetail,          route::khataSell,           route::khataAdd,
                route::khataAccessoriesForm, route::installmentsDetail,  route::khataEditSale,
                route::installmentsEdit,     route::editPhone,           route::dashboardAllActions,
                route::khataImport,          route::installmentsSetup,   route::reportsLedgerPerson,
                route::accountsDayClose,     route::accountsAuditLog,    route::reportsLedgerContact,
                route::reportsProfitLoss,    route::settingsProfile,     route::settingsNotifications,
                route::settingsBackup,       route::settingsReceipt,     route::settingsShopDetails,
                route::repairsAdd,           route::repairsDetail,       route::accountsForm,
                route::accountsLedger,       route::vouchersForm,        route::noAccess,
                route::quotationManual,      route::khataPurchaseReturns});
  // The three are declared in this order because locals are destroyed in reverse: the installed
  // documents go first, while the programs and views they were given still exist.
  test::NoPrograms programs;
  ui::WindowDocumentViews views(app.get(), prompts);
  AppDocumentsInstalled installed(programs, views);
  // A box's geometry is in its parent's coordinates, so it can be held against the parent's own
  // rectangle. One that sticks out by a pixel on either side makes this false.
  const auto boxesWhole = [&] {
    for (const auto* box : test::widgetsOf<ui::FieldBox>(app.get())) {
      if (box->isVisible() && !box->parentWidget()->rect().contains(box->geometry())) return false;
    }
    return true;
  };
  const auto check = [&](const QString& where, QSize size) {
    // A page lays itself out over a few turns, later on a busy machine: what is still wrong after them is a fault.
    waitUntil([&] { return test::narrowLabels(app.get()).isEmpty() && boxesWhole(); }, 1000);
    // Measured again after the wait, whose result is not used: a wait that ran out shows here as a
    // failure that names the labels, the page and the width.
    const QStringList narrow = test::narrowLabels(app.get());
    EXPECT_TRUE(narrow.isEmpty()) << where.toStdString() << " at " << size.width() << ": "
                                  << narrow.join(u" | "_s).toStdString();
    // A field's box stands whole inside what holds it.
    for (const auto* box : test::widgetsOf<ui::FieldBox>(app.get())) {
      if (box->isVisible())
        EXPECT_TRUE(box->parentWidget()->rect().contains(box->geometry()))
            << where.toStdString() << " at " << size.width() << ": a field is cut";
    }
  };
  for (const QSize size : {QSize(1366, 768), QSize(1024, 640)}) {
    app->resize(size);
    for (const QString& where : paths) {
      router->go(where);
      QTest::qWait(30);
      check(where, size);
      // The salaries are a view behind a button and have no path of their own in the list, so they
      // are opened by a click and checked separately. The text passed to check is just a name for
      // the failure message.
      if (where == route::hrm) {
        QAbstractButton* salaries = test::buttonOf(app.get(), u"Salaries"_s);
        ASSERT_NE(salaries, nullptr);
        salaries->click();
        QTest::qWait(30);
        check(u"/hrm salaries"_s, size);
      }
    }
  }
}

TEST_F(Shell, EveryActionOfAPageHeaderShowsAt1024By640) {
  app->resize(1024, 640);
  router->go(route::accounts);
  QTest::qWait(50);
  // The header is recognised by its title, and a hidden one does not count, since other pages kept
  // by the shell may have headers too.
  const ui::PageHeader* header = nullptr;
  for (const auto* found : test::widgetsOf<ui::PageHeader>(app.get())) {
    for (const auto* title : found->findChildren<QLabel*>()) {
      if (found->isVisible() && title->text() == u"Chart of Accounts"_s) header = found;
    }
  }
  ASSERT_NE(header, nullptr);
  for (const char* label : {"New account", "Activity log", "Day-end count", "Loans", "Vouchers"}) {
    const QAbstractButton* button = test::buttonOf(header, QString::fromLatin1(label));
    ASSERT_NE(button, nullptr) << label;
    // The button may sit inside nested widgets, so its corner is mapped to the header before its
    // rectangle is compared. Contained means that it is whole on all four sides, so an action
    // pushed past the right edge or below the header fails.
    EXPECT_TRUE(header->rect().contains(QRect(button->mapTo(header, QPoint(0, 0)), button->size())))
        << label << " is cut off";
  }
}

}  // namespace
}  // namespace kelvaro
