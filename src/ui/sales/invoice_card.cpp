/*
 * Lays out, hit-tests and paints one invoice card. `invoiceCardPartRect` holds the geometry of the
 * touchable parts; `invoiceCardPartAt` searches its rectangles and `paintInvoiceCard` draws the
 * buttons and the plan pill into them, so what is touched matches what is seen. Positions are
 * worked out from left to right with the card's corner at 0, 0, and `placed` mirrors them as the
 * last step. An empty rectangle means that the part is absent or has no room.
 */
#include "ui/sales/invoice_card.h"

#include <QPainter>

#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// The action row runs from 112 to 148. The plan pill above it ends at 96 and the dividing line
// lies at 103.5, so moving this value moves the buttons and the line but not the pill.
constexpr qreal actionRowTop = 112;
constexpr qreal actionHeight = 36;
constexpr qreal iconButton = 36;
constexpr qreal gap = 8;

/// `box` as laid out from the left edge, turned to the right one in a right-to-left language.
QRectF placed(const QRectF& box, qreal width, bool mirrored) {
  // At width 300, a button from 264 to 300 lands at 0 to 36, and a box from 0 to 100 lands at 200
  // to 300. Size and top stay the same.
  return mirrored ? QRectF(width - box.right(), box.top(), box.width(), box.height()) : box;
}

Icon iconOf(InvoiceCardPart part) {
  switch (part) {
    case InvoiceCardPart::view:
      return Icon::print;
    case InvoiceCardPart::receipt:
      return Icon::receipt;
    case InvoiceCardPart::whatsApp:
      return Icon::chat;
    case InvoiceCardPart::more:
      return Icon::moreVertical;
    default:
      return Icon::none;
  }
}

/// The icon buttons at the end of the action row, last first.
std::vector<InvoiceCardPart> iconParts(const InvoiceCard& card) {
  // The order runs inwards from the end edge. An absent optional button leaves no hole: the next
  // ones move up towards the edge. Receipt and view are on every card.
  std::vector<InvoiceCardPart> parts;
  if (card.hasMore) parts.push_back(InvoiceCardPart::more);
  if (card.canSendOnWhatsApp) parts.push_back(InvoiceCardPart::whatsApp);
  parts.push_back(InvoiceCardPart::receipt);
  parts.push_back(InvoiceCardPart::view);
  return parts;
}

}  // namespace

QRectF invoiceCardPartRect(const InvoiceCard& card, QSizeF size, InvoiceCardPart part, bool mirrored) {
  const qreal width = size.width();
  const std::vector<InvoiceCardPart> icons = iconParts(card);
  // `end` is the right limit of the space still free. At width 300 with four icons the boxes start
  // at 264, 224, 184 and 144, with 4 between neighbours, and `end` finishes at 140.
  qreal end = width;
  for (const InvoiceCardPart icon : icons) {
    const QRectF box(end - iconButton, actionRowTop, iconButton, actionHeight);
    if (icon == part) return placed(box, width, mirrored);
    end = box.left() - gap / 2;
  }
  switch (part) {
    case InvoiceCardPart::collect:
      if (card.collect.isEmpty()) return {};
      // No icon matched, so `end` now lies before the innermost one. With `end` at 140 the button
      // is 132 wide, 12 short of the icon at 144. At width 150 with four icons `end` is -10, and
      // the clamp gives an empty rectangle instead of a negative width.
      return placed(QRectF(0, actionRowTop, std::max<qreal>(0, end - gap), actionHeight), width, mirrored);
    case InvoiceCardPart::plan:
      if (!card.plan) return {};
      // The pill's own width plus 4, but never beyond the card.
      return placed(QRectF(0, 70, std::min(width, pillWidth(*card.plan, Icon::repeat) + 4), 26), width, mirrored);
    case InvoiceCardPart::open:
      // The whole head opens the invoice: number, customer, date, amounts and status. It stops at
      // 66, above the plan pill at 70.
      return placed(QRectF(0, 0, width, 66), width, mirrored);
    default:
      return {};
  }
}

InvoiceCardPart invoiceCardPartAt(const InvoiceCard& card, QSizeF size, QPointF point, bool mirrored) {
  // `point` is relative to the card's corner, like the rectangles. The parts lie in bands from 0
  // to 66, 70 to 96 and 112 to 148, so a point at height 100 hits nothing. Absent parts have empty
  // rectangles, which contain no point.
  for (const InvoiceCardPart part :
       {InvoiceCardPart::open, InvoiceCardPart::plan, InvoiceCardPart::collect, InvoiceCardPart::view,
        InvoiceCardPart::receipt, InvoiceCardPart::whatsApp, InvoiceCardPart::more}) {
    if (invoiceCardPartRect(card, size, part, mirrored).contains(point)) return part;
  }
  return InvoiceCardPart::none;
}

