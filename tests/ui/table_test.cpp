#include "ui/kit/table.h"

#include <QAbstractTableModel>
#include <QAccessible>
#include <QApplication>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTest>

#include "ui/kit/header.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/shell_scope.h"
#include "ui/kit/tick_rows.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;

/// Names and amounts; the two "Ali" rows keep their order under a sort by name.
std::unique_ptr<QStandardItemModel> ledger() {
  auto model = std::make_unique<QStandardItemModel>(0, 2);
  const std::pair<const char*, qint64> rows[] = {{"Zahid", 900}, {"Ali", 50}, {"Bilal", 10'000}, {"Ali", 7}};
  for (const auto& [name, amount] : rows) {
    auto* shown = new QStandardItem(QString::number(amount));
    shown->setData(QVariant::fromValue(amount), TableRole::sortKey);
    model->appendRow({new QStandardItem(QString::fromLatin1(name)), shown});
  }
  return model;
}

std::vector<int> shownOrder(const TableView& view) {
  std::vector<int> rows;
  for (int i = 0; i < view.rowCount(); ++i) rows.push_back(view.modelRow(i));
  return rows;
}

TEST(Table, SortsStablyByItsKeysAndReversesOnASecondClick) {
  auto model = ledger();
  TableView view({{.title = "Name"}, {.title = "Amount", .kind = CellKind::amount}});
  view.setModel(model.get());
  view.resize(600, view.height());

  view.sortBy(0, Qt::AscendingOrder);
  EXPECT_EQ(shownOrder(view), (std::vector{1, 3, 2, 0}));
  // Amounts sort as numbers, not as the texts "10000" < "50".
  const QPoint amountTitle(static_cast<int>(view.columnSpan(1, 600).first) + 5, TableView::headerHeight / 2);
  QTest::mouseClick(&view, Qt::LeftButton, {}, amountTitle);
  EXPECT_EQ(shownOrder(view), (std::vector{3, 1, 0, 2}));
  QTest::mouseClick(&view, Qt::LeftButton, {}, amountTitle);
  EXPECT_EQ(shownOrder(view), (std::vector{2, 0, 1, 3}));

  // A new row is sorted in with the rest.
  auto* big = new QStandardItem("20000");
  big->setData(QVariant::fromValue<qint64>(20'000), TableRole::sortKey);
  model->appendRow({new QStandardItem("Asad"), big});
  EXPECT_EQ(shownOrder(view).front(), 4);
  EXPECT_EQ(view.height(), TableView::headerHeight + 5 * view.rowHeight());
}

TEST(Table, AModelInItsOwnOrderGetsTheHeaderPressesAndTheFilterMarks) {
  auto model = ledger();
  TableView view({{.title = "Name"}, {.title = "Amount", .kind = CellKind::amount}});
  view.setModel(model.get());
  view.resize(600, view.height());
  std::vector<int> sorted;
  std::vector<int> filtered;
  view.onHeaderPress([&](int column) { sorted.push_back(column); });
  view.setFilterMarks([](int column) { return column == 1; }, [&](int column) { filtered.push_back(column); });

  const QPoint amountTitle(static_cast<int>(view.columnSpan(1, 600).second) - 5, TableView::headerHeight / 2);
  QTest::mouseClick(&view, Qt::LeftButton, {}, amountTitle);
  EXPECT_EQ(sorted, std::vector{1});
  EXPECT_EQ(shownOrder(view), (std::vector{0, 1, 2, 3})) << "the rows keep the model's order";
  view.showSortMark(1, Qt::DescendingOrder);
  EXPECT_EQ(view.sortColumn(), 1);
  EXPECT_EQ(shownOrder(view), (std::vector{0, 1, 2, 3}));
  // New rows from the model come in its order too, under the same mark.
  model->appendRow({new QStandardItem("Asad"), new QStandardItem("20000")});
  EXPECT_EQ(shownOrder(view), (std::vector{0, 1, 2, 3, 4}));
  EXPECT_EQ(view.sortColumn(), 1);
  EXPECT_EQ(view.sortOrder(), Qt::DescendingOrder);
  model->removeRow(4);

  for (const int column : {0, 1}) {
    const QRectF mark = view.filterMarkRect(column);
    ASSERT_FALSE(mark.isEmpty());
    QTest::mouseClick(&view, Qt::LeftButton, {}, mark.center().toPoint());
  }
  EXPECT_EQ(filtered, (std::vector{0, 1}));
  EXPECT_EQ(sorted, std::vector{1}) << "a press on a mark sorts nothing";
}

TEST(Table, ThePinnedHeaderAndTotalsStayInSightWhileTheRowsScroll) {
  auto model = std::make_unique<QStandardItemModel>(0, 2);
  for (int row = 0; row < 200; ++row)
    model->appendRow({new QStandardItem(QString::number(row)), new QStandardItem(QString::number(row * 10))});
  auto* view = new TableView({{.title = "Name"}, {.title = "Amount", .kind = CellKind::amount}});
  view->setModel(model.get());
  view->setFooter({"Total", "199,000"});
  view->setPinnedEdges(true);
  QScrollArea scroll;
  scroll.setWidget(view);
  scroll.setWidgetResizable(true);
  scroll.resize(600, 400);
  scroll.show();
  QApplication::processEvents();
  EXPECT_EQ(view->height(), TableView::headerHeight + 200 * view->rowHeight() + TableView::footerHeight);

  scroll.verticalScrollBar()->setValue(3000);
  QApplication::processEvents();
  const int top = view->visibleRegion().boundingRect().top();
  std::vector<int> sorted;
  view->onHeaderPress([&](int column) { sorted.push_back(column); });
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, top + TableView::headerHeight / 2));
  EXPECT_EQ(sorted, std::vector{0}) << "the header stands at the top of what is in sight";
  int opened = -1;
  view->onActivate([&](int row) { opened = row; });
  const int bottom = view->visibleRegion().boundingRect().bottom();
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, bottom - 4));
  EXPECT_EQ(opened, -1) << "the totals row covers the rows under it";
  QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(40, top + TableView::headerHeight + 4));
  EXPECT_EQ(opened, (top + 4) / view->rowHeight());
}

