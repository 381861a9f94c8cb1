/*
 * Shows a frameless modal panel held against the bottom edge of its owner's window. One
 * calculation gives its place, applied on showing and again when the owner moves or changes size,
 * which an event filter reports. The same outline is used to mask the window and to paint it, so
 * the two always agree.
 */
#include "ui/feedback/bottom_sheet.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr QSizeF handleSize{40, 4};
constexpr qreal handleTop = 10;

/// The panel's outline: square at the bottom, rounded at the top.
QPainterPath sheetShape(const QRectF& box) {
  QPainterPath shape;
  shape.addRoundedRect(box, BottomSheet::cornerRadius, BottomSheet::cornerRadius);
  QPainterPath bottom;
  // Squares off the lower corners: at a height of 400 the plain rectangle covers the part from 200
  // down.
  bottom.addRect(box.adjusted(0, box.height() / 2, 0, 0));
  return shape.united(bottom).simplified();
}

}  // namespace

BottomSheet::BottomSheet(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
  setModal(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, QColor(colour::surface));
  setPalette(palette);
  // The sheet follows its window when that moves or changes size.
  if (parent) parent->window()->installEventFilter(this);
}

QRect BottomSheet::placement() const {
  QRect area;
  if (const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr) {
    area = QRect(owner->mapToGlobal(QPoint(0, 0)), owner->size());
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    area = screen->availableGeometry();
  }
  const int width = std::min(area.width(), maximumSheetWidth);
  const int wanted = std::max(sizeHint().height(), minimumSizeHint().height());
  // In a window 800 high, content gets at most 720; a share above 1 counts as 1.
  const int height = heightShare_ > 0 ? qRound(area.height() * std::min<qreal>(heightShare_, 1))
                                      : std::min(wanted, area.height() * 9 / 10);
  // `QRect` counts its last pixel as inside, hence the ones added: in a 1000 × 800 area at the
  // origin, a 720 × 400 sheet gets x = 499 - 360 + 1 = 140 and y = 799 - 400 + 1 = 400.
  return {area.center().x() - width / 2 + 1, area.bottom() - height + 1, width, height};
}

void BottomSheet::place() {
  setGeometry(placement());
}

void BottomSheet::showEvent(QShowEvent* event) {
  place();
  QDialog::showEvent(event);
}

void BottomSheet::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Without a compositor a window cannot be see-through, so the rounded corners are cut out of it.
  setMask(QRegion(sheetShape(QRectF(rect())).toFillPolygon().toPolygon()));
}

void BottomSheet::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(sheetShape(QRectF(rect())), QColor(colour::surface));
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(colour::hairline));
  const QRectF handle(QPointF((width() - handleSize.width()) / 2, handleTop), handleSize);
  painter.drawRoundedRect(handle, 2, 2);
}

bool BottomSheet::eventFilter(QObject* watched, QEvent* event) {
  // Changes while hidden can be skipped, as showing places the sheet anew.
  if (isVisible() && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) place();
  return QDialog::eventFilter(watched, event);
}

}  // namespace kelvaro::ui
