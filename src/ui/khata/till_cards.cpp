/*
 * Paints the till's phone and product cards with QPainter and tells the card grid how to frame
 * them and under which key to keep their pictures. The phone card's text lines and the product's
 * name go through paintLines, which takes ready-made lines from linesOf and only places them. The
 * painter's state is shared along that path: the line helpers measure with the font it carries and
 * draw with its pen, so both must be set before the call. The key functions must cover whatever
 * the paint functions draw, and the face functions set the fill that the ink colours are chosen
 * for.
 */
#include "ui/khata/till_cards.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>
#include <vector>

#include "ui/theme/icon.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

// Height of the first row of both cards and side of the icon's square. The chip and the badge are
// centred in it, so a chip 20 high starts 2 below the top of the face, and the name starts 6 below
// the row.
constexpr qreal iconRow = 24;
constexpr qreal chipHeight = 20;
constexpr qreal chipPadding = 8;
constexpr qreal badgeHeight = 22;

// Absolute, because `mirrored` has already chosen the side and Qt would otherwise swap left and
// right again in a right-to-left layout.
Qt::Alignment leading(bool mirrored) {
  return (mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute;
}

/// The lines of `text` in `font` within `width`, at most `maxLines`, the last one cut with an ellipsis when the text
/// runs on: laid out once and kept, since shaping the cards' texts anew is most of what painting them again costs,
/// and a keystroke in the till's search paints them all again.
const std::vector<QStaticText>& linesOf(const QFont& font, const QString& text, qreal width, int maxLines,
                                        bool mirrored) {
  // Shared by all calls and kept without a lock, so painting has to stay on one thread. The
  // reference handed out points into this hash and holds only until a later call adds an entry or
  // clears it; paintLines finishes with it before asking again.
  static QHash<QString, std::vector<QStaticText>> kept;
  static constexpr qsizetype keptAtMost = 4'096;
  // Widths count in eighths of a pixel, so tiny rounding differences share an entry. Line limit
  // and direction make one number: 2 lines give 4, or 5 when mirrored, and 1 line gives 2 or 3.
  // Colour is left out because the pen is applied only when drawing.
  const QString key = font.key() + u'\x1f' + QString::number(qRound(width * 8)) + u'\x1f' +
                      QString::number(maxLines * 2 + int(mirrored)) + u'\x1f' + text;
  if (const auto found = kept.constFind(key); found != kept.cend()) return *found;
  // Empties everything at once instead of tracking which entries are old. It happens before the
  // insert, so the entry returned below is not lost.
  if (kept.size() >= keptAtMost) kept.clear();

  const QFontMetricsF metrics(font);
  // This layout only finds where the lines break and is never drawn; what gets painted are the
  // static texts made from its parts.
  QTextLayout layout(text, font);
  QTextOption option(leading(mirrored));
  option.setTextDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  std::vector<QStaticText> lines;
  for (int n = 0; n < maxLines; ++n) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    // The last allowed line takes all the remaining text, not just its own part, so that
    // elidedText sees the overflow and adds the ellipsis. With two lines allowed and text enough
    // for three, the first keeps its own words and the second gets the rest, cut to the width.
    const QString part = text.mid(line.textStart(), n == maxLines - 1 ? -1 : line.textLength());
    QStaticText shown(metrics.elidedText(part.trimmed(), Qt::ElideRight, width));
    // Without this, QStaticText guesses the format, and a name that looks like markup would be
    // shown as rich text.
    shown.setTextFormat(Qt::PlainText);
    QTextOption direction;
    direction.setTextDirection(option.textDirection());
    shown.setTextOption(direction);
    // Laid out now in this font, because paintLines reads the size of each line before it is first
    // drawn.
    shown.prepare(QTransform(), font);
    lines.push_back(std::move(shown));
  }
  layout.endLayout();
  return *kept.insert(key, lines);
}

/// Paints `text` from the top of `box` in at most `maxLines` lines, the last one cut with an ellipsis when the text
/// runs on; returns the height painted.
qreal paintLines(QPainter& painter, const QRectF& box, const QString& text, int maxLines, bool mirrored) {
  // Lines advance by the font's height and each static text is centred in that step, so the height
  // returned is exactly the number of lines times this value. The height of `box` limits nothing;
  // only `maxLines` does.
  const qreal height = QFontMetricsF(painter.font()).height();
  qreal y = box.top();
  for (const QStaticText& line : linesOf(painter.font(), text, box.width(), maxLines, mirrored)) {
    const qreal width = line.size().width();
    const qreal x = mirrored ? box.right() - width : box.left();
    painter.drawStaticText(QPointF(x, y + (height - line.size().height()) / 2), line);
    y += height;
  }
  return y - box.top();
}

