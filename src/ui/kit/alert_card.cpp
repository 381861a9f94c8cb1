/*
 * Turns one Content into a tinted, rounded card whose child widgets are made once, in the
 * constructor, and afterwards only moved within a grid. The constructor decides which optional
 * parts exist: a figure, and an action button or a chevron. Each resize hands the width to
 * arrange, which lays the grid out again only when the card crosses between its wide and narrow
 * form. The ground, edge stripe and border are painted by the card itself, beneath the children.
 */
#include "ui/kit/alert_card.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

class IconSquare : public QWidget {
public:
  IconSquare(Icon icon, QColor colour, int size, int iconSize) : icon_(icon), colour_(colour), iconSize_(iconSize) {
    setFixedSize(size, size);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Only the ground is thinned to 14 per cent; the icon painted over it keeps the full colour.
    painter.setBrush(colour::withOpacity(colour_.rgb(), 0.14));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    paintIcon(painter, QRectF(rect()), icon_, colour_, iconSize_);
  }

private:
  Icon icon_;
  QColor colour_;
  int iconSize_;
};

class PlainIcon : public QWidget {
public:
  PlainIcon(Icon icon, QRgb colour) : icon_(icon), colour_(colour) { setFixedSize(24, 24); }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    // The direction is read at each paint, so the chevron points right on an ordinary page and
    // left on a mirrored one.
    const Icon shown = icon_ == Icon::chevronRight && layoutDirection() == Qt::RightToLeft ? Icon::chevronLeft : icon_;
    paintIcon(painter, QRectF(rect()), shown, QColor(colour_), 22);
  }

private:
  Icon icon_;
  QRgb colour_;
};

/// The figure: heaviest weight, shrunk to fit its width.
class FigureLabel : public QWidget {
public:
  FigureLabel(QString text, QColor colour) : text_(std::move(text)), colour_(colour) {
    setMinimumHeight(32);
    // Ignored keeps a long figure from widening the card: the label takes whatever width its
    // column gives, and paintEvent shrinks the text to it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setAccessibleName(text_);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    QFont font = textFont(24, Weight::extraBold);
    const qreal wanted = QFontMetricsF(font).horizontalAdvance(text_);
    // Scales by the ratio of room to need: a figure that wants 160 px in a label 120 wide is set
    // at 24 * 120 / 160 = 18. The size never drops below 9.
    if (wanted > width() && wanted > 0) font.setPixelSize(qMax(9, int(24 * width() / wanted)));
    painter.setFont(font);
    painter.setPen(colour_);
    painter.drawText(QRectF(rect()), Qt::AlignLeft | Qt::AlignVCenter, text_);
  }

private:
  QString text_;
  QColor colour_;
};

}  // namespace

