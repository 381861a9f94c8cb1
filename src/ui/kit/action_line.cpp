/*
 * Keeps a leading widget and a group of actions on one line while both fit, and otherwise moves
 * the actions to a line of their own below. fitsBeside decides for heightForWidth as well as for
 * resizeEvent, so the height asked for matches the arrangement that the width brings about.
 */
#include "ui/kit/action_line.h"

#include <QGridLayout>
#include <QResizeEvent>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr int actionGap = 10;

}  // namespace

ActionLineView::ActionLineView(QWidget* lead, std::vector<QWidget*> actions, QWidget* parent)
    : QWidget(parent), lead_(lead) {
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins({});
  grid_->setHorizontalSpacing(metric::rowGap);
  grid_->setVerticalSpacing(metric::rowGap);
  grid_->addWidget(lead_, 0, 0, Qt::AlignTop);
  grid_->setColumnStretch(0, 1);
  actions_ = new QWidget;
  auto* flow = new FlowLayout(actions_);
  flow->setContentsMargins({});
  flow->setGap(actionGap);
  for (QWidget* action : actions) flow->addWidget(action);
  // Gives the actions their first cell and sets beside_; the first resize moves them below if the
  // width is too small.
  place(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

bool ActionLineView::fitsBeside(int width) const {
  // Compares preferred widths, so the actions sit beside only if they need no wrapping. Were the
  // gap 12, a lead of 300 and actions of 180 would fit from 492 on.
  return lead_->sizeHint().width() + metric::rowGap + actions_->sizeHint().width() <= width;
}

int ActionLineView::heightForWidth(int width) const {
  // Asks hasHeightForWidth first, because a plain widget answers heightForWidth with -1.
  const auto tall = [](const QWidget* part, int room) {
    return part->hasHeightForWidth() ? part->heightForWidth(room) : part->sizeHint().height();
  };
  if (fitsBeside(width)) return qMax(tall(lead_, lead_->sizeHint().width()), actions_->sizeHint().height());
  return tall(lead_, width) + metric::rowGap + tall(actions_, width);
}

QSize ActionLineView::minimumSizeHint() const {
  // Both parts wrap, so the line asks for no more than its widest single chip or button.
  return lead_->minimumSizeHint().expandedTo(actions_->minimumSizeHint());
}

void ActionLineView::place(bool beside) {
  // Taken out of its old cell first, so the grid never holds the widget twice. The cast below
  // relies on the constructor having given actions_ a FlowLayout.
  grid_->removeWidget(actions_);
  auto* flow = static_cast<FlowLayout*>(actions_->layout());
  if (beside) {
    flow->setAlignment(Qt::AlignVCenter | Qt::AlignTrailing);
    grid_->addWidget(actions_, 0, 1, Qt::AlignTop);
  } else {
    flow->setAlignment(Qt::AlignVCenter | Qt::AlignLeading);
    grid_->addWidget(actions_, 1, 0, 1, 2);
  }
  beside_ = beside;
  updateGeometry();
}

void ActionLineView::resizeEvent(QResizeEvent* event) {
  const bool beside = fitsBeside(event->size().width());
  // Moves the actions only when the answer changes, since place() asks for a new layout each time.
  if (beside != beside_) place(beside);
  QWidget::resizeEvent(event);
}

ActionLineView* ActionLine::build() const {
  std::vector<QWidget*> widgets;
  widgets.reserve(actions.size());
  for (const auto& action : actions) widgets.push_back(action.widget());
  return new ActionLineView(lead.widget(), std::move(widgets));
}

}  // namespace kelvaro::ui