TEST(Table, ALabelledRowActionIsAButtonAsWideAsItsText) {
  auto model = ledger();
  TableView view({{.title = "Name"}, {.title = "", .flex = 0, .width = 160, .kind = CellKind::actions}});
  view.setModel(model.get());
  std::vector<std::string> ran;
  view.setRowActions({{.icon = Icon::arrowUp,
                       .tooltip = "Pay",
                       .label = "Pay",
                       .run = [&](int row) { ran.push_back("pay " + std::to_string(row)); }},
                      {.icon = Icon::remove, .tooltip = "Delete", .run = [&](int row) {
                         ran.push_back("delete " + std::to_string(row));
                       }}});
  view.resize(600, view.height());
  view.show();
  const int right = static_cast<int>(view.columnSpan(1, 600).second);
  const int middle = TableView::headerHeight + view.rowHeight() / 2;
  // The icon keeps its square at the end; the label stands before it, and all of it takes the press.
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(right - 16, middle));
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(right - 34 - 5, middle));
  QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(right - 34 - 30, middle));
  EXPECT_EQ(ran, (std::vector<std::string>{"delete 0", "pay 0", "pay 0"}));
}

TEST(Table, KeyboardMovesThroughTheRowsAndOpensOne) {
  auto model = ledger();
  TableView view({{.title = "Name"}, {.title = "Amount"}});
  view.setModel(model.get());
  std::vector<int> opened;
  view.onActivate([&](int row) { opened.push_back(row); });
  view.sortBy(0, Qt::AscendingOrder);
  view.setCurrentRow(0);
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClick(&view, Qt::Key_Return);
  QTest::keyClick(&view, Qt::Key_End);
  QTest::keyClick(&view, Qt::Key_Down);
  QTest::keyClick(&view, Qt::Key_Enter);
  // The model's rows, not the shown positions: the second "Ali", then "Zahid".
  EXPECT_EQ(opened, (std::vector{3, 0}));
}