AlertCardView::AlertCardView(Content content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {
  setAttribute(Qt::WA_TranslucentBackground);
  if (content_.onTap) setCursor(Qt::PointingHandCursor);
  const QColor accent = content_.colour;
  tile_ = new IconSquare(content_.icon, accent, 44, 24);

  texts_ = new QWidget;
  auto* column = new QVBoxLayout(texts_);
  column->setContentsMargins({});
  column->setSpacing(2);
  // With a figure, the title becomes a small slate caption above it; alone, it is the heavier
  // heading.
  const bool hasFigure = content_.figure.has_value();
  // A notice of one line has no title, and leaves no empty line for one.
  if (!content_.title.isEmpty() || hasFigure)
    column->addWidget(hasFigure ? Text{content_.title, 12.5, Weight::semiBold, colour::slate}.build()
                                : Text{content_.title, 15, Weight::extraBold}.build());
  if (hasFigure) column->addWidget(new FigureLabel(*content_.figure, accent));
  // The message is red only when the card's own colour is the error colour; on other cards it
  // stays slate.
  message_ = Text{content_.message, 13, Weight::regular, accent.rgb() == colour::error ? colour::error : colour::slate}
                 .build();
  column->addWidget(message_);

  auto* close = Button{.label = {},
                       .icon = Icon::close,
                       .onPress = content_.onDismiss,
                       .type = ButtonType::text,
                       .text = QColor(colour::hint),
                       .iconSize = 18}
                    .build();
  close->setFixedSize(32, 32);
  close->setToolTip("Dismiss for today"_tr);
  close->setAccessibleName("Dismiss for today"_tr);
  // Without onDismiss the close button is disabled, not hidden; closable alone decides whether it
  // shows.
  close->setEnabled(static_cast<bool>(content_.onDismiss));
  close_ = close;
  // An action label wins over the chevron, so at most one of the two exists and they can share
  // column 2. This must agree with showsChevron().
  if (content_.actionLabel) {
    action_ = Button{.label = *content_.actionLabel, .onPress = content_.onAction, .background = accent, .height = 38}
                  .build();
  } else if (content_.onTap) {
    chevron_ = new PlainIcon(Icon::chevronRight, colour::hint);
  }
  grid_ = new QGridLayout(this);
  // The 21 and 8 add up to horizontalPadding, which resizeEvent takes off the width; change them
  // together.
  grid_->setContentsMargins(startEndMargins(this, 21, 14, 8, 14));
  grid_->setHorizontalSpacing(14);
  grid_->setVerticalSpacing(12);
  arrange(true);
}

void AlertCardView::arrange(bool wide) {
  // The first call must go through whatever wide_ holds, hence arranged_. Later calls with the
  // same form stop here, so dragging a window edge does not rebuild the grid at each step.
  if (arranged_ && wide == wide_) return;
  arranged_ = true;
  wide_ = wide;
  for (QWidget* widget : {tile_, texts_, static_cast<QWidget*>(action_), chevron_, close_}) {
    // removeWidget takes the widget out of the grid without deleting it, so that it does not stay
    // in its old cell as well. The action and chevron may be null.
    if (widget) grid_->removeWidget(widget);
  }
  for (int column = 0; column < 5; ++column) grid_->setColumnStretch(column, 0);
  grid_->addWidget(tile_, 0, 0, wide ? Qt::AlignVCenter : Qt::AlignTop);
  grid_->addWidget(texts_, 0, 1);
  grid_->setColumnStretch(1, 1);
  close_->setVisible(content_.closable);
  if (wide) {
    if (action_) {
      action_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
      action_->setFixedHeight(38);
      grid_->addWidget(action_, 0, 2, Qt::AlignVCenter);
    }
    if (chevron_) grid_->addWidget(chevron_, 0, 2, Qt::AlignVCenter);
    grid_->addWidget(close_, 0, 3, Qt::AlignVCenter);
  } else {
    if (chevron_) grid_->addWidget(chevron_, 0, 2, Qt::AlignTop);
    grid_->addWidget(close_, 0, 3, Qt::AlignTop);
    if (action_) {
      action_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
      action_->setFixedHeight(40);
      // The action spans all four columns of the second row, under the tile, text, chevron and
      // close button.
      grid_->addWidget(action_, 1, 0, 1, 4);
    }
  }
}

void AlertCardView::resizeEvent(QResizeEvent* event) {
  // At 589 px, 560 remain inside the padding and the card is one row; at 588 it is the narrow
  // form.
  arrange(width() - horizontalPadding >= wideFrom);
  QWidget::resizeEvent(event);
}

void AlertCardView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Half a pixel in on each side, the one-pixel border falls on whole pixels and is not cut at the
  // widget's edge.
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QPainterPath shape;
  shape.addRoundedRect(box, 14, 14);
  // White goes first because the widget's own background is see-through: the 5 per cent tint alone
  // would let the page show.
  painter.fillPath(shape, Qt::white);
  painter.fillPath(shape, colour::withOpacity(content_.colour.rgb(), 0.05));
  // The clip rounds the stripe's corners with the card. It is undone before the border is drawn,
  // since it would cut off the outer half of that line.
  painter.save();
  painter.setClipPath(shape);
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  painter.fillRect(QRectF(mirrored ? box.right() - 5 : box.left(), box.top(), 5, box.height()), content_.colour);
  painter.restore();
  painter.setPen(QPen(colour::withOpacity(content_.colour.rgb(), 0.28), 1));
  painter.drawPath(shape);
}

void AlertCardView::mouseReleaseEvent(QMouseEvent* event) {
  // A release outside the card does nothing, so a press can be cancelled by dragging away.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && content_.onTap)
    content_.onTap();
  QWidget::mouseReleaseEvent(event);
}

}  // namespace kelvaro::ui
