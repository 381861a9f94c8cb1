#include "ui/kit/table.h"

#include <QStandardItemModel>
#include <QTest>

#include "ui/kit/header.h"
#include "ui/kit/kpi_strip.h"

namespace kelvaro::ui {
namespace {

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

TEST(Table, AnEmptyTableKeepsItsHeaderAndShowsItsEmptyState) {
  QStandardItemModel model(0, 1);
  auto* empty = new QWidget;
  std::unique_ptr<TableCardView> card(
      TableCard{.columns = {{.title = "Name"}}, .model = &model, .emptyState = empty}.build());
  card->resize(800, 400);
  card->show();
  EXPECT_EQ(card->table()->height(), TableView::headerHeight);
  EXPECT_TRUE(empty->isVisible());
  model.appendRow(new QStandardItem("Ali"));
  EXPECT_FALSE(empty->isVisible());
}

TEST(Table, ScrollsSidewaysOnlyBelow640) {
  QStandardItemModel model(0, 1);
  std::unique_ptr<TableCardView> card(
      TableCard{.columns = {{.title = "Name"}}, .model = &model, .minimumWidth = 960}.build());
  card->show();
  for (const auto& [width, sideways] : {std::pair{600, true}, {639, true}, {640, false}, {1200, false}}) {
    card->resize(width, 300);
    EXPECT_EQ(card->scrollsSideways(), sideways) << width;
    EXPECT_EQ(card->table()->minimumWidth(), sideways ? 960 : 0) << width;
  }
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
}

}  // namespace
}  // namespace kelvaro::ui
