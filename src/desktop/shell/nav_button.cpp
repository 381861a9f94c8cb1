/*
 * Paints one sidebar row by hand: a tinted background, an icon glyph, a label cut to fit and an
 * optional arrow. The setters store state and ask for a repaint or a new size; paintEvent then
 * works out the whole row from that state, the current width and the layout direction. The arrow's
 * turn is the one animated value, started by setTrailing and repainted at each step.
 */
#include "desktop/shell/nav_button.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro {

namespace {

constexpr int rowHeight = 42;
constexpr int nestedHeight = 36;
constexpr int iconPixels = 20;
constexpr int padding = 12;
// Below this width the label has no room and the row shows its icon alone, as while the panel's width animates.
constexpr int labelFrom = 90;

}  // namespace

NavButton::NavButton(QString icon, const QString& label, QWidget* parent)
    : QAbstractButton(parent), icon_(std::move(icon)), tint_(ui::colour::onPrimary) {
  setText(label);
  setAccessibleName(label);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void NavButton::setActive(bool active) {
  active_ = active;
  update();
}

void NavButton::setNested(bool nested) {
  nested_ = nested;
  // sizeHint depends on this flag, 36 high when nested against 42, so the layout has to ask for it
  // again; a repaint alone would keep the old height.
  updateGeometry();
}

void NavButton::setCompact(bool compact) {
  compact_ = compact;
  // This overwrites the tooltip either way, so a caller with its own text must set it after this
  // call.
  setToolTip(compact ? text() : QString());
  update();
}

void NavButton::setTrailing(Trailing trailing) {
  // Read before trailing_ is overwritten: a row that had no expander arrow until now has no angle
  // to turn from.
  const bool wasExpander = trailing_ == Trailing::arrowDown || trailing_ == Trailing::arrowUp;
  trailing_ = trailing;
  const qreal turn = trailing == Trailing::arrowUp ? 1 : 0;
  if (!wasExpander || !isVisible() || turn == turn_) {
    // A fresh or hidden row shows its state at once; only a change in sight turns.
    turn_ = turn;
    update();
    return;
  }
  if (!turning_) {
    turning_ = new QVariantAnimation(this);
    turning_->setDuration(150);
    turning_->setEasingCurve(QEasingCurve::InOutCubic);
    connect(turning_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
      turn_ = value.toReal();
      update();
    });
  }
  // Starting from turn_ rather than from 0 or 1 lets a reversal carry on from the angle in sight:
  // closed again at 0.4 on the way up, it runs from 0.4 back to 0.
  turning_->stop();
  turning_->setStartValue(turn_);
  turning_->setEndValue(turn);
  turning_->start();
}

void NavButton::setTint(const QColor& colour) {
  tint_ = colour;
  update();
}

void NavButton::setDot(bool dot) {
  dot_ = dot;
  update();
}

void NavButton::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  update();
}

QSize NavButton::sizeHint() const {
  return {200, nested_ ? nestedHeight : rowHeight};
}

QSize NavButton::minimumSizeHint() const {
  return {rowHeight, nested_ ? nestedHeight : rowHeight};
}

void NavButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void NavButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void NavButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
  if (active_ || hovered_ || hasFocus()) {
    QPainterPath path;
    path.addRoundedRect(box, ui::metric::controlRadius, ui::metric::controlRadius);
    painter.fillPath(path, ui::colour::withOpacity(ui::colour::onPrimary, active_ ? 0.18 : 0.09));
  }
  QColor full = tint_;
  QColor dimmed = tint_;
  dimmed.setAlphaF(0.72F);
  // Highlighting brightens the icon only; the label further down stays dimmed unless the row is
  // active.
  const QColor iconColour = active_ || highlighted_ ? full : dimmed;
  const bool iconOnly = compact_ || width() < labelFrom;
  const bool rtl = layoutDirection() == Qt::RightToLeft;

  QRectF iconBox(0, 0, iconPixels + 4, box.height());
  if (iconOnly) {
    iconBox.moveCenter(box.center());
  } else {
    iconBox.moveTopLeft({rtl ? box.right() - padding - iconBox.width() : box.left() + padding, box.top()});
  }
  // A nested row leaves its icon out while its label shows, and draws it once the row is compact
  // or too narrow for a label.
  if (!icon_.isEmpty() && !(nested_ && !iconOnly)) {
    painter.setPen(iconColour);
    painter.setFont(ui::iconFont(iconPixels));
    painter.drawText(iconBox, Qt::AlignCenter, icon_);
  }
  if (dot_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint_);
    painter.drawEllipse(QPointF(iconBox.right() - 2, iconBox.center().y() - iconPixels / 2.0), 3.5, 3.5);
  }
  if (iconOnly) return;

  const qreal trailingRoom = trailing_ == Trailing::none ? 0 : 22;
  const qreal start = nested_ ? padding + 4 : padding + iconBox.width() + 10;
  // At 200 wide, left to right with an arrow, box runs from 2 to 198: the icon takes 14 to 38, the
  // label 48 to 164 and the arrow 172 to 192. Mirrored, the label takes 36 to 152 and the icon 162
  // to 186, so the gap between them stays 10.
  QRectF labelBox = box.adjusted(start, 0, -(padding + trailingRoom), 0);
  if (rtl) labelBox = QRectF(box.left() + padding + trailingRoom, box.top(), labelBox.width(), box.height());
  painter.setPen(active_ ? full : dimmed);
  painter.setFont(ui::textFont(nested_ ? 13 : 14, active_ ? ui::Weight::semiBold : ui::Weight::medium));
  const QString shown = painter.fontMetrics().elidedText(text(), Qt::ElideRight, int(labelBox.width()));
  // The sides are worked out for the direction already: Qt must not mirror them again.
  painter.drawText(labelBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute, shown);

  if (trailing_ != Trailing::none) {
    QRectF arrowBox(0, box.top(), 20, box.height());
    arrowBox.moveLeft(rtl ? box.left() + padding - 6 : box.right() - padding - 14);
    if (trailing_ == Trailing::chevrons) {
      ui::paintIcon(painter, arrowBox, ui::Icon::swapVertical, dimmed, 18);
    } else {
      // A chevron that turns half a turn as the group opens.
      painter.save();
      // Moving the origin to the arrow's centre makes it turn in place; at turn_ 0.5 it stands at
      // 90 degrees.
      painter.translate(arrowBox.center());
      painter.rotate(180 * turn_);
      painter.translate(-arrowBox.center());
      ui::paintIcon(painter, arrowBox, ui::Icon::expandMore, dimmed, 20);
      painter.restore();
    }
  }
}

}  // namespace kelvaro
