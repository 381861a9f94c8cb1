/*
 * Paints share bars, alone or as part of a ranked line. Both widgets draw through paintBar, which
 * clamps the share and fills from the reading start. The ranked line keeps its content as given
 * and works out its geometry on each paint: the end column is measured first, and the name and bar
 * take what is left between it and the badge.
 */
#include "ui/kit/share_bar.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>

#include "ui/theme/icon.h"

namespace kelvaro::ui {

namespace {

// Draws the whole track first and the filled part over it. A share of 0.25 on a 200 px box fills
// 50 px, at the right end when mirrored.
void paintBar(QPainter& painter, const QRectF& box, double share, const QColor& fill, const QColor& track, qreal radius,
              bool mirrored) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(track);
  painter.drawRoundedRect(box, radius, radius);
  const double shown = std::clamp(share, 0.0, 1.0);
  // An empty share stops here, leaving the bare track.
  if (shown <= 0) return;
  QRectF filled = box;
  filled.setWidth(box.width() * shown);
  // moveRight shifts the box and keeps its width, so the fill grows from the right edge.
  if (mirrored) filled.moveRight(box.right());
  painter.setBrush(fill);
  painter.drawRoundedRect(filled, radius, radius);
}

}  // namespace

ShareBar::ShareBar(double share, QRgb fill, int height, QRgb track, QWidget* parent)
    : QWidget(parent), share_(share), fill_(fill), track_(track) {
  setFixedHeight(height);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ShareBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half the height as radius is what makes the ends fully round at whatever height the bar was
  // given.
  paintBar(painter, rect(), share_, QColor(fill_), QColor(track_), height() / 2.0, isRightToLeft());
}

RankedLine::RankedLine(Content content, QWidget* parent) : QAbstractButton(parent), content_(std::move(content)) {
  setText(content_.name);
  setAccessibleName(content_.name + QStringLiteral(": ") + content_.figure);
  if (content_.onTap) {
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
  } else {
    setFocusPolicy(Qt::NoFocus);
  }
  setFixedHeight(sizeHint().height());
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(this, &QAbstractButton::clicked, this, [this] {
    // A line without onTap still emits clicked under the mouse, and calling an empty std::function
    // would throw.
    if (content_.onTap) content_.onTap();
  });
}

void RankedLine::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool mirrored = isRightToLeft();
  const QRectF whole = rect();
  if (content_.onTap && (underMouse() || hasFocus())) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::withOpacity(colour::primary, 0.05));
    painter.drawRoundedRect(whole, 10, 10);
  }
  // Turns an offset from the reading start into an x position. On a 360 px line, place(4, 30)
  // gives 4 from left to right and 360 - 4 - 30 = 326 mirrored.
  const auto place = [&](qreal start, qreal width) {
    return mirrored ? whole.right() - start - width : whole.left() + start;
  };
  const qreal middle = whole.center().y();

  const bool ranked = content_.rank > 0;
  if (ranked) {
    const QRectF badge(place(4, 30), middle - 15, 30, 30);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::withOpacity(colour::primary, content_.rank == 1 ? 0.2 : 0.09));
    painter.drawRoundedRect(badge, 9, 9);
    painter.setFont(textFont(13, Weight::bold));
    painter.setPen(QColor(colour::primary));
    painter.drawText(badge, Qt::AlignCenter, QString::number(content_.rank));
  }

  // The figure and its note at the end, as wide as the wider of them.
  const QFont figureFont = textFont(14, Weight::extraBold);
  const QFont noteFont = textFont(11.5, Weight::medium);
  qreal endWidth = QFontMetricsF(figureFont).horizontalAdvance(content_.figure);
  if (content_.note) endWidth = std::max(endWidth, QFontMetricsF(noteFont).horizontalAdvance(*content_.note));
  // The 2 px spare keeps rounding from clipping the text, and the cap at half the line leaves room
  // for the name when a figure is very long.
  endWidth = std::min(endWidth + 2, whole.width() / 2);
  const qreal endStart = whole.width() - 4 - endWidth;
  const auto endAlign = mirrored ? Qt::AlignLeft : Qt::AlignRight;
  // With a note, the 20 px figure and the 16 px note form one 36 px block centred on the line;
  // alone, the figure is centred by itself.
  const qreal figureTop = content_.note ? middle - 18 : middle - 10;
  painter.setFont(figureFont);
  painter.setPen(QColor(content_.figureColour));
  painter.drawText(QRectF(place(endStart, endWidth), figureTop, endWidth, 20), endAlign | Qt::AlignVCenter,
                   content_.figure);
  if (content_.note) {
    painter.setFont(noteFont);
    painter.setPen(QColor(content_.noteColour));
    painter.drawText(QRectF(place(endStart, endWidth), figureTop + 20, endWidth, 16), endAlign | Qt::AlignVCenter,
                     *content_.note);
  }

  const qreal nameStart = ranked ? 4 + 30 + 12 : 4;
  // On a 360 px ranked line with an end column of 62 px, endStart is 294 and the name gets 294 -
  // 12 - 46 = 236 px. The floor of 0 keeps a very narrow line from producing a negative width.
  const qreal nameWidth = std::max<qreal>(0, endStart - 12 - nameStart);
  const auto nameAlign = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading);
  painter.setFont(textFont(14, Weight::bold));
  painter.setPen(QColor(colour::ink));
  painter.drawText(QRectF(place(nameStart, nameWidth), middle - 15, nameWidth, 20), nameAlign | Qt::AlignVCenter,
                   painter.fontMetrics().elidedText(content_.name, Qt::ElideRight, qRound(nameWidth)));
  paintBar(painter, QRectF(place(nameStart, nameWidth), middle + 10, nameWidth, 5), content_.share,
           QColor(content_.barColour), QColor(colour::track), 4, mirrored);
}

}  // namespace kelvaro::ui
