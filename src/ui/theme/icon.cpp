#include "ui/theme/icon.h"

#include <QPainter>
#include <QPixmap>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

Icon facing(Icon icon, Qt::LayoutDirection direction) {
  if (direction != Qt::RightToLeft) return icon;
  switch (icon) {
    case Icon::arrowForward:
      return Icon::arrowBack;
    case Icon::arrowBack:
      return Icon::arrowForward;
    case Icon::chevronLeft:
      return Icon::chevronRight;
    case Icon::chevronRight:
      return Icon::chevronLeft;
    default:
      return icon;
  }
}

void paintIcon(QPainter& painter, const QRectF& box, Icon icon, const QColor& colour, qreal pixelSize) {
  if (icon == Icon::none) return;
  painter.save();
  painter.setFont(iconFont(pixelSize));
  painter.setPen(colour);
  painter.drawText(box, Qt::AlignCenter, QString(QChar(static_cast<char16_t>(icon))));
  painter.restore();
}

QIcon toQIcon(Icon icon, const QColor& colour, int pixelSize) {
  QIcon result;
  for (const qreal scale : {1.0, 2.0}) {
    QPixmap pixmap(QSize(pixelSize, pixelSize) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintIcon(painter, QRectF(0, 0, pixelSize, pixelSize), icon, colour, pixelSize);
    painter.end();
    result.addPixmap(pixmap);
  }
  return result;
}

}  // namespace kelvaro::ui
