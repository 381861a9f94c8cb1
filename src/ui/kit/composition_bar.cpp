/*
 * Draws amounts as one split bar with a wrapping legend below. The constructor drops parts of 0 or
 * less, and the rest of the code leans on that: shares never divides by zero, and an empty list
 * means no height and nothing painted. legendBoxes is the single source of the legend's layout,
 * used for both the height and the painting, so the two wrap alike.
 */
#include "ui/kit/composition_bar.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

constexpr int legendGap = 10;
constexpr qreal dot = 9;
constexpr qreal dotGap = 6;
constexpr qreal entryGap = 16;
constexpr qreal lineGap = 6;

QFont legendFont() {
  return textFont(12, Weight::medium);
}

}  // namespace

CompositionBarView::CompositionBarView(std::vector<CompositionPart> parts, QRgb labelColour, QWidget* parent)
    : QWidget(parent), labelColour_(labelColour) {
  for (CompositionPart& part : parts) {
    if (part.amount > 0) parts_.push_back(std::move(part));
  }
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  QStringList labels;
  for (const CompositionPart& part : parts_) labels.push_back(part.label);
  setAccessibleName(labels.join(u", "_s));
}

// Amounts of 300 and 100 give 0.75 and 0.25. With no parts the loop does not run and the result is
// empty.
std::vector<double> CompositionBarView::shares() const {
  Rupees sum = 0;
  for (const CompositionPart& part : parts_) sum += part.amount;
  std::vector<double> shares;
  for (const CompositionPart& part : parts_) shares.push_back(static_cast<double>(part.amount) / sum);
  return shares;
}

std::vector<QRectF> CompositionBarView::legendBoxes(int width) const {
  const QFontMetricsF metrics(legendFont());
  const qreal lineHeight = std::max(metrics.height(), dot);
  std::vector<QRectF> boxes;
  qreal x = 0;
  qreal y = 0;
  for (const CompositionPart& part : parts_) {
    const qreal entry = dot + dotGap + metrics.horizontalAdvance(part.label);
    // The first entry of a line stays there even when it is too wide, or it would leave an empty
    // line. At width 200, entries of 90, 80 and 50 start at 0, at 106, and at 0 on the next line,
    // as 202 + 50 does not fit.
    if (x > 0 && x + entry > width) {
      x = 0;
      y += lineHeight + lineGap;
    }
    // An entry wider than the view is cut to its width, but x still advances by the full entry, so
    // the next one wraps.
    QRectF box(x, y, std::min<qreal>(entry, width), lineHeight);
    if (isRightToLeft()) box.moveRight(width - x);
    boxes.push_back(box);
    x += entry + entryGap;
  }
  return boxes;
}

int CompositionBarView::heightForWidth(int width) const {
  if (parts_.empty()) return 0;
  const std::vector<QRectF> boxes = legendBoxes(std::max(width, 1));
  // Entries are laid out downwards, so the last box marks the lowest line.
  return barHeight + legendGap + static_cast<int>(std::ceil(boxes.back().bottom()));
}

QSize CompositionBarView::sizeHint() const {
  return {320, heightForWidth(320)};
}

void CompositionBarView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The legend wraps at the width given: the height follows it.
  const int wanted = heightForWidth(width());
  // setFixedHeight causes another resize event; the comparison ends that round, as the same width
  // asks for the same height.
  if (height() != wanted) setFixedHeight(wanted);
}

void CompositionBarView::paintEvent(QPaintEvent* /*event*/) {
  if (parts_.empty()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool mirrored = isRightToLeft();
  const QRectF bar(0, 0, width(), barHeight);
  // The segments are cut from one rounded bar, so only its two ends are round.
  QPainterPath outline;
  outline.addRoundedRect(bar, barHeight / 2.0, barHeight / 2.0);
  painter.setClipPath(outline);
  painter.setPen(Qt::NoPen);
  qreal start = 0;
  const std::vector<double> shareOf = shares();
  for (std::size_t at = 0; at < parts_.size(); ++at) {
    // The last segment takes what is left, so rounding opens no gap at the end. A 200 px bar with
    // shares 0.75 and 0.25 gets 150 and 200 - 150 = 50.
    const qreal length = at + 1 == parts_.size() ? bar.width() - start : bar.width() * shareOf[at];
    QRectF segment(start, 0, length, barHeight);
    if (mirrored) segment.moveRight(bar.width() - start);
    painter.fillRect(segment, QColor(parts_[at].colour));
    start += length;
  }
  // The legend lies below the bar and would be clipped away entirely.
  painter.setClipping(false);

  painter.setFont(legendFont());
  const std::vector<QRectF> boxes = legendBoxes(width());
  for (std::size_t at = 0; at < parts_.size(); ++at) {
    const QRectF box = boxes[at].translated(0, barHeight + legendGap);
    const qreal dotStart = mirrored ? box.right() - dot : box.left();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(parts_[at].colour));
    painter.drawEllipse(QRectF(dotStart, box.center().y() - dot / 2, dot, dot));
    QRectF label = box;
    if (mirrored) {
      label.setRight(box.right() - dot - dotGap);
    } else {
      label.setLeft(box.left() + dot + dotGap);
    }
    painter.setPen(QColor(labelColour_));
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeading, parts_[at].label);
  }
}

}  // namespace kelvaro::ui
