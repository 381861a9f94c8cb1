#include "ui/theme/kept_picture.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

void paintKept(QPainter& painter, QPointF at, QSize size, const QString& key,
               const std::function<void(QPainter&)>& draw) {
  if (size.isEmpty()) return;
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const QString full = key + u'|' + QString::number(size.width()) + u'x' + QString::number(size.height()) + u'@' +
                       QString::number(ratio);
  QPixmap picture;
  if (!QPixmapCache::find(full, &picture)) {
    picture = QPixmap(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    QPainter into(&picture);
    draw(into);
    into.end();
    QPixmapCache::insert(full, picture);
  }
  painter.drawPixmap(at, picture);
}

}  // namespace kelvaro::ui
