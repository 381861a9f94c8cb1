#include "ui/kit/pill.h"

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
    case PillTone::info:
      break;
  }
  return colour::primary;
}

qreal pillWidth(const QString& text) {
  return 2 * sidePadding + dotSize + dotGap + QFontMetricsF(pillFont()).horizontalAdvance(text);
}

qreal paintPill(QPainter& painter, const QRectF& box, const QString& text, PillTone tone, bool mirrored) {
  const qreal wanted = pillWidth(text);
  const qreal scale = wanted > box.width() && box.width() > 0 ? box.width() / wanted : 1.0;
  const qreal width = wanted * scale;
  const qreal height = pillHeight * scale;
  const QRectF pill(mirrored ? box.right() - width : box.left(), box.center().y() - height / 2, width, height);
  const QRgb colour = toneColour(tone);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.translate(pill.topLeft());
  painter.scale(scale, scale);
  const QRectF local(0, 0, wanted, pillHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour::withOpacity(colour, 0.12));
  painter.drawRoundedRect(local, pillHeight / 2, pillHeight / 2);
  painter.setBrush(QColor(colour));
  const qreal dotX = mirrored ? wanted - sidePadding - dotSize : sidePadding;
  painter.drawEllipse(QRectF(dotX, (pillHeight - dotSize) / 2, dotSize, dotSize));
  painter.setPen(QColor(colour));
  painter.setFont(pillFont());
  const qreal textX = mirrored ? sidePadding : sidePadding + dotSize + dotGap;
  painter.drawText(QRectF(textX, 0, wanted - 2 * sidePadding - dotSize - dotGap + 1, pillHeight), Qt::AlignVCenter,
                   text);
  painter.restore();
  return width;
}

PillView::PillView(QString text, PillTone tone, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), tone_(tone) {
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  setAccessibleName(text_);
}

QSize PillView::sizeHint() const {
  return {qCeil(pillWidth(text_)), qCeil(pillHeight)};
}

void PillView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  paintPill(painter, QRectF(rect()), text_, tone_, layoutDirection() == Qt::RightToLeft);
}

StatusPill StatusPill::forPhone(const PhoneRecord& phone) {
  if (phone.isReturned && !phone.sellDate) return {"Returned"_tr, PillTone::danger};
  if (phone.sellDate && phone.isInstallment && !phone.isFullyPaid()) return {"Qist"_tr, PillTone::warning};
  if (!phone.sellDate) return {"In stock"_tr, PillTone::success};
  return {"Sold"_tr, PillTone::neutral};
}

}  // namespace kelvaro::ui