/// Rows made up as they are asked for: more than a widget as tall as all of them could hold.
class ManyRows : public QAbstractTableModel {
public:
  explicit ManyRows(int rows) : rows_(rows) {}
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 2; }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::DisplayRole && index.column() == 0 ? QVariant(QString::number(index.row())) : QVariant();
  }

private:
  int rows_;
};

// 400,000 rows of 46 pixels pass the tallest a widget may be; each of them, the last too, can still be reached by
// scrolling the page, by the keys and by the pointer.
TEST(Table, EveryRowOfAVeryLongTableCanBeReached) {
  constexpr int rows = 400'000;
  ManyRows model(rows);
  QScrollArea page;
  page.setWidgetResizable(true);
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->addWidget(new QLabel("Vouchers"));
  auto* view = new TableView({{.title = "Voucher"}, {.title = "", .flex = 0, .width = 40, .kind = CellKind::actions}});
  view->setModel(&model);
  std::vector<int> ran;
  std::vector<int> opened;
  view->setRowActions({{.icon = Icon::remove, .tooltip = "Open", .run = [&](int row) { ran.push_back(row); }}});
  view->onActivate([&](int row) { opened.push_back(row); });
  layout->addWidget(view);
  page.setWidget(content);
  page.resize(800, 600);
  page.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
  EXPECT_LE(view->height(), TableView::tallest);

  // Made current, a row stands in sight where a click on it reaches it.
  for (const int row : {0, 180'000, 365'000, rows - 1, 7}) {
    SCOPED_TRACE(row);
    view->setCurrentRow(row);
    const QPoint action = view->actionRect(0, row).center().toPoint();
    EXPECT_TRUE(view->visibleRegion().contains(action));
    QTest::mouseClick(view, Qt::LeftButton, {}, action);
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran.back(), row);
  }

  // The row at the top or the bottom of the part in sight with the page scrolled to `value`, clicked. A row cut by
  // the edge scrolls into sight when clicked, so the page is put back each time.
  QScrollBar* bar = page.verticalScrollBar();
  const auto rowAt = [&](int value, bool bottom) {
    bar->setValue(value);
    const QRect seen = view->visibleRegion().boundingRect();
    opened.clear();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(60, bottom ? seen.bottom() - 2 : seen.top() + 2));
    return opened.empty() ? -1 : opened.back();
  };
  // At the end of the page the last row ends the part in sight; scrolling back step by step skips no row.
  EXPECT_EQ(rowAt(bar->maximum(), true), rows - 1);
  int top = rowAt(bar->maximum(), false);
  for (int step = 1; step <= 300; ++step) {
    const int value = bar->maximum() - step * bar->singleStep();
    EXPECT_GE(rowAt(value, true), top) << "a row skipped at step " << step;
    top = rowAt(value, false);
  }
  // The keys reach the last row from the first.
  view->setCurrentRow(0);
  QTest::keyClick(view, Qt::Key_End);
  QTest::keyClick(view, Qt::Key_Return);
  EXPECT_EQ(opened.back(), rows - 1);
  EXPECT_EQ(rowAt(bar->value(), true), rows - 1);
}

/// A window marked as the desktop shell, where table cards keep their table form.
struct Shell {
  Shell() { DesktopShellScope::mark(window); }
  QWidget window;
};

