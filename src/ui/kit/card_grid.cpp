#include "ui/kit/card_grid.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

CardGrid::CardGrid(int minimumCardWidth, int cardHeight, CardPainter paintCard, QWidget* parent)
    : QWidget(parent), minimumCardWidth_(minimumCardWidth), cardHeight_(cardHeight), paintCard_(std::move(paintCard)) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(0);
}

void CardGrid::setModel(QAbstractItemModel* model) {
  for (const auto& connection : connections_) QObject::disconnect(connection);
  connections_.clear();
  model_ = model;
  if (model_) {
    auto changed = [this] { relayout(); };
    connections_ = {connect(model_, &QAbstractItemModel::modelReset, this, changed),
                    connect(model_, &QAbstractItemModel::rowsInserted, this, changed),
                    connect(model_, &QAbstractItemModel::rowsRemoved, this, changed),
                    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { update(); })};
  }
  relayout();
}

int CardGrid::columns() const {
  return qMax(1, (width() + gap) / (minimumCardWidth_ + gap));
}

QRect CardGrid::cardRect(int row) const {
  const int across = columns();
  const qreal cardWidth = qreal(width() - (across - 1) * gap) / across;
  const int column = row % across;
  const int line = row / across;
  const int left = qRound(column * (cardWidth + gap));
  const int right = qRound(column * (cardWidth + gap) + cardWidth);
  QRect card(left, line * (cardHeight_ + gap), right - left, cardHeight_);
  if (layoutDirection() == Qt::RightToLeft) card.moveLeft(width() - right);
  return card;
}

int CardGrid::rowAt(QPoint point) const {
  const int line = point.y() / (cardHeight_ + gap);
  const int across = columns();
  for (int column = 0; column < across; ++column) {
    const int row = line * across + column;
    if (row < rowCount() && cardRect(row).contains(point)) return row;
  }
  return -1;
}

void CardGrid::relayout() {
  const int lines = (rowCount() + columns() - 1) / columns();
  const qint64 height = lines == 0 ? 0 : qint64(lines) * (cardHeight_ + gap) - gap;
  setFixedHeight(static_cast<int>(qMin<qint64>(height, QWIDGETSIZE_MAX)));
  if (current_ >= rowCount()) current_ = rowCount() - 1;
  update();
}

void CardGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void CardGrid::paintEvent(QPaintEvent* event) {
  if (!model_) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect exposed = event->rect();
  const int across = columns();
  const int firstLine = qMax(0, exposed.top() / (cardHeight_ + gap));
  const int lastLine = exposed.bottom() / (cardHeight_ + gap);
  for (int line = firstLine; line <= lastLine; ++line) {
    for (int column = 0; column < across; ++column) {
      const int row = line * across + column;
      if (row >= rowCount()) return;
      const QRectF face = QRectF(cardRect(row)).adjusted(0.5, 0.5, -0.5, -0.5);
      const bool current = row == current_ && hasFocus();
      painter.setPen(QPen(QColor(current ? colour::primary : colour::hairline), current ? 1.5 : 1));
      painter.setBrush(row == hovered_ ? QColor(0xFFFAFCFF) : QColor(colour::surface));
      painter.drawRoundedRect(face, metric::cardRadius, metric::cardRadius);
      painter.save();
      paintCard_(painter, face.adjusted(14, 14, -14, -14), model_->index(row, 0));
      painter.restore();
    }
  }
}

void CardGrid::setCurrent(int row) {
  if (rowCount() == 0) return;
  current_ = std::clamp(row, 0, rowCount() - 1);
  for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
      const QRect card = cardRect(current_);
      const QPoint centre = mapTo(scroll->widget(), card.center());
      scroll->ensureVisible(centre.x(), centre.y(), card.width() / 2, card.height() / 2 + gap);
      break;
    }
  }
  update();
}

void CardGrid::mousePressEvent(QMouseEvent* event) {
  const int row = rowAt(event->position().toPoint());
  if (row < 0 || event->button() != Qt::LeftButton) return;
  setCurrent(row);
  if (activate_) activate_(row);
}

void CardGrid::mouseMoveEvent(QMouseEvent* event) {
  const int row = rowAt(event->position().toPoint());
  if (row == hovered_) return;
  if (hovered_ >= 0) update(cardRect(hovered_));
  hovered_ = row;
  if (hovered_ >= 0) update(cardRect(hovered_));
  setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CardGrid::leaveEvent(QEvent* event) {
  if (hovered_ >= 0) update(cardRect(hovered_));
  hovered_ = -1;
  QWidget::leaveEvent(event);
}

void CardGrid::keyPressEvent(QKeyEvent* event) {
  const int across = columns();
  const int forward = layoutDirection() == Qt::RightToLeft ? -1 : 1;
  switch (event->key()) {
    case Qt::Key_Right:
      return setCurrent(current_ + forward);
    case Qt::Key_Left:
      return setCurrent(current_ - forward);
    case Qt::Key_Down:
      return setCurrent(current_ < 0 ? 0 : current_ + across);
    case Qt::Key_Up:
      return setCurrent(qMax(0, current_ - across));
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current_ >= 0 && activate_) activate_(current_);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace kelvaro::ui
