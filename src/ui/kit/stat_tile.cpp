/*
 * Draws figure tiles, ledger lines and a two-way switch, each painting its own text and mirroring
 * for right-to-left layouts. A tile formats its figure once, at construction, and can rise on
 * hover: enter and leave events start an animation that changes raised_, and each step repaints
 * the face from it. The switch sends mouse and keyboard input through choose, which stores the
 * side before it reports it. The build methods turn plain descriptions into these widgets.
 */
#include "ui/kit/stat_tile.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "core/format/pkr_formatter.h"
#include "ui/kit/table.h"
#include "ui/theme/icon.h"
#include "ui/theme/kept_picture.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

// A count is shown as plain digits, an amount through the rupee formatter. Either way the figure
// is kept only as text, which the accessible name repeats because the tile's text is painted and
// not held by child labels.
StatTileView::StatTileView(QString label, Rupees amount, QColor colour, QString hint, bool isCount, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      figure_(isCount ? QString::number(amount) : PkrFormatter::format(amount)),
      colour_(colour),
      hint_(std::move(hint)) {
  setAccessibleName(label_ + QStringLiteral(": ") + figure_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(sizeHint().height());
}

StatTileView::StatTileView(QString label, QString figure, QColor colour, QString hint, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), figure_(std::move(figure)), colour_(colour), hint_(std::move(hint)) {
  setAccessibleName(label_ + QStringLiteral(": ") + figure_);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(sizeHint().height());
}

// The heights follow the rows in paintEvent: 12 px above and below, an 18 px label, a 2 px gap and
// a 30 px figure make 74, and the hint adds 18 to give 92. A tile that rises also reserves the
// distance it travels and the room for its shadow.
QSize StatTileView::sizeHint() const {
  const int height = hint_.isEmpty() ? 74 : 92;
  return {180, raises_ ? height + lift + shadowRoom : height};
}

void StatTileView::setRaisesOnHover(bool raises) {
  if (raises_ == raises) return;
  raises_ = raises;
  setAttribute(Qt::WA_Hover, raises);
  // The height was fixed from the old size hint, which depends on raises_, so it has to be fixed
  // again.
  setFixedHeight(sizeHint().height());
  // Brings a tile down that was up when rising was turned off, since leaveEvent no longer does it
  // then.
  if (!raises) raiseTo(0);
  update();
}

void StatTileView::enterEvent(QEnterEvent* event) {
  if (raises_) raiseTo(1);
  QWidget::enterEvent(event);
}

void StatTileView::leaveEvent(QEvent* event) {
  if (raises_) raiseTo(0);
  QWidget::leaveEvent(event);
}

// Moves the tile towards `end`, 0 for rest and 1 for raised. The animation is made on first use,
// so tiles that never rise carry none, and it belongs to the tile.
void StatTileView::raiseTo(qreal end) {
  if (!raising_) {
    raising_ = new QVariantAnimation(this);
    raising_->setEasingCurve(QEasingCurve::OutCubic);
    connect(raising_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
      raised_ = value.toReal();
      update();
    });
  }
  // Stopping first leaves raised_ where it stands, and the new run starts from there. A pointer
  // that leaves at 0.4 sends the tile from 0.4 down to 0 without a jump.
  raising_->stop();
  // qFuzzyCompare does not work against 0, hence the 1 added to both sides.
  if (qFuzzyCompare(raised_ + 1, end + 1)) return;
  raising_->setDuration(raiseMs);
  raising_->setStartValue(raised_);
  raising_->setEndValue(end);
  raising_->start();
}

void StatTileView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  if (raises_) {
    // At rest the tile stands `lift` px down, over the room its shadow takes when raised.
    box.adjust(0, lift, 0, -shadowRoom);
    // At raised_ 0 the tile stays in its rest place; at 1 it has moved up by the full `lift` and
    // touches the top of the widget.
    box.translate(0, -lift * raised_);
  }
  // Paints the background into whichever painter it is given, so the same code serves the kept
  // picture and the moving frames. Text is drawn afterwards and stays out of it.
  const auto face = [this, box](QPainter& into) {
    into.setRenderHint(QPainter::Antialiasing);
    if (raised_ > 0) {
      // The wash is see-through: the shadow shows only outside the tile.
      QPainterPath shape;
      shape.addRoundedRect(box, 12, 12);
      QPainterPath around;
      around.addRect(rect());
      into.save();
      into.setClipPath(around.subtracted(shape));
      // Each layer reaches 1 px further down than the last. Just below the tile all three overlap,
      // and at the third pixel only the last is left, so the shadow fades outwards.
      for (int step = 1; step <= 3; ++step) {
        QPainterPath shadow;
        shadow.addRoundedRect(box.translated(0, step).adjusted(-step / 2.0, 0, step / 2.0, 0), 12 + step / 2.0,
                              12 + step / 2.0);
        into.fillPath(shadow, colour::withOpacity(colour_.rgb(), 0.08 * raised_));
      }
      into.restore();
    }
    // From rest to raised the outline goes from 0.35 to 0.5 opacity and the wash from 0.07 to
    // 0.14.
    into.setPen(QPen(colour::withOpacity(colour_.rgb(), 0.35 + 0.15 * raised_), 1));
    into.setBrush(colour::withOpacity(colour_.rgb(), 0.07 + 0.07 * raised_));
    into.drawRoundedRect(box, 12, 12);
  };
  // At rest or raised, the face is the same on every frame; while it moves it is drawn as it stands.
  if (qFuzzyIsNull(raised_) || qFuzzyCompare(raised_, 1.0)) {
    // Beside the size, the key names what the face depends on: the colour, whether the tile can
    // rise, and which end it stands at. Anything new that changes the face belongs in the key as
    // well.
    paintKept(painter, {}, size(),
              u"statTile|"_s + QString::number(colour_.rgba(), 16) + (raises_ ? u"|raises|"_s : u"|"_s) +
                  (raised_ > 0.5 ? u"1"_s : u"0"_s),
              face);
  } else {
    face(painter);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF inner = box.adjusted(14, 12, -14, -12);
  const auto align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading) | Qt::AlignVCenter;
  painter.setFont(textFont(12, Weight::semiBold));
  painter.setPen(colour_);
  const Qt::LayoutDirection direction = layoutDirection();
  paintTextLine(painter, QRectF(inner.left(), inner.top(), inner.width(), 18), align,
                painter.fontMetrics().elidedText(label_, Qt::ElideRight, qRound(inner.width())), direction);
  QFont big = textFont(20, Weight::extraBold);
  const qreal wanted = QFontMetricsF(big).horizontalAdvance(figure_);
  // The figure shrinks to fit where the label and hint are elided: 200 px of text in 150 px of
  // room gives 20 * 150 / 200 = 15 px. It does not go below 9 px.
  if (wanted > inner.width() && wanted > 0) big.setPixelSize(qMax(9, int(20 * inner.width() / wanted)));
  painter.setFont(big);
  painter.setPen(QColor(colour::ink));
  paintTextLine(painter, QRectF(inner.left(), inner.top() + 20, inner.width(), 30), align, figure_, direction);
  if (!hint_.isEmpty()) {
    painter.setFont(textFont(11.5));
    painter.setPen(QColor(colour::hint));
    paintTextLine(painter, QRectF(inner.left(), inner.top() + 50, inner.width(), 18), align,
                  painter.fontMetrics().elidedText(hint_, Qt::ElideRight, qRound(inner.width())), direction);
  }
}

