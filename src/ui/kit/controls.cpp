/*
 * Paints and drives the small input controls and the progress bar, mirrored for right-to-left
 * layouts. Each control keeps its own value and reports a change through the callback given at
 * construction, after its own state is up to date. They differ in when they report: Stepper stays
 * silent if the value is unchanged, while SegmentedChoice and RadioTiles also report the option
 * that is already current. In SegmentedChoice and the radio tiles, size and painting share helpers
 * or constants, which have to stay in step.
 */
#include "ui/kit/controls.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

#include "ui/kit/button.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

Switch::Switch(const QString& accessibleName, bool on, std::function<void(bool)> onChange, QWidget* parent)
    : QAbstractButton(parent) {
  setCheckable(true);
  setChecked(on);
  setAccessibleName(accessibleName);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Connected after setChecked, so the starting state is not reported. Since toggled is used and
  // not clicked, a later setChecked from the program that changes the state does reach the
  // handler.
  if (onChange) QObject::connect(this, &QAbstractButton::toggled, this, std::move(onChange));
}

void Switch::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track(1, 1, width() - 2, height() - 2);
  const bool on = isChecked();
  painter.setPen(Qt::NoPen);
  QColor fill(on ? colour::primary : colour::inputBorder);
  if (!isEnabled()) fill.setAlphaF(0.45F);
  painter.setBrush(fill);
  painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
  const qreal knob = track.height() - 6;
  // The knob sits at the right for on in a left-to-right layout and for off in a right-to-left
  // one.
  const bool atEnd = on != (layoutDirection() == Qt::RightToLeft);
  const qreal x = atEnd ? track.right() - 3 - knob : track.left() + 3;
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(x, track.top() + 3, knob, knob));
  if (hasFocus()) paintFocusRing(painter, track.adjusted(-2, -2, 2, 2), track.height() / 2 + 2);
}

Stepper::Stepper(qint64 value, qint64 minimum, qint64 maximum, std::function<void(qint64)> onChange, QWidget* parent)
    : QWidget(parent),
      value_(std::clamp(value, minimum, maximum)),
      minimum_(minimum),
      maximum_(maximum),
      onChange_(std::move(onChange)) {
  // Builds one square button. It has an icon and no label, so the name goes into the tooltip and
  // the accessible name.
  auto look = [](Icon icon, QString name, std::function<void()> press) {
    auto* button = Button{.label = {},
                          .icon = icon,
                          .onPress = std::move(press),
                          .type = ButtonType::outlined,
                          .border = QColor(colour::inputBorder),
                          .height = 36,
                          .radius = 10}
                       .build();
    button->setFixedSize(36, 36);
    button->setToolTip(name);
    button->setAccessibleName(name);
    return button;
  };
  minus_ = look(Icon::remove, QStringLiteral("−"), [this] { setValue(value_ - 1); });
  plus_ = look(Icon::add, QStringLiteral("+"), [this] { setValue(value_ + 1); });
  shown_ = new QLabel;
  shown_->setFont(textFont(15, Weight::semiBold));
  shown_->setAlignment(Qt::AlignCenter);
  shown_->setMinimumWidth(44);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(6);
  layout->addWidget(minus_);
  layout->addWidget(shown_);
  layout->addWidget(plus_);
  setFocusPolicy(Qt::StrongFocus);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Shows the first value and greys out a button that is already at its limit; onChange_ is not
  // called.
  refresh();
}

// Buttons and keys both come through here, so the range is enforced in one place. With a range of
// 1 to 5 and the value at 5, a step up asks for 6, is clamped to 5 and ends without a report.
void Stepper::setValue(qint64 value) {
  value = std::clamp(value, minimum_, maximum_);
  if (value == value_) return;
  value_ = value;
  // Before the callback, so that the handler finds the label and the buttons already at the new
  // value.
  refresh();
  if (onChange_) onChange_(value_);
}

void Stepper::refresh() {
  shown_->setText(QString::number(value_));
  minus_->setEnabled(value_ > minimum_);
  plus_->setEnabled(value_ < maximum_);
}

void Stepper::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Plus) return setValue(value_ + 1);
  if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Minus) return setValue(value_ - 1);
  QWidget::keyPressEvent(event);
}

