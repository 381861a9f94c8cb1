#include "ui/theme/icon.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStaticText>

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

namespace {

/// An icon's glyph at a size, laid out once: a page paints the same few icons on every frame, and laying a glyph
/// out costs more than drawing it.
const QStaticText& glyphOf(Icon icon, qreal pixelSize, const QFont& font) {
  thread_local QHash<QPair<int, qreal>, QStaticText> laid;
  const QPair<int, qreal> key{static_cast<int>(icon), pixelSize};
  auto found = laid.find(key);
  if (found == laid.end()) {
    QStaticText made(QString(QChar(static_cast<char16_t>(icon))));
    made.setTextFormat(Qt::PlainText);
    made.setPerformanceHint(QStaticText::AggressiveCaching);
    made.prepare(QTransform(), font);
    found = laid.insert(key, made);
  }
  return *found;
}

}  // namespace

void paintIcon(QPainter& painter, const QRectF& box, Icon icon, const QColor& colour, qreal pixelSize) {
  if (icon == Icon::none) return;
  painter.save();
  const QFont font = iconFont(pixelSize);
  painter.setFont(font);
  painter.setPen(colour);
  // In the middle of the box, as a line of text centred in it stands.
  const QStaticText& glyph = glyphOf(icon, pixelSize, font);
  const QSizeF size = glyph.size();
  painter.drawStaticText(QPointF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2), glyph);
  painter.restore();
}

QIcon toQIcon(Icon icon, const QColor& colour, int pixelSize) {
  // Made once for each look: each new size of the glyph loads a face of the icon font, which the font cache soon
  // lets go again, and a dialog or menu opened a second time would load it anew.
  static QHash<quint64, QIcon> made;
  const quint64 key = quint64(static_cast<char16_t>(icon)) << 48 | quint64(quint16(pixelSize)) << 32 | colour.rgba();
  if (const auto found = made.constFind(key); found != made.constEnd()) return *found;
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
  made.insert(key, result);
  return result;
}

}  // namespace kelvaro::ui