/// One line at `y`, cut to the width; returns the height painted.
qreal paintLine(QPainter& painter, const QRectF& face, qreal y, const QString& text, bool mirrored) {
  return paintLines(painter, QRectF(face.left(), y, face.width(), face.bottom() - y), text, 1, mirrored);
}

/// A small rounded chip at the end of the first row of the card.
void paintEndChip(QPainter& painter, const QRectF& face, const QString& text, const QColor& fill, const QColor& ink,
                  bool mirrored) {
  // Set first, since the chip's width and the cut of its text are both measured with the painter's
  // font.
  painter.setFont(textFont(11, Weight::semiBold));
  const qreal width =
      std::min(QFontMetricsF(painter.font()).horizontalAdvance(text) + 2 * chipPadding, face.width() - iconRow - 4);
  // The width is capped so the chip never reaches the icon at the other end: on a face 150 wide it
  // takes at most 150 - 24 - 4 = 122, which leaves 106 for the text between the paddings.
  const QRectF chip(mirrored ? face.left() : face.right() - width, face.top() + (iconRow - chipHeight) / 2, width,
                    chipHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(chip, chipHeight / 2, chipHeight / 2);
  painter.setPen(ink);
  painter.drawText(chip.adjusted(chipPadding, 0, -chipPadding, 0), Qt::AlignCenter,
                   QFontMetricsF(painter.font()).elidedText(text, Qt::ElideRight, width - 2 * chipPadding));
}

QRectF iconBox(const QRectF& face, bool mirrored) {
  return {mirrored ? face.right() - iconRow : face.left(), face.top(), iconRow, iconRow};
}

}  // namespace

void paintTillPhoneCard(QPainter& painter, const QRectF& face, const TillPhoneCard& card, bool mirrored) {
  // A phone on the bill stands on the solid green from tillPhoneFace, so its texts switch to the
  // colours meant for a filled ground.
  const QColor ink = card.onBill ? QColor(colour::onPrimary) : QColor(colour::ink);
  const QColor quiet = card.onBill ? colour::withOpacity(colour::onPrimary, 0.85) : QColor(colour::slate);
  paintIcon(painter, iconBox(face, mirrored), card.onBill ? Icon::checkCircle : Icon::phone,
            card.onBill ? ink : QColor(colour::primary), 22);
  if (!card.condition.isEmpty())
    paintEndChip(painter, face, card.condition,
                 card.onBill ? colour::withOpacity(colour::onPrimary, 0.22) : QColor(colour::chip),
                 card.onBill ? ink : QColor(colour::slate), mirrored);
  qreal y = face.top() + iconRow + 6;
  painter.setFont(textFont(13.5, Weight::semiBold));
  painter.setPen(ink);
  y += paintLines(painter, QRectF(face.left(), y, face.width(), face.bottom() - y), card.name, 2, mirrored);
  painter.setFont(textFont(11.5));
  painter.setPen(quiet);
  y += paintLine(painter, face, y + 2, card.imei, mirrored) + 2;
  if (!card.specs.isEmpty()) y += paintLine(painter, face, y, card.specs, mirrored);
  // The price and the cost stand at the foot of the card, however many lines stand above them.
  const qreal costHeight = card.cost.isEmpty() ? 0 : QFontMetricsF(textFont(11.5)).height();
  painter.setFont(textFont(15, Weight::extraBold));
  const qreal priceHeight = QFontMetricsF(painter.font()).height();
  // The foot gives way when the lines above run long. With the bottom at 150, a cost 15 high and a
  // price 20 high, the price starts at 115; if the lines end at 118 it starts at 122 instead, so
  // it never covers them.
  const qreal priceTop = std::max(y + 4, face.bottom() - costHeight - priceHeight);
  // Being on the bill outranks a missing price here, as the error colour is meant for the unfilled
  // card.
  painter.setPen(card.onBill ? ink : card.priced ? QColor(colour::primary) : QColor(colour::error));
  paintLine(painter, face, priceTop, card.price, mirrored);
  if (!card.cost.isEmpty()) {
    painter.setFont(textFont(11.5));
    painter.setPen(quiet);
    paintLine(painter, face, priceTop + priceHeight, card.cost, mirrored);
  }
}