// `current` is taken as given: -1 marks no segment and draws no focus ring until one is picked.
SegmentedChoice::SegmentedChoice(QStringList options, int current, std::function<void(int)> onChange, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), current_(current), onChange_(std::move(onChange)) {
  setFont(textFont(13, Weight::semiBold));
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

namespace {

constexpr int segmentIconSize = 18;

}  // namespace

// Icons go with the options by index. A list shorter than the options leaves the remaining ones as
// text alone. The icons widen the size hint, so the layout is told.
void SegmentedChoice::setIcons(std::vector<Icon> icons) {
  icons_ = std::move(icons);
  updateGeometry();
  update();
}

// Both looks take the same room, so a repaint is enough.
void SegmentedChoice::setLook(Look look) {
  look_ = look;
  update();
}

QSize SegmentedChoice::sizeHint() const {
  const QFontMetrics metrics(font());
  int widest = 0;
  for (const auto& option : options_) widest = qMax(widest, metrics.horizontalAdvance(option));
  if (!icons_.empty()) widest += segmentIconSize + metric::labelGap;
  // All segments are as wide as the widest option plus 32, and 8 covers the 4 px margin on both
  // sides. Three options with a widest text of 60 and no icons give 3 * 92 + 8 = 284.
  return {static_cast<int>(options_.size()) * (widest + 32) + 8, 40};
}

QRectF SegmentedChoice::segment(int index) const {
  // The minimum of 1 keeps an empty list from dividing by zero.
  const qreal each = (width() - 8.0) / qMax<qsizetype>(1, options_.size());
  // At 284 px wide with three options each segment is 92: index 1 starts at 96, and mirrored,
  // index 0 starts at 284 - 4 - 92 = 188.
  const qreal x = layoutDirection() == Qt::RightToLeft ? width() - 4 - (index + 1) * each : 4 + index * each;
  return {x, 4, each, height() - 8.0};
}

// Gives -1 for the margin around the segments. A point on the edge shared by two segments counts
// for the lower index, as QRectF includes its borders.
int SegmentedChoice::segmentAt(QPoint point) const {
  for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
    if (segment(i).contains(point)) return i;
  }
  return -1;
}

// An index out of range is ignored, which the arrow keys count on. The current index is not
// filtered out: picking it again calls onChange_ again.
void SegmentedChoice::setCurrent(int index) {
  if (index < 0 || index >= options_.size()) return;
  current_ = index;
  update();
  if (onChange_) onChange_(index);
}

void SegmentedChoice::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool filled = look_ == Look::filled;
  if (filled) {
    painter.setPen(QPen(QColor(colour::inputBorder), 1));
    painter.setBrush(QColor(colour::surface));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
  } else {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colour::chip));
    painter.drawRoundedRect(QRectF(rect()), 12, 12);
  }
  const QFontMetricsF metrics(font());
  for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
    const QRectF box = segment(i);
    const bool chosen = i == current_;
    if (chosen && filled) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(colour::primary));
      painter.drawRoundedRect(box, 9, 9);
    } else if (chosen) {
      painter.setPen(QPen(QColor(colour::hairline), 1));
      painter.setBrush(Qt::white);
      painter.drawRoundedRect(box, 9, 9);
    }
    const QColor tone(chosen ? (filled ? colour::onPrimary : colour::primary) : colour::slate);
    // An index past the end of icons_ counts as no icon, so the vector is never read out of range.
    const Icon icon = i < static_cast<int>(icons_.size()) ? icons_[size_t(i)] : Icon::none;
    if (icon == Icon::none) {
      painter.setPen(tone);
      painter.drawText(box, Qt::AlignCenter, options_[i]);
      continue;
    }
    // The icon and the text as one, centred; the icon leads in either direction.
    const qreal textWidth =
        std::min(metrics.horizontalAdvance(options_[i]), box.width() - segmentIconSize - metric::labelGap - 8);
    const qreal whole = segmentIconSize + metric::labelGap + textWidth;
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    const qreal start = box.left() + (box.width() - whole) / 2;
    const qreal iconX = mirrored ? start + whole - segmentIconSize : start;
    const qreal textX = mirrored ? start : start + segmentIconSize + metric::labelGap;
    paintIcon(painter, QRectF(iconX, box.center().y() - segmentIconSize / 2.0, segmentIconSize, segmentIconSize), icon,
              tone, segmentIconSize);
    painter.setPen(tone);
    // The extra pixel keeps rounding from eliding text that just fits.
    painter.drawText(QRectF(textX, box.top(), textWidth + 1, box.height()), Qt::AlignVCenter | Qt::AlignHCenter,
                     metrics.elidedText(options_[i], Qt::ElideRight, textWidth + 1));
  }
  if (hasFocus() && current_ >= 0) paintFocusRing(painter, segment(current_), 9);
}

