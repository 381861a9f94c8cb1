/*
 * Lays a model's rows out as cards by arithmetic, with no widget per card. The column count and
 * tile height follow from the width, and cardRect() turns a row into the rectangle that painting,
 * hit-testing, hover and scrolling share. New rows, a new width or new tile settings run
 * relayout(), which sets the grid's height and keeps current_ in range. A press and the arrow keys
 * move current_ through setCurrent(), and Enter activates the card left there.
 */
#include "ui/kit/card_grid.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

#include "ui/theme/kept_picture.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

CardGrid::CardGrid(int minimumCardWidth, int cardHeight, CardPainter paintCard, QWidget* parent)
    : QWidget(parent), minimumCardWidth_(minimumCardWidth), cardHeight_(cardHeight), paintCard_(std::move(paintCard)) {
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(0);
}

void CardGrid::setModel(QAbstractItemModel* model) {
  // Without this the old model would go on laying out the grid, and setting the same model twice
  // would handle each change twice.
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

// `widthPerHeight` must be above 0, since tileHeight() divides by it.
void CardGrid::setTiles(int maximumCardWidth, qreal widthPerHeight, int spacing) {
  maximumCardWidth_ = maximumCardWidth;
  widthPerHeight_ = widthPerHeight;
  gap_ = spacing;
  relayout();
}

// One gap is added to the width because n cards have n - 1 gaps. At 1000 wide with gap 14, a
// minimum of 300 gives 1014 / 314 = 3 columns. A maximum of 200 rounds up instead, 1227 / 214 = 5,
// which makes the cards 188.8 wide. The result is at least 1, so callers can divide by it.
int CardGrid::columns() const {
  if (maximumCardWidth_ > 0)
    return qMax(1, (width() + gap_ + maximumCardWidth_ + gap_ - 1) / (maximumCardWidth_ + gap_));
  return qMax(1, (width() + gap_) / (minimumCardWidth_ + gap_));
}

int CardGrid::tileHeight() const {
  if (maximumCardWidth_ <= 0) return cardHeight_;
  const int across = columns();
  return qRound(qreal(width() - (across - 1) * gap_) / across / widthPerHeight_);
}

CardGrid::Face CardGrid::faceOf(int row) const {
  return faceOf_ ? faceOf_(model_->index(row, 0)) : Face{};
}

// Each edge is rounded by itself from its fractional position, so rounding errors don't add up
// across a line. At 1001 wide, three across with gap 14, the columns run 0 to 324, 338 to 663 and
// 677 to 1001; right to left, the first one starts at 677.
QRect CardGrid::cardRect(int row) const {
  const int across = columns();
  const qreal cardWidth = qreal(width() - (across - 1) * gap_) / across;
  const int column = row % across;
  const int line = row / across;
  const int left = qRound(column * (cardWidth + gap_));
  const int right = qRound(column * (cardWidth + gap_) + cardWidth);
  QRect card(left, line * (tileHeight() + gap_), right - left, tileHeight());
  if (layoutDirection() == Qt::RightToLeft) card.moveLeft(width() - right);
  return card;
}

// Finds the line by division, then tests its cards with cardRect(), which already mirrors them
// right to left. A point in a gap or past the last row gives -1.
int CardGrid::rowAt(QPoint point) const {
  const int line = point.y() / (tileHeight() + gap_);
  const int across = columns();
  for (int column = 0; column < across; ++column) {
    const int row = line * across + column;
    if (row < rowCount() && cardRect(row).contains(point)) return row;
  }
  return -1;
}

// Seven rows, three across, make 3 lines; at 100 tall with gap 14 that is 3 * 114 - 14 = 328, with
// no gap after the last. The product is 64-bit so that a long model can't overflow before the cap
// applies. An empty model leaves current_ at -1.
void CardGrid::relayout() {
  const int lines = (rowCount() + columns() - 1) / columns();
  const qint64 height = lines == 0 ? 0 : qint64(lines) * (tileHeight() + gap_) - gap_;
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
  const int firstLine = qMax(0, exposed.top() / (tileHeight() + gap_));
  const int lastLine = exposed.bottom() / (tileHeight() + gap_);
  for (int line = firstLine; line <= lastLine; ++line) {
    for (int column = 0; column < across; ++column) {
      const int row = line * across + column;
      if (row >= rowCount()) return;
      const QRect card = cardRect(row);
      const bool current = row == current_ && hasFocus();
      const Face look = faceOf(row);
      // The card that has the keyboard has its ring, outside the card, and is painted as it is.
      if (!keyOf_ || current) {
        paintTile(painter, row, card, look, current);
        continue;
      }
      // The key has to differ wherever the picture does, hence the face, hover and direction
      // beside the caller's text. Something shown but left out of that text would keep its old
      // picture.
      const QString key = u"gridCard|%1|%2|%3|%4|%5|"_s.arg(look.fill.rgba())
                              .arg(look.border.rgba())
                              .arg(int(look.enabled))
                              .arg(int(row == hovered_))
                              .arg(int(layoutDirection())) +
                          keyOf_(model_->index(row, 0));
      // Over the colour the grid stands on, so that its text is drawn as on the window.
      paintKept(
          painter, card.topLeft(), card.size(), key,
          [&](QPainter& into) {
            // Set up as the grid's own painter is.
            into.setFont(font());
            into.setPen(palette().color(foregroundRole()));
            into.setBackground(palette().brush(backgroundRole()));
            into.setLayoutDirection(layoutDirection());
            // paintTile() works in the grid's coordinates, while the picture starts at its own
            // corner.
            into.translate(-card.topLeft());
            paintTile(into, row, card, look, false);
          },
          palette().color(QPalette::Window));
    }
  }
}

void CardGrid::paintTile(QPainter& painter, int row, const QRect& card, const Face& look, bool current) const {
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF face = QRectF(card).adjusted(0.5, 0.5, -0.5, -0.5);
  const QColor border = current ? QColor(colour::primary) : look.border.isValid() ? look.border : colour::hairline;
  const QColor fill = look.fill.isValid()               ? look.fill
                      : row == hovered_ && look.enabled ? QColor(0xFFFAFCFF)
                                                        : QColor(colour::surface);
  const qreal stroke = current ? 1.5 : 1;
  // Every card of a grid has one of a few faces, whose antialiased outline is copied rather than drawn again.
  paintKept(painter, card.topLeft(), card.size(),
            u"cardFace|%1|%2|%3"_s.arg(border.rgba()).arg(fill.rgba()).arg(stroke), [&](QPainter& into) {
              into.setRenderHint(QPainter::Antialiasing);
              into.setPen(QPen(border, stroke));
              into.setBrush(fill);
              into.drawRoundedRect(face.translated(-card.topLeft()), metric::cardRadius, metric::cardRadius);
            });
  if (current) paintFocusRing(painter, face, metric::cardRadius);
  // The fade covers the content but not the face, and restore() keeps it from reaching the next
  // card.
  painter.save();
  if (!look.enabled) painter.setOpacity(0.5);
  paintCard_(painter, face.adjusted(padding, padding, -padding, -padding), model_->index(row, 0));
  painter.restore();
}

// Clamps the row, so keyPressEvent() can pass a step past either end. Only the nearest scroll area
// moves; margins of half the card around its centre bring the whole card into sight, with a gap
// above and below.
void CardGrid::setCurrent(int row) {
  if (rowCount() == 0) return;
  current_ = std::clamp(row, 0, rowCount() - 1);
  for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(ancestor)) {
      const QRect card = cardRect(current_);
      const QPoint centre = mapTo(scroll->widget(), card.center());
      scroll->ensureVisible(centre.x(), centre.y(), card.width() / 2, card.height() / 2 + gap_);
      break;
    }
  }
  update();
}