void paintInvoiceCard(QPainter& painter, const QRectF& face, const InvoiceCard& card, bool mirrored) {
  painter.save();
  // Moves the origin to the card's corner, so the rectangles of `invoiceCardPartRect` can be used
  // unchanged; the restore at the end undoes this along with pens, fonts and hints.
  painter.translate(face.topLeft());
  const qreal width = face.width();
  const auto start = [&](qreal top, qreal w, qreal h) { return placed(QRectF(0, top, w, h), width, mirrored); };
  const auto end = [&](qreal top, qreal w, qreal h) { return placed(QRectF(width - w, top, w, h), width, mirrored); };
  // `placed` turns only the box, so the alignment of the text inside it has to be swapped as well.
  const int leading = int(mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
  const int trailing = int(mirrored ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;

  // Right of the head: the amounts, as wide as they need; the number and the customer take what is left.
  painter.setFont(textFont(15, Weight::extraBold));
  // `fontMetrics` measures with the font set on the painter, so each font must be set before its
  // text is measured or shortened.
  const qreal totalWidth = painter.fontMetrics().horizontalAdvance(card.total) + 2;
  QFont struck = textFont(15, Weight::extraBold);
  struck.setStrikeOut(card.fullyReturned);
  painter.setFont(struck);
  painter.setPen(QColor(card.fullyReturned ? colour::hint : colour::ink));
  painter.drawText(end(0, totalWidth, 22), trailing, card.total);
  // At width 300 a total measuring 80 takes 82, and the number gets 206 after the distance of 12.
  // A longer number is cut with an ellipsis; the total is not.
  const qreal room = std::max<qreal>(0, width - totalWidth - 12);
  painter.setFont(textFont(14.5, Weight::bold));
  painter.setPen(QColor(colour::ink));
  painter.drawText(start(0, room, 22), leading,
                   painter.fontMetrics().elidedText(card.number, Qt::ElideRight, int(room)));

  QFont under = textFont(12, Weight::semiBold);
  under.setStrikeOut(card.underTotalStruck);
  painter.setFont(under);
  // With nothing under the total this is 0, and the customer gets the full width less 12.
  const qreal underWidth = card.underTotal.isEmpty() ? 0 : painter.fontMetrics().horizontalAdvance(card.underTotal) + 2;
  if (!card.underTotal.isEmpty()) {
    painter.setPen(QColor(card.underTotalStruck ? colour::hint : toneColour(PillTone::warning)));
    painter.drawText(end(24, underWidth, 18), trailing, card.underTotal);
  }
  const qreal customerRoom = std::max<qreal>(0, width - underWidth - 12);
  painter.setFont(textFont(12.5));
  painter.setPen(QColor(colour::slate));
  painter.drawText(start(24, customerRoom, 18), leading,
                   painter.fontMetrics().elidedText(card.customer, Qt::ElideRight, int(customerRoom)));
  painter.setFont(textFont(12));
  painter.setPen(QColor(colour::hint));
  painter.drawText(start(44, width / 2, 18), leading, card.date);
  // Date and status each get at most half of the width, 150 of 300, so they cannot run into each
  // other.
  const qreal statusWidth = std::min(width / 2, pillWidth(card.status));
  paintPill(painter, end(42, statusWidth, 22), card.status, card.statusTone, mirrored);

  // Checked here because `*card.plan` needs a value; the rectangle alone would come back empty.
  if (card.plan) {
    paintPill(painter, invoiceCardPartRect(card, face.size(), InvoiceCardPart::plan, mirrored), *card.plan,
              card.planTone, mirrored, Icon::repeat);
  }

  painter.setPen(QPen(QColor(colour::hairline), 1));
  painter.drawLine(QPointF(0, actionRowTop - 8.5), QPointF(width, actionRowTop - 8.5));

  painter.setRenderHint(QPainter::Antialiasing);
  // An empty rectangle covers both cases, no text to collect and no room left beside the icons,
  // and skips the button.
  if (const QRectF collect = invoiceCardPartRect(card, face.size(), InvoiceCardPart::collect, mirrored);
      !collect.isEmpty()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colour::primary));
    painter.drawRoundedRect(collect, 10, 10);
    painter.setPen(Qt::white);
    painter.setFont(textFont(13, Weight::semiBold));
    painter.drawText(collect, Qt::AlignCenter,
                     painter.fontMetrics().elidedText(card.collect, Qt::ElideRight, int(collect.width() - 12)));
  }
  for (const InvoiceCardPart part : iconParts(card)) {
    const QRectF box = invoiceCardPartRect(card, face.size(), part, mirrored);
    painter.setPen(QPen(QColor(colour::hairline), 1));
    painter.setBrush(QColor(colour::surface));
    // A pen 1 wide is centred on the outline, so the inset of half a unit keeps the whole stroke
    // inside the box.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const QRgb tint = part == InvoiceCardPart::whatsApp  ? toneColour(PillTone::success)
                      : part == InvoiceCardPart::receipt ? toneColour(PillTone::success)
                      : part == InvoiceCardPart::view    ? toneColour(PillTone::info)
                                                         : colour::slate;
    paintIcon(painter, box, iconOf(part), QColor(tint), 18);
  }
  painter.restore();
}

}  // namespace kelvaro::ui