void SegmentedChoice::mousePressEvent(QMouseEvent* event) {
  const int index = segmentAt(event->position().toPoint());
  if (index >= 0) setCurrent(index);
}

// Right and Left follow the screen, so mirrored they run against the index order. The bound here
// covers the left-to-right ends; mirrored, Right on index 0 gives -1 and Left on the last gives
// the option count, and setCurrent drops both.
void SegmentedChoice::keyPressEvent(QKeyEvent* event) {
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  if (event->key() == Qt::Key_Right)
    return setCurrent(qMin(current_ + (mirrored ? -1 : 1), static_cast<int>(options_.size()) - 1));
  if (event->key() == Qt::Key_Left) return setCurrent(qMax(0, current_ + (mirrored ? 1 : -1)));
  QWidget::keyPressEvent(event);
}

namespace {

// One option as a tile with a painted radio mark. The height depends on how the texts wrap, so
// heightForWidth and paintEvent both measure through titleRect and detailRect and have to arrive
// at the same text width.
class RadioTile : public QAbstractButton {
public:
  RadioTile(QString title, QString detail) : detail_(std::move(detail)) {
    setText(title);
    setAccessibleName(title);
    setCheckable(true);
    // Exclusive among the buttons of one parent: ticking a tile unticks its siblings, and another
    // RadioTiles is not affected.
    setAutoExclusive(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
  }
  QSize sizeHint() const override { return {220, heightForWidth(220)}; }
  QSize minimumSizeHint() const override { return {120, heightForWidth(120)}; }
  bool hasHeightForWidth() const override { return true; }
  // A title or a caption too long for one line goes on over the next ones, and the tile grows to hold them.
  int heightForWidth(int width) const override {
    const int least = detail_.isEmpty() ? 52 : 66;
    // The 2 is the 1 px inset on either side of the box in paintEvent; a tile 220 px wide leaves
    // 220 - 2 - 48 - 14 = 156 for text.
    const int room = qMax(1, width - 2 - textInset - textEnd);
    int needed = titleRect(room).height();
    if (!detail_.isEmpty()) needed += lineGap + detailRect(room).height();
    // A title of 17 px and a caption of 15 need 17 + 1 + 15 + 24 = 57, so the least height of 66
    // holds. A title on two lines brings it to 74, and the tile grows.
    return qMax(least, needed + 2 * padding);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QColor(on ? colour::primary : colour::hairline), on ? 1.5 : 1));
    painter.setBrush(on ? colour::withOpacity(colour::primary, 0.06) : QColor(Qt::white));
    painter.drawRoundedRect(box, 12, 12);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    // The 20 px mark lies 14 px in from the leading edge, which leaves another 14 before the text
    // at textInset.
    const QRectF mark(mirrored ? box.right() - 34 : box.left() + 14, box.center().y() - 10, 20, 20);
    painter.setPen(QPen(QColor(on ? colour::primary : colour::inputBorder), 2));
    painter.setBrush(Qt::white);
    painter.drawEllipse(mark.adjusted(1, 1, -1, -1));
    if (on) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(QColor(colour::primary));
      painter.drawEllipse(mark.adjusted(5, 5, -5, -5));
    }
    QRectF text = box.adjusted(textInset, 0, -textEnd, 0);
    // The wide inset has to be on the side of the mark, so mirrored the two swap.
    if (mirrored) text = box.adjusted(textEnd, 0, -textInset, 0);
    const int room = qMax(1, int(text.width()));
    const int titleHeight = titleRect(room).height();
    const int detailHeight = detail_.isEmpty() ? 0 : lineGap + detailRect(room).height();
    // Title and caption are centred as one block. detailHeight includes the gap between them,
    // which is why the gap comes off again when the caption is drawn.
    const qreal top = box.center().y() - (titleHeight + detailHeight) / 2.0;
    const auto align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading);
    painter.setPen(QColor(colour::ink));
    painter.setFont(titleFont());
    painter.drawText(QRectF(text.left(), top, text.width(), titleHeight), align | Qt::AlignTop | Qt::TextWordWrap,
                     text_());
    if (!detail_.isEmpty()) {
      painter.setPen(QColor(colour::slate));
      painter.setFont(detailFont());
      painter.drawText(QRectF(text.left(), top + titleHeight + lineGap, text.width(), detailHeight - lineGap),
                       align | Qt::AlignTop | Qt::TextWordWrap, detail_);
    }
    if (hasFocus()) paintFocusRing(painter, box, 12);
  }