TEST(Table, RowActionsAreNamedButtonsThatActOnTheCurrentRow) {
  auto model = ledger();
  TableView view({{.title = "Name"}, {.title = "", .kind = CellKind::actions}});
  view.setModel(model.get());
  std::vector<int> removed;
  view.setRowActions({{.icon = Icon::edit, .tooltip = "Edit"},
                      {.icon = Icon::remove, .tooltip = "Delete", .run = [&](int row) { removed.push_back(row); }}});
  auto* table = QAccessible::queryAccessibleInterface(&view);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->childCount(), 2);
  auto* remove = table->child(1);
  EXPECT_EQ(remove->text(QAccessible::Name), "Delete");
  EXPECT_EQ(remove->role(), QAccessible::Button);
  EXPECT_EQ(table->indexOfChild(remove), 1);
  auto* press = remove->actionInterface();
  ASSERT_NE(press, nullptr);
  press->doAction(QAccessibleActionInterface::pressAction());  // no current row yet: nothing
  view.sortBy(0, Qt::AscendingOrder);
  view.setCurrentRow(2);
  press->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(removed, (std::vector{2}));  // "Bilal", shown third
}

TEST(Table, AnEmptyTableKeepsItsHeaderAndShowsItsEmptyState) {
  QStandardItemModel model(0, 1);
  auto* empty = new QWidget;
  Shell shell;
  auto* card = TableCard{.columns = {{.title = "Name"}}, .model = &model, .emptyState = empty}.build();
  card->setParent(&shell.window);
  card->resize(800, 400);
  shell.window.show();
  EXPECT_FALSE(card->cardForm());
  EXPECT_EQ(card->table()->height(), TableView::headerHeight);
  EXPECT_TRUE(empty->isVisible());
  model.appendRow(new QStandardItem("Ali"));
  EXPECT_FALSE(empty->isVisible());
}

TEST(Table, ADoneToDoIsStruckThroughAndAnOpenOneIsNot) {
  TickRows rows(false, [](int) {});
  rows.showRows({{.done = true, .title = u"Call the supplier about the Vivo Y20 order"_s},
                 {.done = false, .title = u"Call the supplier about the Vivo Y20 order"_s}});
  TableView view(TickRows::columns(u"To do"_s, 0, 48));
  view.setModel(&rows);
  view.resize(700, view.sizeHint().height());
  const QImage shot = view.grab().toImage();
  // Along each row, the longest run of inked pixels on one line across the title: the stroke runs through it whole.
  const auto longestRun = [&](int row) {
    const auto [left, right] = view.columnSpan(1, view.width());
    const int top = TableView::headerHeight + row * view.rowHeight();
    int longest = 0;
    // The title stands in the middle of its row, away from the lines between the rows.
    for (int y = top + view.rowHeight() / 2 - 9; y < top + view.rowHeight() / 2 + 9; ++y) {
      int run = 0;
      for (int x = int(left); x < int(right); ++x) {
        run = qGray(shot.pixel(x, y)) < 235 ? run + 1 : 0;
        longest = qMax(longest, run);
      }
    }
    return longest;
  };
  const int titleWidth = QFontMetrics(textFont(13.5, Weight::medium)).horizontalAdvance(rows.rowAt(0).title);
  EXPECT_GT(longestRun(0), titleWidth * 3 / 4) << "the done one";
  EXPECT_LT(longestRun(1), titleWidth / 4) << "the open one";
}

TEST(Table, ScrollsSidewaysOnlyWhenNarrowerThanItsMinimumWidth) {
  QStandardItemModel model(0, 1);
  Shell shell;
  auto* card = TableCard{.columns = {{.title = "Name"}}, .model = &model, .minimumWidth = 960}.build();
  card->setParent(&shell.window);
  shell.window.show();
  // 700 is a register's room in a window 1024 wide, beside the sidebar.
  for (const auto& [width, sideways] : {std::pair{600, true}, {700, true}, {959, true}, {960, false}, {1200, false}}) {
    card->resize(width, 300);
    EXPECT_EQ(card->scrollsSideways(), sideways) << width;
    EXPECT_EQ(card->table()->minimumWidth(), sideways ? 960 : 0) << width;
  }
}

