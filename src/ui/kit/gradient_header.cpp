/*
 * Builds and paints the blue gradient head of a page, with its tile, titles, actions, figures and
 * search row. The constructor lays the parts out once and keeps pointers to the figure boxes and
 * the filter button; setStats and setActiveFilters later change those in place, so the search box
 * and what is typed in it are left alone. The parts are classes private to this source, which is
 * why the view holds them as base pointers and casts them back.
 */
#include "ui/kit/gradient_header.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "l10n/app_trans.h"
#include "ui/kit/field.h"
#include "ui/kit/header.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// The gradient's end colour at the bottom right; it starts from colour::primary.
constexpr QRgb deepBlue = 0xFF0B3C8C;

class RoundButton : public QAbstractButton {
public:
  explicit RoundButton(Icon icon) : icon_(icon) {
    setFixedSize(38, 38);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::withOpacity(0xFFFFFFFF, underMouse() ? 0.28 : 0.18));
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
    // The ring follows the full widget, 1 px outside the tinted box, so its radius is 11 to the
    // box's 10 and the corners stay parallel.
    if (hasFocus()) paintFocusRing(painter, QRectF(rect()), 11);
    paintIcon(painter, QRectF(rect()), icon_, Qt::white, 20);
  }

private:
  Icon icon_;
};

class HeaderTile : public QWidget {
public:
  explicit HeaderTile(Icon icon) : icon_(icon) { setFixedSize(48, 48); }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::withOpacity(0xFFFFFFFF, 0.18));
    painter.drawRoundedRect(QRectF(rect()), 14, 14);
    paintIcon(painter, QRectF(rect()), icon_, Qt::white, 24);
  }

private:
  Icon icon_;
};

/// A figure box on the gradient: the value, shrunk to fit, over its caption.
class StatBox : public QWidget {
public:
  StatBox(QString value, QString caption) : value_(std::move(value)), caption_(std::move(caption)) {
    setFixedHeight(58);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  void set(QString value, QString caption) {
    // Unchanged figures cost no repaint. When they do change, update() is enough: the height is
    // fixed and no size hint depends on the texts, so the layout need not run again.
    if (value == value_ && caption == caption_) return;
    value_ = std::move(value);
    caption_ = std::move(caption);
    update();
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour::withOpacity(0xFFFFFFFF, 0.14));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
    QFont big = textFont(17, Weight::extraBold);
    const qreal room = width() - 16;
    const qreal wanted = QFontMetricsF(big).horizontalAdvance(value_);
    // Scales the 17 px size by the share of the text that fits, rounded down, with 9 px as the
    // floor. In a box 100 px wide room is 84: a value 120 px wide gets int(17 × 84 ÷ 120) = 11 px,
    // and one 168 px wide would get 8 and is held at 9. The test for wanted > 0 keeps an empty
    // value in a box under 16 px wide, where room is negative, from dividing by zero.
    if (wanted > room && wanted > 0) big.setPixelSize(qMax(9, int(17 * room / wanted)));
    painter.setFont(big);
    painter.setPen(Qt::white);
    // The figure runs in its own direction: "-PKR 500" keeps its minus in front in Urdu.
    painter.save();
    painter.setLayoutDirection(value_.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QRectF(8, 6, room, 26), Qt::AlignCenter, value_);
    // Puts the painter's own direction back, so the caption follows the page and not the figure.
    painter.restore();
    painter.setFont(textFont(11.5));
    painter.setPen(colour::withOpacity(0xFFFFFFFF, 0.8));
    painter.drawText(QRectF(8, 32, room, 18), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(caption_, Qt::ElideRight, qRound(room)));
  }

private:
  QString value_;
  QString caption_;
};

/// The filter button, with the number of filters in force over its corner.
class FilterButton : public QAbstractButton {
public:
  explicit FilterButton(int active) : active_(active) {
    setFixedSize(48, 48);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setToolTip("Filter"_tr);
    setAccessibleName("Filter"_tr);
  }
  int active() const { return active_; }
  // The button's size does not depend on the count, so a repaint is enough.
  void setActive(int active) {
    if (active == active_) return;
    active_ = active;
    update();
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set off from the top and the right so the badge can hang over the corner: the box spans 2 to
    // 46 across and 4 to 48 down, the badge 28 to 48 across and 0 to 20 down, all within the 48 px
    // widget.
    const QRectF box(2, 4, 44, 44);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(box, 10, 10);
    paintIcon(painter, box, Icon::filter, QColor(colour::primary), 20);
    if (hasFocus()) paintFocusRing(painter, box, 10);
    // A count of 0 or less draws no badge.
    if (active_ > 0) {
      const QRectF badge(width() - 20, 0, 20, 20);
      painter.setBrush(QColor(colour::error));
      painter.drawEllipse(badge);
      painter.setPen(Qt::white);
      painter.setFont(textFont(11, Weight::bold));
      painter.drawText(badge, Qt::AlignCenter, QString::number(active_));
    }
  }

private:
  int active_;
};

QLabel* whiteLabel(const QString& text, const QFont& font, double opacity) {
  auto* label = new QLabel(text);
  label->setTextFormat(Qt::PlainText);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour::withOpacity(0xFFFFFFFF, opacity));
  label->setPalette(palette);
  return label;
}

}  // namespace