private:
  static constexpr int textInset = 48;
  static constexpr int textEnd = 14;
  static constexpr int padding = 12;
  static constexpr int lineGap = 1;
  static QFont titleFont() { return textFont(14, Weight::semiBold); }
  static QFont detailFont() { return textFont(12); }
  QRect titleRect(int room) const {
    // The rectangle is made very tall so that the width alone decides the wrapping and the full
    // height comes back.
    return QFontMetrics(titleFont()).boundingRect(QRect(0, 0, room, 1 << 16), Qt::TextWordWrap, text());
  }
  QRect detailRect(int room) const {
    return QFontMetrics(detailFont()).boundingRect(QRect(0, 0, room, 1 << 16), Qt::TextWordWrap, detail_);
  }
  // paintEvent has a local named `text` that hides the button's text(); this gives it another way
  // to the title.
  QString text_() const { return text(); }
  QString detail_;
};

}  // namespace

RadioTiles::RadioTiles(std::vector<Option> options, int current, std::function<void(int)> onChange,
                       Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), current_(current), onChange_(std::move(onChange)) {
  QBoxLayout* layout = nullptr;
  if (orientation == Qt::Vertical) {
    layout = new QVBoxLayout(this);
  } else {
    layout = new QHBoxLayout(this);
  }
  layout->setContentsMargins({});
  layout->setSpacing(orientation == Qt::Vertical ? 8 : 10);
  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    auto* tile = new RadioTile(options[static_cast<std::size_t>(i)].title, options[static_cast<std::size_t>(i)].detail);
    // Set before the connection and the parent. A `current` that matches no index leaves all tiles
    // unticked.
    tile->setChecked(i == current);
    // clicked comes once, from the tile that was taken; toggled would also come from the tile
    // losing its tick.
    QObject::connect(tile, &QAbstractButton::clicked, this, [this, i] { choose(i); });
    tiles_.push_back(tile);
    layout->addWidget(tile);
  }
}

// The tile has already ticked itself and unticked its siblings by now, so this only records the
// index and reports it.
void RadioTiles::choose(int index) {
  current_ = index;
  if (onChange_) onChange_(index);
}

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(8);
}

// No value means work of unknown length, shown as a moving bar; a value is held between 0 and 1,
// so 1.2 fills the bar. The timer is looked at each time because switching between the two starts
// or stops it.
void ProgressBar::setShare(std::optional<double> share) {
  share_ = share ? std::optional(std::clamp(*share, 0.0, 1.0)) : std::nullopt;
  restartTimer();
  update();
}

// May be called at any time: timer_ is 0 while no timer runs, so a second call neither starts
// another nor stops one twice.
void ProgressBar::restartTimer() {
  // Only running work without a known length animates, and only while shown: an idle window costs nothing.
  const bool wanted = !share_ && isVisible();
  if (wanted && timer_ == 0) timer_ = startTimer(16);
  if (!wanted && timer_ != 0) {
    killTimer(timer_);
    timer_ = 0;
  }
}

void ProgressBar::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // By this time isVisible() is true, so a bar set to unknown length before it was shown starts
  // moving now.
  restartTimer();
}

void ProgressBar::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  // isVisible() is already false here, which makes restartTimer stop the timer.
  restartTimer();
}

void ProgressBar::timerEvent(QTimerEvent* event) {
  if (event->timerId() != timer_) return QWidget::timerEvent(event);
  // 50 ticks of 16 ms make one pass of about 0.8 seconds.
  phase_ = (phase_ + 2) % 100;
  update();
}

void ProgressBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track(rect());
  const qreal r = track.height() / 2;
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour::withOpacity(colour_, 0.12));
  painter.drawRoundedRect(track, r, r);
  painter.setBrush(QColor(colour_));
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  if (share_) {
    const qreal w = track.width() * *share_;
    // A share of 0 leaves just the pale track.
    if (w > 0) painter.drawRoundedRect(QRectF(mirrored ? track.right() - w : 0, 0, w, track.height()), r, r);
  } else {
    const qreal w = track.width() * 0.3;
    // The piece starts fully outside one end and leaves by the other. On a 200 px track it is 60
    // wide: phase 0 puts it at -60 and phase 50 at 70, and towards 100 it nears 200.
    const qreal x = (track.width() + w) * phase_ / 100.0 - w;
    // Keeps the piece within the track while it enters and leaves.
    painter.setClipRect(track);
    painter.drawRoundedRect(QRectF(mirrored ? track.width() - x - w : x, 0, w, track.height()), r, r);
  }
}

}  // namespace kelvaro::ui
