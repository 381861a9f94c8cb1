/*
 * Turns a Chip description into a live button and paints it by hand. Chip::build settles colours,
 * border and font weight once, hands them over as a Look, and wires the tap and remove handlers.
 * sizeHint and paintEvent each add up icon, label, badge and close mark from the same spacings, so
 * a change in one has to be made in the other or labels get cut short. closeMark serves both
 * painting and hit testing, which keeps the mark and its click area together.
 */
#include "ui/kit/chip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// The padding at either end of the chip. closeRoom below is both the width kept free for the close
// mark and the side of its square.
constexpr int across = 16;
constexpr int badgeGap = 8;
constexpr int closeRoom = 22;

QString countText(qint64 count) {
  return QString::number(count);
}

}  // namespace

ChipView::ChipView(const QString& label, Icon icon, std::optional<qint64> count, bool selected, Look look,
                   QWidget* parent)
    : QAbstractButton(parent), icon_(icon), count_(count), selected_(selected), look_(look) {
  setText(label);
  setAccessibleName(count_ ? label + QStringLiteral(" ") + countText(*count_) : label);
  // Selection is painted from selected_, so a click must not flip a check state of the button's
  // own.
  setCheckable(false);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setFont(textFont(look_.fontSize, static_cast<Weight>(look_.fontWeight)));
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ChipView::sizeHint() const {
  const QFontMetrics metrics(font());
  // Without an icon, a 50 px label and a count 7 px wide give 32 + 50 + 8 + 22 = 112, and the 4
  // spare pixels make 116.
  int width = 2 * across + metrics.horizontalAdvance(text());
  if (icon_ != Icon::none) width += look_.iconSize + 6;
  if (count_)
    width += badgeGap + qMax(22, QFontMetrics(textFont(12, Weight::bold)).horizontalAdvance(countText(*count_)) + 12);
  if (remove_) width += closeRoom;
  // A chip stops growing at 320 px; paintEvent then elides the label.
  return {qMin(width + 4, 320), 38};
}

// An absent count hides the badge, while 0 shows as "0". Comparing the size before and after
// spares the layout when both counts fit the 22 px minimum badge.
void ChipView::setCount(std::optional<qint64> count) {
  if (count == count_) return;
  const QSize before = sizeHint();
  count_ = count;
  setAccessibleName(count_ ? text() + QStringLiteral(" ") + countText(*count_) : text());
  if (sizeHint() != before) updateGeometry();
  update();
}

// An empty function takes the mark away again, since every use tests remove_ first.
void ChipView::setRemovable(std::function<void()> remove) {
  remove_ = std::move(remove);
  updateGeometry();
  update();
}

QRectF ChipView::closeMark() const {
  // The mark reaches 6 px into the end padding: in a chip 120 px wide it spans 88 to 110, mirrored
  // 10 to 32.
  const qreal x = layoutDirection() == Qt::RightToLeft ? across - 6 : width() - across - closeRoom + 6;
  return {x, (height() - closeRoom) / 2.0, qreal(closeRoom), qreal(closeRoom)};
}

void ChipView::mouseReleaseEvent(QMouseEvent* event) {
  // A release on the mark ends here, so the base class emits no clicked and the tap handler does
  // not run.
  if (remove_ && event->button() == Qt::LeftButton && closeMark().contains(event->position())) {
    // The press set the down state, and the base handler that would clear it is skipped.
    setDown(false);
    remove_();
    return;
  }
  QAbstractButton::mouseReleaseEvent(event);
}

void ChipView::keyPressEvent(QKeyEvent* event) {
  if (remove_ && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
    remove_();
    return;
  }
  QAbstractButton::keyPressEvent(event);
}

void ChipView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal border = look_.borderWidth;
  // A pen straddles its path, so the box is drawn in by half the border to keep the whole line
  // inside the widget.
  const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
  painter.setPen(QPen(look_.border, border));
  painter.setBrush(look_.background);
  const qreal radius = qMin<qreal>(look_.radius, box.height() / 2);
  painter.drawRoundedRect(box, radius, radius);
  if (underMouse() && !selected_) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::withOpacity(colour::primary, 0.05));
    painter.drawRoundedRect(box, radius, radius);
  }
  if (hasFocus()) paintFocusRing(painter, box, radius);

  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  // Positions are counted from the leading edge and flipped here: at width 100, an 18 px icon at
  // 16 lands at 66 when mirrored.
  auto place = [&](qreal x, qreal w) { return mirrored ? width() - x - w : x; };
  qreal x = across;
  if (icon_ != Icon::none) {
    paintIcon(painter, QRectF(place(x, look_.iconSize), 0, look_.iconSize, height()), icon_, look_.text,
              look_.iconSize);
    x += look_.iconSize + 6;
  }
  const QFontMetrics metrics(font());
  const QFont badgeFont = textFont(12, Weight::bold);
  const int badgeWidth =
      count_ ? qMax(22, QFontMetrics(badgeFont).horizontalAdvance(countText(*count_)) + 12) + badgeGap : 0;
  // badgeWidth already holds the gap before the badge, so the gap is not taken off again.
  const int room = qMax(0, width() - qRound(x) - across - badgeWidth - (remove_ ? closeRoom : 0));
  const QString label = elidedAtEnd(metrics, text(), room);
  const qreal labelWidth = metrics.horizontalAdvance(label);
  painter.setPen(look_.text);
  painter.setFont(font());
  // "+500" reads left to right in Urdu too: a label runs in the direction of its own letters.
  painter.setLayoutDirection(label.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
  painter.drawText(QRectF(place(x, labelWidth + 1), 0, labelWidth + 1, height()), Qt::AlignVCenter, label);
  x += labelWidth + badgeGap;
  if (count_) {
    const qreal w = badgeWidth - badgeGap;
    const QRectF badge(place(x, w), (height() - 22) / 2.0, w, 22);
    painter.setPen(Qt::NoPen);
    painter.setBrush(selected_ ? colour::withOpacity(0xFFFFFFFF, 0.25) : QColor(colour::lightBlue));
    painter.drawRoundedRect(badge, 10, 10);
    painter.setFont(badgeFont);
    painter.setPen(selected_ ? QColor(colour::onPrimary) : QColor(colour::primary));
    painter.drawText(badge, Qt::AlignCenter, countText(*count_));
  }
  if (remove_) paintIcon(painter, closeMark(), Icon::close, look_.text, 16);
}

