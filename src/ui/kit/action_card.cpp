/*
 * Draws a launcher card as a single custom-painted button and builds such a button from a plain
 * ActionCard description. The title lives in the button's own text and the hint beside it;
 * painting reads both back, together with the focus and the hover flag that the enter and leave
 * events keep. sizeHint and paintEvent share the same paddings and gaps and must be changed
 * together.
 */
#include "ui/kit/action_card.h"

#include <QKeyEvent>
#include <QPainter>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr int padding = 14;
constexpr int tileSide = 36;

}  // namespace

ActionCardView::ActionCardView(Icon icon, QRgb accent, QString title, QString hint, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), accent_(accent), hint_(std::move(hint)) {
  setText(title);
  setAccessibleName(title);
  // Reads the member, not the parameter, which was moved from in the initialiser list.
  setAccessibleDescription(hint_);
  setToolTip(hint_);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ActionCardView::sizeHint() const {
  const int title = QFontMetrics(textFont(14, Weight::bold)).height();
  const int hint = QFontMetrics(textFont(12)).height();
  // Adds up the column that paintEvent draws. With a title 17 high and a hint 15 high it is 14 +
  // 36 + 10 + 17 + 2 + 15 + 14 = 108, and the fixed vertical policy holds the card to it.
  return {240, padding + tileSide + 10 + title + 2 + hint + padding};
}

void ActionCardView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side, so the one-pixel outline falls on whole pixels and is not cut at
  // the widget's edge.
  const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QColor(hasFocus() || hovered_ ? accent_ : colour::hairline), hasFocus() ? 2 : 1));
  painter.setBrush(QColor(colour::surface));
  painter.drawRoundedRect(card, metric::tileRadius, metric::tileRadius);
  if (hasFocus()) paintFocusRing(painter, card, metric::tileRadius);

  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  const qreal left = mirrored ? width() - padding - tileSide : padding;
  const QRectF tile(left, padding, tileSide, tileSide);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour::withOpacity(accent_, 0.12));
  painter.drawRoundedRect(tile, 10, 10);
  paintIcon(painter, tile, icon_, QColor(accent_), 20);

  // At the hinted height of 108 the tile ends at 50, which leaves 108 - 50 - 10 - 14 = 34: just
  // the title, the gap of 2 and the hint.
  const QRectF lines(padding, tile.bottom() + 10, width() - 2 * padding, height() - tile.bottom() - 10 - padding);
  // Absolute: the painter of a right-to-left card would mirror the side chosen here back to the left.
  const Qt::Alignment side = (mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignTop;
  const QFont titleFont = textFont(14, Weight::bold);
  const QFont hintFont = textFont(12);
  painter.setFont(titleFont);
  painter.setPen(QColor(colour::ink));
  const int titleHeight = QFontMetrics(titleFont).height();
  painter.drawText(lines, side, QFontMetrics(titleFont).elidedText(text(), Qt::ElideRight, int(lines.width())));
  painter.setFont(hintFont);
  painter.setPen(QColor(colour::slate));
  painter.drawText(lines.adjusted(0, titleHeight + 2, 0, 0), side,
                   QFontMetrics(hintFont).elidedText(hint_, Qt::ElideRight, int(lines.width())));
}

void ActionCardView::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void ActionCardView::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void ActionCardView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Goes through click(), so Enter emits the same clicked signal as the mouse. Returning without
    // the base class leaves the event accepted, and it does not travel on to the parent.
    click();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

ActionCardView* ActionCard::build() const {
  auto* card = new ActionCardView(icon, accent, title, hint);
  // The lambda holds its own copy of the callback, so the ActionCard may go once the view is
  // built. An empty callback is not connected, since calling it would throw.
  if (onPress) QObject::connect(card, &QAbstractButton::clicked, card, [run = onPress] { run(); });
  return card;
}

}  // namespace kelvaro::ui
