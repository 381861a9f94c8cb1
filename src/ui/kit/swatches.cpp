/*
 * Lays colours out as round swatches and reports the one picked. Painting and hit testing share
 * the rectangles of swatch(), and mouse and keys both end in pick().
 */
#include "ui/kit/swatches.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/row_keys.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr int across = 30;
constexpr int gap = 10;
constexpr int ring = 3;

}  // namespace

ColourSwatches::ColourSwatches(std::vector<QRgb> colours, QRgb chosen, std::function<void(QRgb)> onPick,
                               QWidget* parent)
    : QWidget(parent), colours_(std::move(colours)), chosen_(chosen), onPick_(std::move(onPick)) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // A colour that is not in the row leaves the keyboard's place at the first swatch.
  const auto found = std::ranges::find(colours_, chosen_);
  if (found != colours_.end()) focused_ = int(found - colours_.begin());
}

void ColourSwatches::setChosen(QRgb colour) {
  chosen_ = colour;
  update();
}

// Three colours need 3 × 36 + 2 × 10 = 128 px across; no colours need 0.
QSize ColourSwatches::sizeHint() const {
  const int count = int(colours_.size());
  return {count * (across + 2 * ring) + qMax(0, count - 1) * gap, across + 2 * ring};
}

QRectF ColourSwatches::swatch(int index) const {
  const int step = across + 2 * ring + gap;
  // Adding the gap back puts the first swatch flush with the right edge: at a width of 128 it
  // starts at 128 − 46 + 10 = 92 and ends at 128.
  const int start = layoutDirection() == Qt::RightToLeft ? width() - (index + 1) * step + gap : index * step;
  return {qreal(start + ring), qreal(ring), qreal(across), qreal(across)};
}

int ColourSwatches::swatchAt(QPoint point) const {
  for (int i = 0; i < int(colours_.size()); ++i) {
    // The ring's room counts as part of the swatch, the gap between two does not.
    if (swatch(i).adjusted(-ring, -ring, ring, ring).contains(point)) return i;
  }
  return -1;
}

void ColourSwatches::pick(int index) {
  if (index < 0 || index >= int(colours_.size())) return;
  focused_ = index;
  // The state is set before the callback, which may read chosen().
  chosen_ = colours_[size_t(index)];
  update();
  if (onPick_) onPick_(chosen_);
}

void ColourSwatches::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) pick(swatchAt(event->position().toPoint()));
}

void ColourSwatches::keyPressEvent(QKeyEvent* event) {
  if (!takeRowKey(*this, *event, focused_, int(colours_.size()), [this](int index) { pick(index); }))
    QWidget::keyPressEvent(event);
}

void ColourSwatches::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  for (int i = 0; i < int(colours_.size()); ++i) {
    const QRectF box = swatch(i);
    // Compared by value, so a colour listed twice is marked twice.
    const bool chosen = colours_[size_t(i)] == chosen_;
    if (hasFocus() && i == focused_) {
      painter.setPen(QPen(QColor(colour::primary), 1.5));
      painter.setBrush(Qt::NoBrush);
      painter.drawEllipse(box.adjusted(-ring, -ring, ring, ring));
    }
    painter.setPen(QPen(QColor(chosen ? colour::ink : colour::surface), 2.5));
    painter.setBrush(QColor(colours_[size_t(i)]));
    // Half the 2.5 px pen comes off each side, so the outline stays within the swatch.
    painter.drawEllipse(box.adjusted(1.25, 1.25, -1.25, -1.25));
    if (chosen) paintIcon(painter, box, Icon::check, QColor(colour::surface), 18);
  }
}

}  // namespace kelvaro::ui