// The search box takes the spare width and the filter button keeps its fixed size. The row comes
// back without a parent, so the caller has to place it in a layout or own it. With no onFilter the
// button is still shown but does nothing.
QWidget* HeaderSearchRow::build() const {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins({});
  layout->setSpacing(10);
  layout->addWidget(SearchField{.hint = hint, .onChange = onChanged}.build(), 1);
  auto* filter = new FilterButton(activeFilters);
  if (onFilter) QObject::connect(filter, &QAbstractButton::clicked, filter, onFilter);
  layout->addWidget(filter);
  return row;
}

// An icon alone has no text to read out, so the tooltip doubles as the accessible name. The button
// has no parent until it is laid out.
QAbstractButton* GradientHeaderView::roundButton(Icon icon, const QString& tooltip, std::function<void()> onTap) {
  auto* button = new RoundButton(icon);
  button->setToolTip(tooltip);
  button->setAccessibleName(tooltip);
  if (onTap) QObject::connect(button, &QAbstractButton::clicked, button, std::move(onTap));
  return button;
}

GradientHeaderView::GradientHeaderView(Content content, QWidget* parent) : QWidget(parent) {
  // paintEvent fills just the rounded shape, so what lies behind the header has to show through at
  // its corners.
  setAttribute(Qt::WA_TranslucentBackground);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 18);
  layout->setSpacing(14);

  auto* top = new QHBoxLayout;
  top->setSpacing(14);
  top->addWidget(new HeaderTile(content.icon), 0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(whiteLabel(content.title, textFont(19, Weight::extraBold), 1.0));
  if (!content.subtitle.isEmpty()) {
    auto* sub = whiteLabel(content.subtitle, textFont(13), 0.82);
    // The same object name as the subtitle of PageHeader, so a search by that name finds the
    // subtitle in either kind of header.
    sub->setObjectName(PageHeader::subtitleName);
    sub->setWordWrap(true);
    // Caps the wrapped subtitle at two lines with 2 px to spare: a line spacing of 16 gives 34 px.
    sub->setMaximumHeight(QFontMetrics(sub->font()).lineSpacing() * 2 + 2);
    titles->addWidget(sub);
  }
  top->addLayout(titles, 1);
  for (auto* action : content.actions) top->addWidget(action, 0, Qt::AlignTop);
  // Without onClose no button is made and closeButton() returns null.
  if (content.onClose) {
    close_ = roundButton(Icon::close, "Close"_tr, content.onClose);
    top->addWidget(close_, 0, Qt::AlignTop);
  }
  layout->addLayout(top);

  if (!content.stats.empty()) {
    auto* stats = new QHBoxLayout;
    stats->setSpacing(10);
    for (const auto& [value, caption] : content.stats) {
      // Every entry of statBoxes_ is made here as a StatBox, which is what the static_cast in
      // setStats rests on.
      statBoxes_.push_back(new StatBox(value, caption));
      stats->addWidget(statBoxes_.back(), 1);
    }
    layout->addLayout(stats);
  }
  if (content.search) {
    QWidget* search = content.search->build();
    // FilterButton has no Q_OBJECT, so findChildren cannot look for it by its own type. The search
    // goes over every button in the row, and the dynamic_cast passes over those that are something
    // else, such as a button inside the search box.
    for (QAbstractButton* button : search->findChildren<QAbstractButton*>())
      if (dynamic_cast<FilterButton*>(button)) filter_ = button;
    layout->addWidget(search);
  }
  // Maximum makes the height hint a ceiling, so spare height on a page goes elsewhere and does not
  // stretch the panel.
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
}

// Fills boxes up to the shorter of the two lists and adds or removes none. With three boxes and
// two figures the third keeps its old text; a fourth figure for three boxes is dropped.
void GradientHeaderView::setStats(const std::vector<std::pair<QString, QString>>& stats) {
  for (size_t i = 0; i < std::min(stats.size(), statBoxes_.size()); ++i)
    static_cast<StatBox*>(statBoxes_[i])->set(stats[i].first, stats[i].second);
}

void GradientHeaderView::setActiveFilters(int active) {
  // filter_ stays null when the header has no search row, and the call then does nothing. When
  // set, it has passed the dynamic_cast in the constructor, so the static_cast holds.
  if (filter_) static_cast<FilterButton*>(filter_)->setActive(active);
}

void GradientHeaderView::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box(rect());
  QPainterPath shape;
  shape.addRoundedRect(box, 20, 20);
  QLinearGradient gradient(box.topLeft(), box.bottomRight());
  gradient.setColorAt(0, QColor(colour::primary));
  gradient.setColorAt(1, QColor(deepBlue));
  painter.fillPath(shape, gradient);
  // The circles reach past the panel, so they are clipped to its rounded shape.
  painter.setClipPath(shape);
  painter.setPen(Qt::NoPen);
  // A few faint circles, for depth.
  painter.setBrush(colour::withOpacity(0xFFFFFFFF, 0.07));
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  // The circles follow the reading direction. In a panel 800 px wide the big one is centred at x =
  // 760 and the next at 760 − 150 = 610; mirrored they stand at 40 and 40 + 150 = 190.
  const qreal far = mirrored ? box.left() + 40 : box.right() - 40;
  painter.drawEllipse(QPointF(far, box.top() + 10), 90, 90);
  // Centred 20 px below the panel with a radius of 60, so just the top 40 px of it show.
  painter.drawEllipse(QPointF(far - (mirrored ? -150 : 150), box.bottom() + 20), 60, 60);
  painter.setBrush(colour::withOpacity(0xFFFFFFFF, 0.05));
  painter.drawEllipse(QPointF(mirrored ? box.right() - 30 : box.left() + 30, box.bottom() - 10), 50, 50);
}

}  // namespace kelvaro::ui