void paintTillProductCard(QPainter& painter, const QRectF& face, const TillProductCard& card, bool mirrored) {
  paintIcon(painter, iconBox(face, mirrored), Icon::headphones, QColor(colour::secondary), 22);
  if (card.onBill > 0) {
    painter.setFont(textFont(12, Weight::bold));
    const QString badge = u"× "_s + QString::number(card.onBill);
    const qreal width = QFontMetricsF(painter.font()).horizontalAdvance(badge) + 2 * chipPadding;
    const QRectF box(mirrored ? face.left() : face.right() - width, face.top() + (iconRow - badgeHeight) / 2, width,
                     badgeHeight);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colour::success));
    painter.drawRoundedRect(box, badgeHeight / 2, badgeHeight / 2);
    painter.setPen(QColor(colour::onPrimary));
    painter.drawText(box, Qt::AlignCenter, badge);
  }
  // The price at the start of the foot, the stock at its end; on a card too narrow for both, the stock stands on a
  // line of its own above the price, and the name keeps to one line.
  const QFont stockFont = textFont(12, Weight::semiBold);
  const QFont priceFont = textFont(14, Weight::extraBold);
  const qreal stockWidth = QFontMetricsF(stockFont).horizontalAdvance(card.stockText) + 2;
  const qreal priceWidth = QFontMetricsF(priceFont).horizontalAdvance(card.price) + 2;
  // On a face 140 wide, a stock of 60 and a price of 68 need 134 with the gap and share the foot;
  // a price of 80 needs 146, so the stock moves up 20 and the name loses its second line to make
  // room.
  const bool oneLine = stockWidth + priceWidth + 6 <= face.width();
  const qreal y = face.top() + iconRow + 6;
  painter.setFont(textFont(13.5, Weight::semiBold));
  painter.setPen(QColor(colour::ink));
  paintLines(painter, QRectF(face.left(), y, face.width(), face.bottom() - y), card.name, oneLine ? 2 : 1, mirrored);
  const QRectF foot(face.left(), face.bottom() - 22, face.width(), 22);
  const QRectF stockBox = oneLine ? foot : foot.translated(0, -20);
  painter.setFont(stockFont);
  painter.setPen(card.stock == TillProductCard::Stock::out   ? QColor(colour::error)
                 : card.stock == TillProductCard::Stock::low ? QColor(colour::caution)
                                                             : QColor(colour::slate));
  // Sharing the foot, the stock goes to the end: right, or left when mirrored. On its own line it
  // goes to the start, which is the opposite side in both directions; the inequality covers all
  // four cases.
  painter.drawText(stockBox,
                   (oneLine != mirrored ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter,
                   QFontMetricsF(stockFont).elidedText(card.stockText, Qt::ElideRight, face.width()));
  painter.setFont(priceFont);
  painter.setPen(card.priced ? QColor(colour::primary) : QColor(colour::error));
  painter.drawText(foot, leading(mirrored) | Qt::AlignVCenter,
                   QFontMetricsF(priceFont).elidedText(card.price, Qt::ElideRight, face.width()));
}

// Flags that change only colours are included too, and anything newly painted must be added, or
// the grid could show an old picture. The zero character keeps neighbouring fields apart, so "ab"
// and "c" differ from "a" and "bc".
QString tillPhoneKey(const TillPhoneCard& card) {
  return QStringList{card.condition, card.name,
                     card.imei,      card.specs,
                     card.price,     QString::number(int(card.priced)),
                     card.cost,      QString::number(int(card.onBill))}
      .join(QChar(0));
}

// The stock level goes in beside its wording because it alone picks the colour of that text.
QString tillProductKey(const TillProductCard& card) {
  return QStringList{card.name,
                     card.price,
                     QString::number(int(card.priced)),
                     card.stockText,
                     QString::number(int(card.stock)),
                     QString::number(card.onBill)}
      .join(QChar(0));
}

// The fill has to go with the inks that paintTillPhoneCard picks by the same flag; change one and
// the other must follow.
CardGrid::Face tillPhoneFace(const TillPhoneCard& card) {
  if (!card.onBill) return {};
  return {.fill = QColor(colour::success), .border = QColor(colour::success)};
}

// The two states are independent: a product that is out of stock while the bill holds 2 of it is
// tinted green and still takes no press.
CardGrid::Face tillProductFace(const TillProductCard& card) {
  CardGrid::Face face{.enabled = card.stock != TillProductCard::Stock::out};
  if (card.onBill > 0) {
    face.fill = colour::withOpacity(colour::success, 0.08);
    face.border = QColor(colour::success);
  }
  return face;
}

}  // namespace kelvaro::ui