TEST(Table, KeepsEveryTitleWholeEvenWhereThePageAsksForLessWidth) {
  QStandardItemModel model(0, 7);
  Shell shell;
  auto* card = TableCard{.columns = {{.title = "Brand", .flex = 2},
                                     {.title = "Model", .flex = 3},
                                     {.title = "Usual rate", .flex = 3, .kind = CellKind::amount},
                                     {.title = "Ram / storage", .flex = 2},
                                     {.title = "Bought", .width = 80, .kind = CellKind::amount},
                                     {.title = "Active", .width = 70, .kind = CellKind::tick},
                                     {.width = 40, .kind = CellKind::actions, .sortable = false}},
                         .model = &model,
                         .minimumWidth = 600}
                   .build();
  card->setParent(&shell.window);
  shell.window.show();
  const int needed = card->table()->titlesWidth();
  ASSERT_GT(needed, 600);
  card->resize(needed - 1, 300);
  EXPECT_TRUE(card->scrollsSideways());
  EXPECT_EQ(card->table()->minimumWidth(), needed);
  const auto [left, right] = card->table()->columnSpan(3, needed);
  const QFontMetrics metrics(TableView::titleFont());
  EXPECT_GE(right - left, metrics.horizontalAdvance(QStringLiteral("RAM / STORAGE")) + TableView::sortArrowRoom);
  card->resize(needed, 300);
  EXPECT_FALSE(card->scrollsSideways());
}

TEST(Table, OutsideTheShellEachRowIsACardAndTapsReachItsRowAndActions) {
  auto model = ledger();
  std::vector<std::string> ran;
  const std::vector<RowAction> actions{
      {.icon = Icon::edit, .tooltip = "Edit", .run = [&](int row) { ran.push_back("edit " + std::to_string(row)); }}};
  auto build = [&](const QString& lastTitle) {
    return std::unique_ptr<TableCardView>(TableCard{
        .columns = {{.title = "Name"},
                    {.title = "Amount", .kind = CellKind::amount},
                    {.title = lastTitle, .kind = CellKind::actions}},
        .model = model.get(),
        .rowActions = actions,
        .onActivate = [&](int row) {
          ran.push_back("open " + std::to_string(row));
        }}.build());
  };
  auto card = build("Actions");
  card->resize(500, 800);
  card->show();
  ASSERT_TRUE(card->cardForm());
  EXPECT_TRUE(card->cards()->isVisible());
  EXPECT_FALSE(card->table()->isVisible());
  EXPECT_TRUE(card->cards()->lastIsActions());
  const int step = card->cards()->cardHeight() + TableCardList::gap;
  EXPECT_EQ(card->cards()->height(), 4 * step);

  // A tap on the second card opens its row; the icon at the end of its last line runs the action on it.
  QTest::mouseClick(card->cards(), Qt::LeftButton, {}, QPoint(40, step + 20));
  const int width = card->cards()->width();
  QTest::mouseClick(card->cards(), Qt::LeftButton, {},
                    QPoint(width - TableCardList::padding - 10, 2 * step + card->cards()->cardHeight() - 30));
  // The gap between two cards belongs to neither.
  QTest::mouseClick(card->cards(), Qt::LeftButton, {}, QPoint(40, step - TableCardList::gap / 2));
  EXPECT_EQ(ran, (std::vector<std::string>{"open 1", "edit 2"}));

  // A title that does not read as actions once translated gets a labelled line like any other column.
  EXPECT_FALSE(build(QString::fromUtf8("عمل"))->cards()->lastIsActions());
  EXPECT_TRUE(build(QString())->cards()->lastIsActions());

  // Moved into the shell, the card takes the table form.
  Shell shell;
  card->setParent(&shell.window);
  shell.window.show();
  card->show();
  EXPECT_FALSE(card->cardForm());
  EXPECT_TRUE(card->table()->isVisible());
  card->setParent(nullptr);
}

