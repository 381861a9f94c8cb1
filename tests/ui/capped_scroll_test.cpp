#include "ui/kit/capped_scroll.h"

#include <QGridLayout>
#include <QVBoxLayout>
#include <algorithm>

#include <gtest/gtest.h>

namespace kelvaro::ui {
namespace {

QWidget* part(int height) {
  auto* widget = new QWidget;
  widget->setFixedHeight(height);
  return widget;
}

/// A column of a 100 px part, a grid of two rows of 80 px cards, and a 60 px part, with no gaps.
QWidget* headColumn() {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(part(100));
  auto* grid = new QWidget;
  auto* cards = new QGridLayout(grid);
  cards->setContentsMargins({});
  cards->setSpacing(0);
  for (int card = 0; card < 4; ++card) cards->addWidget(part(80), card / 2, card % 2);
  layout->addWidget(grid);
  layout->addWidget(part(60));
  return column;
}

TEST(CappedScroll, PastItsCapAHeadEndsBelowTheLastPartItShowsWhole) {
  struct Case {
    int cap;
    int height;
  };
  // 100 + 160 + 60 = 320 in all; the grid's first row of cards ends at 180, the grid at 260.
  const Case cases[] = {{400, 320}, {320, 320}, {300, 260}, {250, 180}, {185, 180}, {150, 100}, {60, 60}};
  for (const Case& each : cases) {
    SCOPED_TRACE(each.cap);
    CappedScroll head(headColumn());
    head.endOnWholeParts();
    // As tall as the page gives it, which is no more than it asks for: a taller area spreads its parts.
    head.resize(300, std::min(each.cap, 320));
    head.show();
    head.setCap(each.cap);
    EXPECT_EQ(head.sizeHint().height(), each.height);
  }
}

TEST(CappedScroll, WithoutWholePartsItStopsAtItsCap) {
  CappedScroll head(headColumn());
  head.resize(300, 250);
  head.show();
  head.setCap(250);
  EXPECT_EQ(head.sizeHint().height(), 250);
}

}  // namespace
}  // namespace kelvaro::ui
