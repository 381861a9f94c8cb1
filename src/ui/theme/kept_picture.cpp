#include "ui/theme/kept_picture.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <algorithm>

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

/// The most lines of a picture drawn at once: the painter shares out only what has more.
constexpr int bandLines = 64;

}  // namespace

void drawInBands(QPainter& painter, const QRect& target, const QImage& image, const QRect& source) {
  if (target.isEmpty() || source.isEmpty()) return;
  if (target.height() == source.height()) {
    for (int top = 0; top < target.height(); top += bandLines) {
      const int lines = std::min(bandLines, target.height() - top);
      painter.drawImage(QRect(target.left(), target.top() + top, target.width(), lines), image,
                        QRect(source.left(), source.top() + top, source.width(), lines));
    }
    return;
  }
  // Stretched: each band of the target takes its share of the source's lines.
  const qreal scale = qreal(source.height()) / target.height();
  for (int top = 0; top < target.height(); top += bandLines) {
    const int lines = std::min(bandLines, target.height() - top);
    painter.drawImage(QRectF(target.left(), target.top() + top, target.width(), lines), image,
                      QRectF(source.left(), source.top() + top * scale, source.width(), lines * scale));
  }
}

void paintKept(QPainter& painter, QPointF at, QSize size, const QString& key,
               const std::function<void(QPainter&)>& draw, const QColor& ground) {
  if (size.isEmpty()) return;
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QString full = key + u'|' + QString::number(size.width()) + u'x' + QString::number(size.height()) + u'@' +
                       QString::number(ratio) + (ground.isValid() ? u'|' + QString::number(ground.rgba()) : QString());
  QPixmap picture;
  if (!QPixmapCache::find(full, &picture)) {
    picture = QPixmap(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(ground.isValid() ? ground : QColor(Qt::transparent));
    QPainter into(&picture);
    draw(into);
    into.end();
    QPixmapCache::insert(full, picture);
  }
  // Drawn as bands, as `drawInBands` does, so that a tall picture (a scroll bar) is copied on this thread alone.
  const int height = picture.height();
  for (int top = 0; top < height; top += bandLines) {
    const int lines = std::min(bandLines, height - top);
    painter.drawPixmap(QRectF(at.x(), at.y() + top / ratio, size.width(), lines / ratio), picture,
                       QRectF(0, top, picture.width(), lines));
  }
}

}  // namespace kelvaro::ui