Chip Chip::filter(QString label, qint64 count, bool selected, std::function<void()> onTap) {
  return {
      .label = std::move(label), .selected = selected, .onTap = std::move(onTap), .count = count, .showCount = true};
}

Chip Chip::choice(QString label, bool selected, std::function<void(bool)> onSelected) {
  // The new state is fixed when the chip is described: every tap passes the opposite of
  // `selected`, so the caller has to build the chip anew to show and reverse the choice.
  return {.label = std::move(label), .selected = selected, .onTap = [selected, onSelected = std::move(onSelected)] {
            if (onSelected) onSelected(!selected);
          }};
}

ChipView* Chip::build() const {
  ChipView::Look look{
      .background = background.isValid() ? background : QColor(selected ? colour::primary : colour::surface),
      .text = text.isValid() ? text : QColor(selected ? colour::onPrimary : colour::ink),
      .border = border.isValid() ? border : QColor(selected ? colour::primary : colour::hairline),
      .borderWidth = selected ? 2.0 : 1.0,
      .radius = radius,
      .fontWeight = showCount ? 600 : 500,
  };
  // A count set without showCount is dropped here and gets no badge.
  auto* chip = new ChipView(label, icon, showCount ? count : std::nullopt, selected, look);
  if (onTap) QObject::connect(chip, &QAbstractButton::clicked, chip, onTap);
  if (onRemove) chip->setRemovable(onRemove);
  return chip;
}

QWidget* chipRow(const std::vector<QWidget*>& chips) {
  auto* row = new QWidget;
  auto* flow = new FlowLayout(row);
  flow->setContentsMargins({});
  flow->setGap(8);
  for (QWidget* chip : chips) flow->addWidget(chip);
  return row;
}

QWidget* chipDivider() {
  auto* rule = new QWidget;
  rule->setFixedSize(1, 28);
  rule->setAutoFillBackground(true);
  QPalette palette = rule->palette();
  palette.setColor(QPalette::Window, QColor(colour::inputBorder));
  rule->setPalette(palette);
  return rule;
}

}  // namespace kelvaro::ui