// A disabled card still becomes current, but goes no further. The press and faceRect() are both in
// grid coordinates, so scrolling in setCurrent() doesn't shift what pressAt_ receives.
void CardGrid::mousePressEvent(QMouseEvent* event) {
  const int row = rowAt(event->position().toPoint());
  if (row < 0 || event->button() != Qt::LeftButton) return;
  setCurrent(row);
  if (!faceOf(row).enabled) return;
  if (pressAt_ && pressAt_(row, event->position() - faceRect(row).topLeft(), event->globalPosition().toPoint())) return;
  if (activate_) activate_(row);
}

// The same rectangle that paintTile() gives to paintCard_, so a press can be matched to what was
// painted. A card at (338, 114) has its face at (352.5, 128.5); a press at (360, 140) reaches
// pressAt_ as (7.5, 11.5).
QRectF CardGrid::faceRect(int row) const {
  return QRectF(cardRect(row)).adjusted(0.5 + padding, 0.5 + padding, -0.5 - padding, -0.5 - padding);
}

void CardGrid::mouseMoveEvent(QMouseEvent* event) {
  const int row = rowAt(event->position().toPoint());
  if (row == hovered_) return;
  if (hovered_ >= 0) update(cardRect(hovered_));
  hovered_ = row;
  if (hovered_ >= 0) update(cardRect(hovered_));
  setCursor(row >= 0 && faceOf(row).enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void CardGrid::leaveEvent(QEvent* event) {
  if (hovered_ >= 0) update(cardRect(hovered_));
  hovered_ = -1;
  QWidget::leaveEvent(event);
}

void CardGrid::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // The keyboard has a card from the first moment: the first one, until it chooses another.
  if (current_ < 0 && rowCount() > 0) current_ = 0;
  if (current_ >= 0) update(cardRect(current_));
}

// current_ is kept, so the ring comes back to the same card with the focus.
void CardGrid::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  if (current_ >= 0) update(cardRect(current_));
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
      // From row 5 of 7, three across, this asks for 8 and setCurrent() stops at the last row, 6.
      return setCurrent(current_ < 0 ? 0 : current_ + across);
    case Qt::Key_Up:
      // Having no current card (-1) counts as the first line too. Without a handler, Up from row 2
      // ends at row 0.
      if (current_ < across && upFromTop_) return upFromTop_();
      return setCurrent(qMax(0, current_ - across));
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current_ >= 0 && activate_ && faceOf(current_).enabled) activate_(current_);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

}  // namespace kelvaro::ui
