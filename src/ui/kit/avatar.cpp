#include "ui/kit/avatar.h"

#include <QPainter>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

AvatarView::AvatarView(const QString& name, QColor colour, int size, QWidget* parent)
    : QWidget(parent),
      letter_(name.trimmed().isEmpty() ? QStringLiteral("?") : name.trimmed().left(1).toUpper()),
      colour_(colour),
      size_(size) {
  setFixedSize(size, size);
  setAccessibleName(name);
}

void AvatarView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour_);
  painter.drawEllipse(rect());
  painter.setPen(QColor(colour::onPrimary));
  painter.setFont(textFont(size_ * 0.42, Weight::bold));
  painter.drawText(rect(), Qt::AlignCenter, letter_);
}

}  // namespace kelvaro::ui