StatTileView* StatTile::build() const {
  // A figure given as text wins, and `amount` and `isCount` are then ignored.
  StatTileView* tile = figure.isEmpty() ? new StatTileView(label, amount, colour, hint, isCount)
                                        : new StatTileView(label, figure, colour, hint);
  tile->setRaisesOnHover(raisesOnHover);
  return tile;
}

QWidget* StatRow::build() const {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins({});
  layout->setSpacing(10);
  // Equal stretch gives the tiles equal widths, while the top alignment lets each keep its own
  // height, such as 74 px beside 92 px.
  for (const auto& tile : tiles) layout->addWidget(tile.build(), 1, Qt::AlignTop);
  return row;
}

// A zero amount becomes an empty string, so its column stays blank.
LedgerLineView::LedgerLineView(QString label, Rupees debit, Rupees credit, bool bold, QWidget* parent)
    : QWidget(parent),
      label_(std::move(label)),
      debit_(debit == 0 ? QString() : PkrFormatter::formatNoPrefix(debit)),
      credit_(credit == 0 ? QString() : PkrFormatter::formatNoPrefix(credit)),
      bold_(bold) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(32);
}

void LedgerLineView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setFont(textFont(13.5, bold_ ? Weight::bold : Weight::regular));
  painter.setPen(QColor(colour::ink));
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  const qreal column = 110;
  auto box = [&](qreal x, qreal w) { return QRectF(mirrored ? width() - x - w : x, 0, w, height()); };
  // Two 110 px columns and a 12 px gap come off the label: a 500 px line leaves 268 px, with debit
  // starting at 280 and credit at 390. Mirrored, these start at 110 and 0.
  const qreal labelWidth = width() - 2 * column - 12;
  // The painter takes the line's direction: the label stands at the line's start, on the right in Urdu.
  painter.drawText(box(0, labelWidth), Qt::AlignVCenter | Qt::AlignLeading,
                   painter.fontMetrics().elidedText(label_, Qt::ElideRight, qRound(labelWidth)));
  // Amounts read left to right also in Urdu ("3.3 Lac"), at the end of their column.
  painter.setLayoutDirection(Qt::LeftToRight);
  // With the painter now set to left to right, left and right are the real sides, so the mirrored
  // line has to pick its end itself. The label had to be drawn before that change.
  const auto end = mirrored ? Qt::AlignLeft : Qt::AlignRight;
  painter.drawText(box(width() - 2 * column, column), Qt::AlignVCenter | end, debit_);
  painter.drawText(box(width() - column, column), Qt::AlignVCenter | end, credit_);
}

