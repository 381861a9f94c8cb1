/*
 * Draws a round avatar through one free function, which the widget calls with its own rectangle
 * and which can equally paint into a circle elsewhere.
 */
#include "ui/kit/avatar.h"

#include <QPainter>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

QString initialOf(const QString& name) {
  const QString trimmed = name.trimmed();
  return trimmed.isEmpty() ? QStringLiteral("?") : trimmed.left(1).toUpper();
}

void paintInitialAvatar(QPainter& painter, const QRectF& circle, const QString& name, QRgb colour) {
  // Saving and restoring hands the caller's painter back with its pen, brush, font and hints
  // unchanged.
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QColor tint(colour);
  tint.setAlphaF(0.12);
  painter.setPen(Qt::NoPen);
  painter.setBrush(tint);
  painter.drawEllipse(circle);
  painter.setPen(QColor(colour));
  // The letter scales with the circle: 40 px high gives a font size of 16.8.
  painter.setFont(textFont(circle.height() * 0.42, Weight::bold));
  painter.drawText(circle, Qt::AlignCenter, initialOf(name));
  painter.restore();
}

AvatarView::AvatarView(const QString& name, QRgb colour, int size, QWidget* parent)
    : QWidget(parent), name_(name), colour_(colour), size_(size) {
  setFixedSize(size, size);
  setAccessibleName(name);
}

void AvatarView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintInitialAvatar(painter, QRectF(rect()), name_, colour_);
}

}  // namespace kelvaro::ui
