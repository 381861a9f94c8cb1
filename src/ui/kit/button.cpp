/*
 * Paints and drives a push button, and builds it from a plain description. Button::build fills in
 * the colours left empty, makes the PushButton with a fixed Look, and connects the action. Being
 * enabled and being busy are separate states: pressable() joins them, and painting, the cursor and
 * the Enter key go by it. While busy, a timer turns the spinner and asks for a repaint at each
 * tick.
 */
#include "ui/kit/button.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr int spinnerSize = 16;
constexpr int gap = 10;
constexpr int iconGap = 8;
constexpr int sidePadding = 18;

QFont labelFontFor(ButtonType type) {
  return textFont(type == ButtonType::text ? 13.5 : 14, type == ButtonType::text ? Weight::semiBold : Weight::medium);
}

}  // namespace

PushButton::PushButton(const QString& label, Icon icon, Look look, QWidget* parent)
    : QAbstractButton(parent), icon_(icon), look_(look) {
  setText(label);
  setAccessibleName(label);
  setFont(labelFontFor(look_.type));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
  setSizePolicy(look_.fullWidth ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PushButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter carries its own modifier, which is masked out so that it counts as plain
  // Enter. Repeats of a held key are not clicks.
  if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !event->isAutoRepeat()) {
    // A busy button still takes the key, so Enter does not travel on to a parent and set off
    // something else there.
    if (pressable()) click();
    event->accept();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void PushButton::setLoading(bool loading) {
  // Stopping here on an unchanged state keeps a second call from starting another timer and losing
  // the first one's id.
  if (loading_ == loading) return;
  loading_ = loading;
  if (loading_) {
    spinnerTimer_ = startTimer(16);
  } else if (spinnerTimer_ != 0) {
    killTimer(spinnerTimer_);
    spinnerTimer_ = 0;
  }
  setCursor(pressable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

QSize PushButton::sizeHint() const {
  const QFontMetrics metrics(font());
  int width = metrics.horizontalAdvance(text()) + 2 * sidePadding;
  // The spinner replaces the icon rather than joining it. With the default 18 px icon both add 26
  // px, so the width stays the same when the button turns busy.
  if (loading_)
    width += spinnerSize + gap;
  else if (icon_ != Icon::none)
    width += look_.iconSize + iconGap;
  if (look_.trailingIcon != Icon::none) width += look_.iconSize + iconGap;
  // A 50 px label with an 18 px icon needs 50 + 36 + 26 = 112 px and is raised to 120; text
  // buttons keep their natural width.
  if (look_.type != ButtonType::text) width = qMax(width, 120);
  return {width, look_.height};
}

// An Expanding button may be squeezed to a square of its height, with the label shortened in
// paintEvent; a Fixed one keeps the width of its sizeHint.
QSize PushButton::minimumSizeHint() const {
  return {look_.height, look_.height};
}

void PushButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool active = pressable();
  // The inset of 0.75 keeps an outline of up to 1.5 px inside the widget.
  const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);

  QColor background = look_.background;
  QColor textColour = look_.text;
  QColor border = look_.border;
  switch (look_.type) {
    case ButtonType::filled:
      // A busy filled button keeps its full colours, whereas the outlined and text types fade both
      // when disabled and when busy.
      if (!isEnabled() && !loading_) {
        background.setAlphaF(background.alphaF() * 0.35F);
        textColour.setAlphaF(0.6F);
      }
      break;
    case ButtonType::outlined:
      if (!active) {
        background.setAlphaF(background.alphaF() * 0.35F);
        border.setAlphaF(border.alphaF() * 0.5F);
        textColour.setAlphaF(0.5F);
      }
      break;
    case ButtonType::text:
      if (!active) textColour.setAlphaF(0.5F);
      break;
  }

  QPainterPath shape;
  shape.addRoundedRect(box, look_.radius, look_.radius);
  if (look_.gradientEnd.isValid() && look_.type == ButtonType::filled) {
    if (loading_) {
      painter.fillPath(shape, QColor(colour::hint));
    } else {
      QLinearGradient gradient(box.topLeft(), box.bottomRight());
      gradient.setColorAt(0, background);
      QColor end = look_.gradientEnd;
      // The end colour takes over the background's alpha, so a disabled gradient fades evenly
      // along its length.
      end.setAlphaF(background.alphaF());
      gradient.setColorAt(1, end);
      painter.fillPath(shape, gradient);
    }
  } else {
    painter.fillPath(shape, background);
  }
  if (active && (hovered_ || isDown())) {
    // A filled button is lightened with white; the others are tinted with their own text colour,
    // as white would hardly show on a pale ground.
    const QColor overlay = look_.type == ButtonType::filled
                               ? colour::withOpacity(0xFFFFFFFF, isDown() ? 0.16 : 0.08)
                               : colour::withOpacity(textColour.rgb(), isDown() ? 0.12 : 0.08);
    painter.fillPath(shape, overlay);
  }
  if (look_.type == ButtonType::outlined && border.alpha() > 0) {
    painter.setPen(QPen(border, look_.borderWidth));
    painter.drawPath(shape);
  }
  if (hasFocus()) paintFocusRing(painter, box, look_.radius);

  // The content, centred: spinner or icon, then the label cut to the room left.
  const QFontMetrics metrics(font());
  const bool spinnerOnly = loading_ && look_.gradientEnd.isValid();
  // An icon or spinner standing alone takes no gap after it, which would push it off centre.
  const int lead = loading_ ? spinnerSize + (spinnerOnly ? 0 : gap)
                            : (icon_ != Icon::none && !text().isEmpty() ? look_.iconSize + iconGap
                               : icon_ != Icon::none                    ? look_.iconSize
                                                                        : 0);
  const int trail = look_.trailingIcon != Icon::none ? iconGap + look_.iconSize : 0;
  // A filled button 120 px wide with an 18 px icon leaves 120 - 24 - 26 = 70 px for the label.
  const int room = width() - 2 * (look_.type == ButtonType::text ? 8 : 12) - lead - trail;
  const QString label = spinnerOnly ? QString() : elidedAtEnd(metrics, text(), qMax(0, room));
  const int contentWidth = lead + metrics.horizontalAdvance(label) + trail;
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  const qreal start = (width() - contentWidth) / 2.0;
  const qreal centreY = height() / 2.0;
  // Positions are worked out from left to right and flipped here for a mirrored page: at width
  // 120, an 18 px icon at x 25 moves to 120 - 25 - 18 = 77.
  auto place = [&](qreal x, qreal w) { return mirrored ? width() - x - w : x; };

  if (loading_) {
    const QRectF spinner(place(start, spinnerSize), centreY - spinnerSize / 2.0, spinnerSize, spinnerSize);
    QPen pen(textColour, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // drawArc counts in sixteenths of a degree, counter-clockwise, so the negative start makes the
    // spinner turn clockwise. The arc covers 270 degrees and leaves a quarter open.
    painter.drawArc(spinner.adjusted(1, 1, -1, -1), -spinnerAngle_ * 16, 270 * 16);
  } else if (icon_ != Icon::none) {
    paintIcon(painter,
              QRectF(place(start, look_.iconSize), centreY - look_.iconSize / 2.0, look_.iconSize, look_.iconSize),
              facing(icon_, layoutDirection()), textColour, look_.iconSize);
  }
  painter.setPen(textColour);
  painter.setFont(font());
  // The label's own script sets its direction, not the page's, so a Latin label keeps its
  // punctuation in place on a mirrored page.
  painter.setLayoutDirection(label.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  const qreal labelWidth = metrics.horizontalAdvance(label);
  painter.drawText(QRectF(place(start + lead, labelWidth), 0, labelWidth + 1, height()), Qt::AlignVCenter, label);
  if (trail > 0 && !spinnerOnly) {
    paintIcon(painter,
              QRectF(place(start + lead + labelWidth + iconGap, look_.iconSize), centreY - look_.iconSize / 2.0,
                     look_.iconSize, look_.iconSize),
              look_.trailingIcon, textColour, look_.iconSize);
  }
}

void PushButton::enterEvent(QEnterEvent* event) {
  hovered_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void PushButton::leaveEvent(QEvent* event) {
  hovered_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

void PushButton::timerEvent(QTimerEvent* event) {
  // The base class runs timers of its own, which must still reach it.
  if (event->timerId() != spinnerTimer_) return QAbstractButton::timerEvent(event);
  // At 12 degrees a tick a turn takes 30 ticks, about half a second at 16 ms each.
  spinnerAngle_ = (spinnerAngle_ + 12) % 360;
  update();
}

void PushButton::changeEvent(QEvent* event) {
  if (event->type() == QEvent::EnabledChange) update();
  QAbstractButton::changeEvent(event);
}

Button Button::compact(QString label, Icon icon, QColor colour, bool filled, std::function<void()> onPress) {
  return {.label = std::move(label),
          .icon = icon,
          .onPress = std::move(onPress),
          .type = filled ? ButtonType::filled : ButtonType::outlined,
          .fullWidth = false,
          .background = filled ? colour : QColor(Qt::transparent),
          .text = filled ? QColor(Qt::white) : colour,
          .border = colour,
          .iconSize = 16,
          .height = 34,
          .radius = 8};
}

// The type and background are left at their defaults, so build starts the gradient from the
// primary colour.
Button Button::gradient(QString label, Icon icon, std::function<void()> onPress, bool loading) {
  return {.label = std::move(label),
          .icon = icon,
          .onPress = std::move(onPress),
          .fullWidth = true,
          .height = 50,
          .radius = 12,
          .loading = loading,
          .gradientEnd = QColor(0xFF0B3C8C)};
}

Button Button::action(QString label, Icon icon, std::function<void()> onPress) {
  return {.label = std::move(label),
          .icon = icon,
          .onPress = std::move(onPress),
          .type = ButtonType::outlined,
          .fullWidth = false,
          .background = QColor(colour::surface),
          .text = QColor(colour::ink),
          .border = QColor(colour::hairline),
          .height = 44,
          .radius = 12};
}

PushButton* Button::build() const {
  PushButton::Look look{.type = type,
                        .background = background,
                        .text = text,
                        .border = border,
                        .borderWidth = borderWidth,
                        .iconSize = iconSize,
                        .height = height,
                        .radius = radius,
                        .fullWidth = fullWidth.value_or(type != ButtonType::text),
                        .gradientEnd = gradientEnd,
                        .trailingIcon = trailingIcon};
  // An invalid colour means that none was given. Transparent is a valid colour, so the clear
  // background of an outlined compact button is kept.
  if (!look.text.isValid())
    look.text = QColor(type == ButtonType::filled ? colour::onPrimary
                       : type == ButtonType::text ? colour::slate
                                                  : colour::ink);
  if (!look.background.isValid())
    look.background = type == ButtonType::filled ? QColor(colour::primary) : Qt::transparent;
  if (!look.border.isValid()) look.border = type == ButtonType::outlined ? QColor(colour::hairline) : Qt::transparent;
  QString shown = label;
  auto* button = new PushButton(shown, icon, look);
  button->setEnabled(enabled);
  button->setLoading(loading);
  if (onPress) {
    // The action is copied into the connection, so the Button may be a temporary. Busy does not
    // disable the widget: a mouse click or Space still emits clicked, and the check on isLoading
    // holds the action back.
    QObject::connect(button, &QAbstractButton::clicked, button, [button, action = onPress] {
      if (!button->isLoading()) action();
    });
  }
  return button;
}

}  // namespace kelvaro::ui
