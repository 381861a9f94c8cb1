/*
 * Measures and paints small tinted labels, for use in another widget's painting or as a widget of
 * their own. pillWidth and paintPill share one font and one set of measures, so the size PillView
 * asks for is the size it needs. PillView hands its text, tone, icon and direction to paintPill,
 * and acts on clicks and keys only while it has a handler from onTap. StatusPill::forPhone chooses
 * the words and tone for a phone.
 */
#include "ui/kit/pill.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "data/models/phone_record.h"
#include "l10n/app_trans.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr qreal sidePadding = 10;
constexpr qreal dotSize = 6;
constexpr qreal dotGap = 6;
constexpr qreal pillHeight = 24;
constexpr qreal iconSize = 14;

QFont pillFont() {
  return textFont(12, Weight::bold);
}

}  // namespace

QRgb toneColour(PillTone tone) {
  switch (tone) {
    case PillTone::success:
      return colour::success;
    case PillTone::neutral:
      return colour::slate;
    case PillTone::warning:
      return colour::warning;
    case PillTone::danger:
      return colour::error;
    // Leaves the switch for the final return, which also covers a value outside the enum.
    case PillTone::info:
      break;
  }
  return colour::primary;
}

qreal pillWidth(const QString& text, Icon icon) {
  const qreal mark = icon == Icon::none ? dotSize : iconSize;
  // Around the text this adds 20 + 6 + 6 = 32 with a dot, or 20 + 14 + 6 = 40 with an icon.
  return 2 * sidePadding + mark + dotGap + QFontMetricsF(pillFont()).horizontalAdvance(text);
}

qreal paintPill(QPainter& painter, const QRectF& box, const QString& text, PillTone tone, bool mirrored, Icon icon) {
  const qreal mark = icon == Icon::none ? dotSize : iconSize;
  const qreal wanted = pillWidth(text, icon);
  // A pill too wide for its box shrinks as a whole and is never enlarged: 120 wanted in a box of
  // 90 gives a scale of 0.75 and a height of 18. A box without width leaves the scale at 1.
  const qreal scale = wanted > box.width() && box.width() > 0 ? box.width() / wanted : 1.0;
  const qreal width = wanted * scale;
  const qreal height = pillHeight * scale;
  const QRectF pill(mirrored ? box.right() - width : box.left(), box.center().y() - height / 2, width, height);
  const QRgb colour = toneColour(tone);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(pill.topLeft());
  // From here on everything is drawn in unscaled measures, so text, mark and corners shrink
  // together.
  painter.scale(scale, scale);
  const QRectF local(0, 0, wanted, pillHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour::withOpacity(colour, 0.12));
  painter.drawRoundedRect(local, pillHeight / 2, pillHeight / 2);
  const qreal markX = mirrored ? wanted - sidePadding - mark : sidePadding;
  const QRectF markBox(markX, (pillHeight - mark) / 2, mark, mark);
  if (icon == Icon::none) {
    painter.setBrush(QColor(colour));
    painter.drawEllipse(markBox);
  } else {
    paintIcon(painter, markBox, icon, QColor(colour), iconSize);
  }
  painter.setPen(QColor(colour));
  painter.setFont(pillFont());
  const qreal textX = mirrored ? sidePadding : sidePadding + mark + dotGap;
  // The extra pixel gives rounding some room, since drawText clips to its rectangle.
  painter.drawText(QRectF(textX, 0, wanted - 2 * sidePadding - mark - dotGap + 1, pillHeight), Qt::AlignVCenter, text);
  painter.restore();
  // The width actually painted, after any shrinking.
  return width;
}

PillView::PillView(QString text, PillTone tone, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), tone_(tone) {
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setAccessibleName(text_);
}

QSize PillView::sizeHint() const {
  // Rounded up, so that a pill given its hint is not scaled down for a fraction of a pixel.
  return {qCeil(pillWidth(text_, icon_)), qCeil(pillHeight)};
}

void PillView::setIcon(Icon icon) {
  icon_ = icon;
  // An icon is wider than the dot, 14 against 6, so the layout has to ask for the size again.
  updateGeometry();
  update();
}

void PillView::onTap(std::function<void()> handler, const QString& tooltip) {
  tap_ = std::move(handler);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setToolTip(tooltip);
  setAccessibleDescription(tooltip);
}

void PillView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  paintPill(painter, QRectF(rect()), text_, tone_, layoutDirection() == Qt::RightToLeft, icon_);
  if (hasFocus() && tap_) {
    painter.setRenderHint(QPainter::Antialiasing);
    paintFocusRing(painter, QRectF(rect()), pillHeight / 2.0);
  }
}

void PillView::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the pill does nothing, so a press can be taken back by dragging away.
  if (tap_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    tap_();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void PillView::keyPressEvent(QKeyEvent* event) {
  if (tap_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    tap_();
    return;
  }
  QWidget::keyPressEvent(event);
}

StatusPill StatusPill::forPhone(const PhoneRecord& phone) {
  // The order decides. A returned phone with a sell date passes this test and is judged by its
  // sale; one on instalments reads "Qist" until fully paid, then "Sold".
  if (phone.isReturned && !phone.sellDate) return {"Returned"_tr, PillTone::danger};
  if (phone.sellDate && phone.isInstallment && !phone.isFullyPaid()) return {"Qist"_tr, PillTone::warning};
  if (!phone.sellDate) return {"In stock"_tr, PillTone::success};
  return {"Sold"_tr, PillTone::neutral};
}

}  // namespace kelvaro::ui
