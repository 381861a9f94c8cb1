#include "ui/kit/card_grid.h"

#include <QStandardItemModel>
#include <QTest>

namespace kelvaro::ui {
namespace {

TEST(CardGrid, FitsAsManyCardsAcrossAsTheirWidthAllowsAndMovesByKey) {
  QStandardItemModel phones;
  for (int i = 0; i < 10; ++i) phones.appendRow(new QStandardItem(QString::number(i)));
  int painted = 0;
  CardGrid grid(200, 120, [&](QPainter&, const QRectF&, const QModelIndex&) { ++painted; });
  grid.setModel(&phones);
  std::vector<int> opened;
  grid.onActivate([&](int row) { opened.push_back(row); });
  grid.show();

  for (const auto& [width, across, height] :
       {std::tuple{900, 4, 3 * 120 + 2 * 14}, {414, 2, 5 * 120 + 4 * 14}, {413, 1, 10 * 120 + 9 * 14}}) {
    grid.resize(width, grid.height());
    EXPECT_EQ(grid.columns(), across) << width;
    EXPECT_EQ(grid.height(), height) << width;
  }
  grid.resize(900, grid.height());
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Right);
  QTest::keyClick(&grid, Qt::Key_Return);
  QTest::mouseClick(&grid, Qt::LeftButton, {}, grid.cardRect(9).center());
  EXPECT_EQ(opened, (std::vector{5, 9}));
}

}  // namespace
}  // namespace kelvaro::ui
