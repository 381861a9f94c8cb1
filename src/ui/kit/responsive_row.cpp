/*
 * Lays two columns out beside each other or stacked, switching as the widget is resized. The
 * builders turn lists of items into two columns and hand them to the view, which compares each new
 * width with its breakpoint and rearranges only when the answer changes. The setters for the
 * stacked state store their flag and apply it to the current arrangement at once, so they work in
 * either state.
 */
#include "ui/kit/responsive_row.h"

#include <QBoxLayout>
#include <QResizeEvent>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

QWidget* columnOf(const std::vector<Item>& items) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins({});
  layout->setSpacing(metric::sectionGap);
  for (const auto& item : items) item.addTo(*layout);
  layout->addStretch();
  return column;
}

}  // namespace

ResponsiveRowView::ResponsiveRowView(QWidget* main, QWidget* side, int breakpoint, int sideWidth, QWidget* parent)
    : QWidget(parent), main_(main), side_(side), breakpoint_(breakpoint), sideWidth_(sideWidth) {
  layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
  layout_->setContentsMargins({});
  layout_->setSpacing(metric::sectionGap);
  layout_->addWidget(main_, 1, Qt::AlignTop);
  layout_->addWidget(side_, sideWidth_ > 0 ? 0 : 1, Qt::AlignTop);
  // The flag is set to the opposite first, or arrange(true) would return early and leave the side
  // without its fixed width.
  sideBySide_ = false;
  arrange(true);
}

void ResponsiveRowView::arrange(bool sideBySide) {
  if (sideBySide == sideBySide_) return;
  sideBySide_ = sideBySide;
  layout_->setDirection(sideBySide   ? QBoxLayout::LeftToRight
                        : sideAbove_ ? QBoxLayout::BottomToTop
                                     : QBoxLayout::TopToBottom);
  if (sideWidth_ > 0) {
    if (sideBySide)
      side_->setFixedWidth(sideWidth_);
    else {
      // setFixedWidth sets both limits, so both are undone here; otherwise the stacked side would
      // stay at sideWidth_.
      side_->setMinimumWidth(0);
      side_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
  }
  main_->setVisible(sideBySide || !mainOnlyBeside_);
  // An aligned item keeps to its hinted height; without alignment the stacked columns fill their
  // cells.
  layout_->setAlignment(main_, sideBySide ? Qt::AlignTop : Qt::Alignment());
  layout_->setAlignment(side_, sideBySide ? Qt::AlignTop : Qt::Alignment());
}

void ResponsiveRowView::setMainOnlyBeside(bool only) {
  mainOnlyBeside_ = only;
  main_->setVisible(sideBySide_ || !mainOnlyBeside_);
}

void ResponsiveRowView::setSideAbove(bool above) {
  sideAbove_ = above;
  if (!sideBySide_) layout_->setDirection(above ? QBoxLayout::BottomToTop : QBoxLayout::TopToBottom);
}

void ResponsiveRowView::setShares(int main, int side) {
  layout_->setStretchFactor(main_, main);
  if (sideWidth_ == 0) layout_->setStretchFactor(side_, side);
}

void ResponsiveRowView::resizeEvent(QResizeEvent* event) {
  // A width equal to the breakpoint counts as wide: with 1000, a row of 1000 px stands side by
  // side and one of 999 px stacks.
  arrange(event->size().width() >= breakpoint_);
  QWidget::resizeEvent(event);
}

ResponsiveRowView* TwoCol::build() const {
  auto* row = new ResponsiveRowView(columnOf(main), columnOf(side), breakpoint, sideWidth);
  row->setSideAbove(sideAbove);
  return row;
}

ResponsiveRowView* HalfHalf::build() const {
  return new ResponsiveRowView(columnOf(left), columnOf(right), 900, 0);
}

}  // namespace kelvaro::ui