TEST(Table, CardsTakeTheKeysTheRowMenuAndAHoverTint) {
  auto model = ledger();
  std::vector<std::string> ran;
  std::unique_ptr<TableCardView> card(TableCard{
      .columns = {{.title = "Name"}, {.title = "Amount"}},
      .model = model.get(),
      .onActivate = [&](int row) { ran.push_back("open " + std::to_string(row)); },
      .rowMenu =
          [&](QMenu& /*menu*/, int row) {
            // Left empty, so no menu is shown and the test goes on.
            ran.push_back("menu " + std::to_string(row));
          }}.build());
  card->resize(500, 800);
  card->show();
  ASSERT_TRUE(card->cardForm());
  TableCardList* cards = card->cards();
  card->table()->sortBy(0, Qt::AscendingOrder);

  cards->setFocus();
  QTest::keyClick(cards, Qt::Key_Down);
  QTest::keyClick(cards, Qt::Key_Return);
  QTest::keyClick(cards, Qt::Key_Menu);
  QTest::keyClick(cards, Qt::Key_End);
  QTest::keyClick(cards, Qt::Key_Down);
  QTest::keyClick(cards, Qt::Key_Enter);
  // The first key picks the first card; then the model's rows in the sorted order: the first "Ali", then "Zahid".
  EXPECT_EQ(ran, (std::vector<std::string>{"open 1", "menu 1", "open 0"}));

  const int step = cards->cardHeight() + TableCardList::gap;
  const auto moveTo = [&](QPoint point) {
    QMouseEvent move(QEvent::MouseMove, point, cards->mapToGlobal(point), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(cards, &move);
  };
  moveTo(QPoint(40, step + 20));
  EXPECT_EQ(cards->hoveredCard(), 1);
  moveTo(QPoint(40, step - TableCardList::gap / 2));
  EXPECT_EQ(cards->hoveredCard(), -1) << "the gap between two cards is neither";
  QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(40, 2 * step + 20),
                         cards->mapToGlobal(QPoint(40, 2 * step + 20)));
  QApplication::sendEvent(cards, &menu);
  EXPECT_EQ(ran.back(), "menu 2") << "a right click opens the menu of the card under it";
}

TEST(Table, ADialogOverTheShellStandsOutsideIt) {
  Shell shell;
  QWidget page(&shell.window);
  auto* dialog = new QWidget(&shell.window, Qt::Dialog);
  auto* inDialog = new QWidget(dialog);
  EXPECT_TRUE(DesktopShellScope::isIn(&page));
  EXPECT_FALSE(DesktopShellScope::isIn(inDialog));
  EXPECT_FALSE(DesktopShellScope::isIn(nullptr));
}

TEST(PageKit, HeaderActionsStandBesideTheTitleFrom760) {
  std::unique_ptr<PageHeader> header(Header{"Returns", {new QWidget}}.build());
  header->resize(760, 80);
  header->show();
  EXPECT_TRUE(header->actionsBeside());
  header->resize(759, 80);
  EXPECT_FALSE(header->actionsBeside());
}

TEST(PageKit, KeyFiguresShareTheRowByWidth) {
  for (const auto& [width, perRow] : {std::pair{1200, 5}, {1000, 5}, {999, 2}, {800, 2}, {640, 2}, {639, 1}})
    EXPECT_EQ(KpiStrip::tilesPerRow(5, width), perRow) << width;
  // Up to four tiles stand in one line where two would, so that none is left alone and the rows stay in sight.
  for (const auto& [width, perRow] : {std::pair{1000, 3}, {700, 3}, {640, 3}, {639, 1}})
    EXPECT_EQ(KpiStrip::tilesPerRow(3, width), perRow) << width;
  for (const auto& [width, perRow] : {std::pair{1000, 4}, {690, 4}, {640, 4}, {639, 1}})
    EXPECT_EQ(KpiStrip::tilesPerRow(4, width), perRow) << width;
  for (const auto& [width, perRow] : {std::pair{1000, 6}, {999, 3}, {640, 3}, {639, 1}})
    EXPECT_EQ(KpiStrip::tilesPerRow(6, width), perRow) << width;
}

}  // namespace
}  // namespace kelvaro::ui
