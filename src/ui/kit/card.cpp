#include "ui/kit/card.h"

#include <QBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

CardFrame::CardFrame(int padding, int radius, QWidget* parent) : QWidget(parent), radius_(radius) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(padding + 1, padding + 1, padding + 1, padding + 1 + shadowRoom);
  layout->setSpacing(0);
  setAttribute(Qt::WA_TranslucentBackground);
}

QRectF CardFrame::face() const {
  return QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - shadowRoom);
}

void CardFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = face();
  // A soft shadow, 4 px down: a few widening rounded shapes of very faint black.
  for (int step = 1; step <= 4; ++step) {
    QPainterPath shadow;
    shadow.addRoundedRect(box.translated(0, step).adjusted(-step / 2.0, 0, step / 2.0, 0), radius_ + step / 2.0,
                          radius_ + step / 2.0);
    painter.fillPath(shadow, QColor(0, 0, 0, 4));
  }
  QPainterPath shape;
  shape.addRoundedRect(box, radius_, radius_);
  painter.fillPath(shape, QColor(colour::surface));
  painter.setPen(QPen(QColor(colour::hairline), 1));
  painter.drawPath(shape);
}

CardFrame* Card::build() const {
  auto* card = new CardFrame(padding);
  static_cast<QVBoxLayout*>(card->layout())->addWidget(content.widget());
  return card;
}

}  // namespace kelvaro::ui
