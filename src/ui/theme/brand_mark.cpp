#include "ui/theme/brand_mark.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr QRgb deepBlue = 0xFF0B3C8C;
constexpr QRgb gold = 0xFFD4A72C;
const QString name = QStringLiteral("Kelvaro");

}  // namespace

void paintBrandMark(QPainter& painter, const QRectF& box) {
  const qreal side = qMin(box.width(), box.height());
  const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient gradient(square.topLeft(), square.bottomRight());
  gradient.setColorAt(0, QColor(colour::primary));
  gradient.setColorAt(1, QColor(deepBlue));
  painter.setPen(Qt::NoPen);
  painter.setBrush(gradient);
  painter.drawRoundedRect(square, side * 0.24, side * 0.24);

  // The K: a stem and two arms meeting a little left of the middle, drawn as one stroke of round ends.
  const auto at = [&](qreal x, qreal y) { return QPointF(square.left() + x * side, square.top() + y * side); };
  QPen pen(Qt::white, side * 0.13);
  pen.setCapStyle(Qt::RoundCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter.setPen(pen);
  painter.drawLine(at(0.33, 0.25), at(0.33, 0.75));
  QPainterPath arms(at(0.70, 0.25));
  arms.lineTo(at(0.42, 0.52));
  arms.lineTo(at(0.70, 0.75));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(arms);
  // A coin where the arms meet: the till's money.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(gold));
  painter.drawEllipse(at(0.46, 0.515), side * 0.075, side * 0.075);
  painter.restore();
}

QIcon programIcon() {
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintBrandMark(painter, QRectF(0, 0, size, size));
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

BrandMark::BrandMark(int size, bool withName, QWidget* parent) : QWidget(parent), size_(size), withName_(withName) {
  setAccessibleName(name);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize BrandMark::sizeHint() const {
  if (!withName_) return {size_, size_};
  const QFont font = textFont(size_ * 0.55, Weight::extraBold);
  return {size_ + size_ / 4 + QFontMetrics(font).horizontalAdvance(name) + 2, size_};
}

void BrandMark::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  const QRectF mark(mirrored ? width() - size_ : 0, (height() - size_) / 2.0, size_, size_);
  paintBrandMark(painter, mark);
  if (!withName_) return;
  painter.setFont(textFont(size_ * 0.55, Weight::extraBold));
  painter.setPen(QColor(colour::ink));
  const qreal gap = size_ / 4.0;
  const QRectF text = mirrored ? QRectF(0, 0, width() - size_ - gap, height())
                               : QRectF(size_ + gap, 0, width() - size_ - gap, height());
  painter.drawText(text, Qt::AlignVCenter | (mirrored ? Qt::AlignRight : Qt::AlignLeft), name);
}

}  // namespace kelvaro::ui
