#include "ui/kit/figure_card.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <algorithm>

#include "ui/charts/line_chart.h"
#include "ui/kit/text.h"

namespace kelvaro::ui {

namespace {

constexpr int sideMargin = 20;
constexpr int topMargin = 18;
constexpr int tileSize = 40;
constexpr int strip = 24;

/// The caption, figure and line of a figure card, painted; the trend's strip sits below in the layout.
class FigureFace : public QWidget {
public:
  /// With `roomBelow`, the face also takes the height of the trend's strip, where a long line goes on.
  FigureFace(const FigureCard& card, int roomBelow) : card_(card), roomBelow_(roomBelow) {
    setFixedHeight(tileSize + 4 + 34 + 4 + 18 + roomBelow);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const QRectF tile(mirrored ? 0 : width() - tileSize, 0, tileSize, tileSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(card_.tint.isValid() ? card_.tint : colour::withOpacity(card_.colour, 0.12));
    painter.drawRoundedRect(tile, 10, 10);
    paintIcon(painter, tile, card_.icon, QColor(card_.colour), 20);

    const qreal textWidth = width() - tileSize - 12;
    const qreal left = mirrored ? tileSize + 12 : 0;
    const auto align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading);
    QFont caption = textFont(11, Weight::bold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    painter.setFont(caption);
    painter.setPen(QColor(colour::slate));
    painter.drawText(QRectF(left, 0, textWidth, 18), align | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(card_.label, Qt::ElideRight, qRound(textWidth)));

    // The figure may run under the tile: the tile stands above it.
    const qreal figureTop = 18 + 8;
    QFont value = textFont(26, Weight::extraBold);
    const qreal wanted = QFontMetricsF(value).horizontalAdvance(card_.value);
    if (wanted > width() && wanted > 0) value.setPixelSize(qMax(12, int(26 * width() / wanted)));
    painter.setFont(value);
    painter.setPen(QColor(colour::ink));
    // The figure runs in its own direction: "-PKR 500" keeps its minus in front in Urdu.
    painter.save();
    painter.setLayoutDirection(card_.value.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QRectF(0, figureTop, width(), 34), align | Qt::AlignAbsolute | Qt::AlignVCenter, card_.value);
    painter.restore();

    // A long line goes on below where there is room for it, else shrinks a little before it is cut short.
    QFont line = textFont(13);
    const qreal lineTop = figureTop + 34 + 4;
    const qreal needed = QFontMetricsF(line).horizontalAdvance(card_.subLine);
    painter.setPen(QColor(colour::slate));
    if (needed > width() && roomBelow_ >= 18) {
      painter.setFont(line);
      painter.drawText(QRectF(0, lineTop, width(), height() - lineTop), align | Qt::AlignTop | Qt::TextWordWrap,
                       card_.subLine);
      return;
    }
    if (needed > width() && needed > 0) line.setPixelSize(qMax(11, int(13 * width() / needed)));
    painter.setFont(line);
    painter.drawText(QRectF(0, lineTop, width(), 18), align | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(card_.subLine, Qt::ElideRight, width()));
  }

private:
  FigureCard card_;
  int roomBelow_;
};

/// The blue face of a hero card.
class HeroFrame : public QWidget {
public:
  explicit HeroFrame(int padding) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->setSpacing(0);
    setAttribute(Qt::WA_TranslucentBackground);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor(colour::primary));
    gradient.setColorAt(1, QColor(colour::deepBlue));
    QPainterPath shape;
    shape.addRoundedRect(box, metric::cardRadius, metric::cardRadius);
    painter.fillPath(shape, gradient);
  }
};

}  // namespace

CardFrame* FigureCard::build() const {
  auto* card = new CardFrame(0);
  auto* inner = new QWidget;
  auto* column = new QVBoxLayout(inner);
  column->setContentsMargins(sideMargin, topMargin, sideMargin, 0);
  column->setSpacing(14);
  if (trend.empty()) {
    // No trend: its strip is the face's, so that the card keeps the height of those beside it.
    column->addWidget(new FigureFace(*this, column->spacing() + strip));
  } else {
    // A trend of nothing draws no line, but keeps its place, so that a chart that follows this card finds it.
    column->addWidget(new FigureFace(*this, 0));
    column->addWidget(new Sparkline(trend, QColor(colour)));
  }
  card->layout()->addWidget(inner);
  card->setAccessibleName(label + QStringLiteral(": ") + value);
  card->setAccessibleDescription(subLine);
  return card;
}

QWidget* FigureCardRow::build() const {
  auto* widget = new QWidget;
  auto* flow = new FlowLayout(widget);
  flow->setContentsMargins({});
  flow->setGap(metric::sectionGap);
  flow->setColumns([fourFrom = fourFrom](int width) { return width >= fourFrom ? 4 : 2; });
  for (const FigureCard& card : cards) flow->addWidget(card.build());
  return widget;
}

QWidget* HeroCard::build() const {
  auto* frame = new HeroFrame(padding);
  frame->layout()->addWidget(content.widget());
  return frame;
}

QWidget* HeroLine::build() const {
  auto* name =
      atLineStart(Text{.text = label, .size = 13.5, .colour = colour::onPrimaryMuted, .oneLine = true}.build());
  name->setMinimumWidth(40);
  auto* amount = Text{.text = figure, .size = 14, .weight = Weight::bold, .colour = colour::onPrimary}.build();
  amount->setWordWrap(false);
  amount->setLayoutDirection(Qt::LeftToRight);
  auto* line = Row{name, amount}.stretch(0, 1).build();
  line->setAccessibleName(label + QStringLiteral(": ") + figure);
  return line;
}

}  // namespace kelvaro::ui
