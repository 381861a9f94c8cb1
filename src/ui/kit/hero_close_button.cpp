/*
 * Paints a translucent light square with a cross, stronger under the mouse and stronger still
 * while pressed, and answers a click by popping the current navigator's page, if there is a
 * navigator.
 */
#include "ui/kit/hero_close_button.h"

#include <QPainter>
#include <QPainterPath>

#include "core/routing/app_navigator.h"
#include "l10n/app_trans.h"
#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr qreal radius = 11;
constexpr qreal crossSize = 20;

}  // namespace

HeroCloseButton::HeroCloseButton(QWidget* parent) : QAbstractButton(parent) {
  setFixedSize(side, side);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  // Entering and leaving repaint the button, which the opacity chosen by underMouse() needs.
  setAttribute(Qt::WA_Hover);
  setToolTip("Close"_tr);
  setAccessibleName("Close"_tr);
  connect(this, &QAbstractButton::clicked, this, [] {
    if (AppNavigator* navigator = AppNavigator::maybeCurrent()) navigator->pop();
  });
}

void HeroCloseButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  tile.addRoundedRect(QRectF(rect()), radius, radius);
  // The press is asked first: the mouse is usually over the button then too.
  const double opacity = isDown() ? 0.32 : (underMouse() ? 0.26 : 0.2);
  painter.fillPath(tile, colour::withOpacity(colour::onPrimary, opacity));
  if (hasFocus()) paintFocusRing(painter, QRectF(rect()), radius);
  paintIcon(painter, QRectF(rect()), Icon::close, QColor(colour::onPrimary), crossSize);
}

}  // namespace kelvaro::ui