// Index 0 of sides_ is the left choice and index 1 the right one. The starting choice is stored
// without calling onChange.
TwoWaySwitch::TwoWaySwitch(bool leftChosen, Side left, Side right, std::function<void(bool)> onChange, QWidget* parent)
    : QWidget(parent), left_(leftChosen), sides_{std::move(left), std::move(right)}, onChange_(std::move(onChange)) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(48);
  setAccessibleName(sides_[0].label + QStringLiteral(" / ") + sides_[1].label);
}

// Reports each choice, also when that side was already chosen, so onChange_ must cope with
// repeats. The state is stored first, and an empty onChange_ is allowed.
void TwoWaySwitch::choose(bool left) {
  left_ = left;
  update();
  if (onChange_) onChange_(left);
}

void TwoWaySwitch::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(QColor(hasFocus() ? colour::primary : colour::hairline), 1));
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(box, 12, 12);
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  for (int i = 0; i < 2; ++i) {
    const bool isLeft = i == 0;
    const bool chosen = isLeft == left_;
    // Left means the side at the reading start, so in a right-to-left layout it is drawn on the
    // right.
    const bool drawnLeft = isLeft != mirrored;
    // Leaves 4 px at the outer edges and 4 px between the halves: in a box 300 px wide from 0,
    // they run from 4 to 148 and from 152 to 296.
    const QRectF half(drawnLeft ? box.left() + 4 : box.center().x() + 2, box.top() + 4, box.width() / 2 - 6,
                      box.height() - 8);
    const auto& side = sides_[i];
    if (chosen) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(side.colour);
      painter.drawRoundedRect(half, 9, 9);
    }
    // A label too long for its half is set smaller, and cut with "…" only below the smallest size.
    const qreal iconRoom = side.icon == Icon::none ? 0 : 24;
    const qreal room = half.width() - 12 - iconRoom;
    qreal size = 13.5;
    painter.setFont(textFont(size, Weight::semiBold));
    // Steps from 13.5 down to 11 at most, for each side on its own, so the two labels can end up
    // at different sizes.
    while (size > 11 && QFontMetricsF(painter.font()).horizontalAdvance(side.label) > room) {
      size -= 0.5;
      painter.setFont(textFont(size, Weight::semiBold));
    }
    const QString label = QFontMetricsF(painter.font()).elidedText(side.label, Qt::ElideRight, room);
    const qreal textWidth = QFontMetricsF(painter.font()).horizontalAdvance(label);
    const qreal all = iconRoom + textWidth;
    // Icon and label are centred as one group. When mirrored, the icon takes the right end of the
    // group and the text starts at its left.
    const qreal start = half.center().x() - all / 2;
    if (side.icon != Icon::none) {
      const QRectF iconBox(mirrored ? start + all - 18 : start, half.top(), 18, half.height());
      paintIcon(painter, iconBox, side.icon, chosen ? QColor(Qt::white) : side.colour, 18);
    }
    painter.setPen(chosen ? QColor(Qt::white) : QColor(colour::ink));
    painter.drawText(QRectF(mirrored ? start : start + iconRoom, half.top(), textWidth + 1, half.height()),
                     Qt::AlignVCenter, label);
  }
}

void TwoWaySwitch::mousePressEvent(QMouseEvent* event) {
  const bool inLeftHalf = event->position().x() < width() / 2.0;
  // A press on the left half of a right-to-left switch gives true != true, so it chooses the right
  // side, which is the one drawn there.
  choose(inLeftHalf != (layoutDirection() == Qt::RightToLeft));
}

void TwoWaySwitch::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
    // Arrows choose the side they point at on screen and do not toggle, so pressing the same arrow
    // twice keeps the choice.
    const bool towardLeft = (event->key() == Qt::Key_Left) != (layoutDirection() == Qt::RightToLeft);
    return choose(towardLeft);
  }
  if (event->key() == Qt::Key_Space) return choose(!left_);
  // Other keys go to the base class, which ignores them so that a parent can handle them.
  QWidget::keyPressEvent(event);
}

}  // namespace kelvaro::ui
