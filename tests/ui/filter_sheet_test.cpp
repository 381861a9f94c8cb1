/*
 * Checks the two ways a list page is narrowed and ordered: the filter sheet that rises from the
 * bottom of its window, and the sort control in its several looks. Choices come back through
 * callbacks that append to a vector, so the tests can check their order and repeats as well as
 * their values. The pill's menu is worked from a timer, because the click that opens it does not
 * return until the menu has closed.
 */
#include "ui/kit/filter_sheet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include "ui/kit/sort_controls.h"

namespace kelvaro::ui {
namespace {

enum class Status { all, inStock, sold };

TEST(FilterSheet, ClearAllIsOfferedOnlyWhileAFilterIsChosen) {
  std::vector<Status> picked;
  QWidget window;
  auto* sheet = showOptionsFilterSheet<Status>(
      &window, "Status", [&](const Status& s) { picked.push_back(s); },
      {{Status::all, "All", Icon::inbox},
       {Status::inStock, "In stock", Icon::phone},
       {Status::sold, "Sold", Icon::cart}},
      Status::all, Status::all, "Filter");
  // `all` starts as the choice and stands for no filter, so there is nothing to clear yet.
  EXPECT_FALSE(sheet->offersClearAll());
  sheet->pick(2);
  EXPECT_TRUE(sheet->offersClearAll());
  // Picking the row already chosen reports it again, hence `sold` twice in the list below.
  sheet->pick(2);
  sheet->clearAll();
  EXPECT_FALSE(sheet->offersClearAll());
  EXPECT_EQ(picked, (std::vector{Status::sold, Status::sold, Status::all}));
  sheet->close();
}

TEST(FilterSheet, RisesFromTheWindowsBottomEdge) {
  for (const int windowWidth : {1000, 500}) {
    QWidget window;
    window.setGeometry(100, 50, windowWidth, 700);
    FilterSheet sheet("Filter", "Status", {{"All"}, {"Sold"}}, 0, 0, {}, nullptr, &window);
    const QRect placed = sheet.placement();
    // The client area in screen coordinates, to compare with the sheet's placement.
    const QRect frame(window.mapToGlobal(QPoint(0, 0)), window.size());
    EXPECT_EQ(placed.bottom(), frame.bottom()) << windowWidth;
    EXPECT_EQ(placed.width(), std::min(windowWidth, BottomSheet::maximumSheetWidth));
    // QRect::center() rounds to whole pixels, so an odd and an even width can differ by one.
    EXPECT_LE(std::abs(placed.center().x() - frame.center().x()), 1) << "centred";
    // At most nine tenths of the window: 630 of its 700 pixels.
    EXPECT_LE(placed.height(), 700 * 9 / 10);
  }
}

// No option has the value 7. The dropdown and the pill then mark index 0, while the chips and the
// menu button mark none, given as -1. The value 2 is the second option, so index 1.
TEST(SortControls, AnUnknownOrderShowsAsTheFirstOnlyWhereOneMustShow) {
  const std::vector<SortOption<int>> options{{1, "Newest", false}, {2, "Oldest", true}};
  for (const auto& [look, marked] :
       {std::pair{SortLook::dropdown, 0}, {SortLook::pill, 0}, {SortLook::chips, -1}, {SortLook::menuButton, -1}})
    EXPECT_EQ((SortControl<int>{7, {}, options, look}.markedIndex()), marked);
  EXPECT_EQ((SortControl<int>{2, {}, options, SortLook::chips}.markedIndex()), 1);
}

TEST(SortControls, ChipsReportTheirOrderEvenWhenAlreadyChosen) {
  std::vector<ListSort> chosen;
  std::unique_ptr<QWidget> chips(
      standardSort(ListSort::nameAsc, [&](const ListSort& s) { chosen.push_back(s); }, SortLook::chips).build());
  const auto buttons = chips->findChildren<QAbstractButton*>();
  ASSERT_EQ(buttons.size(), 4);
  // The third chip is the order already set, nameAsc, and must still be reported.
  Q_EMIT buttons[2]->clicked();
  Q_EMIT buttons[0]->clicked();
  EXPECT_EQ(chosen, (std::vector<ListSort>{ListSort::nameAsc, ListSort::dateNewest}));
}

TEST(SortControls, ThePillNamesAndTicksTheOrderChosenLast) {
  const std::vector<SortOption<int>> options{{0, "Ending soonest first", true}, {1, "Name A to Z", true}};
  std::vector<int> chosen;
  QWidget window;
  auto* pill = dynamic_cast<QAbstractButton*>(
      SortControl<int>{0, [&](int value) { chosen.push_back(value); }, options, SortLook::pill}.build());
  ASSERT_NE(pill, nullptr);
  pill->setParent(&window);
  window.show();
  EXPECT_EQ(pill->text(), "Ending soonest first");
  // Picks the menu's entry `label` once the menu is open, and tells which entry was ticked.
  const auto pick = [&](const QString& label) {
    QString ticked;
    // Queued before the click, so that it fires inside the menu's own event loop while click() is
    // still waiting. Set after the click it would come too late, and the menu would stay open.
    // `ticked` is captured by reference and is alive only until that click returns.
    QTimer::singleShot(0, pill, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      for (QAction* action : menu->actions()) {
        // The ticked entry is the one with an icon. It is read before any entry is triggered, as
        // triggering changes the order.
        if (!action->icon().isNull()) ticked = action->text();
      }
      for (QAction* action : menu->actions()) {
        if (action->text() == label) action->trigger();
      }
      // Triggering an action from code does not close its menu, and click() waits for that.
      menu->close();
    });
    pill->click();
    return ticked;
  };
  EXPECT_EQ(pick("Name A to Z"), "Ending soonest first");
  EXPECT_EQ(pill->text(), "Name A to Z");
  EXPECT_EQ(pick("Ending soonest first"), "Name A to Z");
  EXPECT_EQ(pill->text(), "Ending soonest first");
  EXPECT_EQ(chosen, (std::vector{1, 0}));
}

}  // namespace
}  // namespace kelvaro::ui
