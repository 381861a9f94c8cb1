#include "ui/kit/card_grid.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTest>

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;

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

// A grid that keeps its cards' pictures shows what one that paints every card afresh shows: when first painted, when
// copied from the pictures, and once a card has left and the rest have moved up, each with its own text.
TEST(CardGrid, CardsCopiedFromTheirKeptPicturesLookAsCardsPaintedAfresh) {
  QStandardItemModel phones;
  for (const char* name : {"Samsung A15", "Tecno Spark 20", "Infinix Hot 40", "Vivo Y17s", "Oppo A58"})
    phones.appendRow(new QStandardItem(QString::fromLatin1(name)));
  const auto paint = [](QPainter& painter, const QRectF& face, const QModelIndex& row) {
    painter.drawText(face, Qt::AlignLeft | Qt::AlignTop, row.data().toString());
  };
  CardGrid kept(200, 120, paint);
  kept.setKeyOf([](const QModelIndex& row) { return row.data().toString(); });
  CardGrid fresh(200, 120, paint);
  // The page's colour that the grids stand on.
  QPalette ground = kept.palette();
  ground.setColor(QPalette::Window, QColor(0xFFE8EEF5));
  for (CardGrid* grid : {&kept, &fresh}) {
    grid->setPalette(ground);
    grid->setModel(&phones);
    grid->resize(650, grid->height());
  }
  const auto shown = [&](CardGrid& grid) {
    // Opaque, as the window's own picture is.
    QImage image(grid.size(), QImage::Format_RGB32);
    image.fill(ground.color(QPalette::Window));
    grid.render(&image);
    return image;
  };

  EXPECT_EQ(shown(kept), shown(fresh)) << "painted into their pictures";
  EXPECT_EQ(shown(kept), shown(fresh)) << "copied from their pictures";
  phones.removeRow(0);
  EXPECT_EQ(shown(kept), shown(fresh)) << "moved up";
  phones.item(0)->setText(u"Tecno Spark 20 Pro"_s);
  EXPECT_EQ(shown(kept), shown(fresh)) << "changed";
}

}  // namespace
}  // namespace kelvaro::ui
