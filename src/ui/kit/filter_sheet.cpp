/*
 * Draws the tiles and chips that stand for filters, and assembles the bottom sheet that holds
 * them. A tile's look is fixed when it is made, so a pick runs through pick() to refresh(), which
 * replaces the tiles with new ones drawn around current_, and then to the caller's onSelect_.
 * "Clear all" takes the same path with allIndex_ as the pick. layOutFilterSheet builds the frame
 * and hands back "Clear all", whose visibility refresh() sets, so the frame has to stand before
 * the first refresh().
 */
#include "ui/kit/filter_sheet.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include "l10n/app_trans.h"
#include "ui/kit/button.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// Selection is given once and has no setter: to show another state the owner makes a new tile, as
// FilterSheet::refresh does.
class FilterTileView : public QAbstractButton {
public:
  FilterTileView(const QString& label, Icon icon, bool selected, QColor iconColour)
      : icon_(icon), selected_(selected), iconColour_(iconColour) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
  QSize sizeHint() const override { return {200, 48}; }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal border = selected_ ? 1.5 : 1;
    // A pen is centred on its path, so the box is drawn in by half the border, 0.75 px when
    // selected and 0.5 px when not. Without this the outer half of the line would be cut off at
    // the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    painter.setPen(QPen(QColor(selected_ ? colour::primary : colour::hairline), border));
    painter.setBrush(selected_ ? colour::withOpacity(colour::primary, 0.10) : QColor(Qt::white));
    painter.drawRoundedRect(box, 14, 14);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    // Turns an offset from the start edge into a painter x. In a tile 200 px wide the icon,
    // place(12, 18), begins at 12 from left to right and at 200 − 12 − 18 = 170 from right to
    // left.
    auto place = [&](qreal x, qreal w) { return mirrored ? width() - x - w : x; };
    paintIcon(painter, QRectF(place(12, 18), 0, 18, height()), icon_, iconColour_, 18);
    // Width kept free at the end: margin, tick and gap when selected, the margin alone when not.
    // The 38 below is the same sum at the start, for the icon. At 200 px the label gets 200 − 38 −
    // 38 = 124 px when selected and 150 px when not.
    const qreal end = selected_ ? 12 + 18 + 8 : 12;
    const qreal room = width() - 38 - end;
    painter.setFont(textFont(13.5, selected_ ? Weight::bold : Weight::medium));
    painter.setPen(QColor(selected_ ? colour::primary : colour::ink));
    // Elided with the metrics of the font set above, so setFont has to come first. The floor of 0
    // covers a tile narrower than its reserved parts, where room is negative.
    const QString label = painter.fontMetrics().elidedText(text(), Qt::ElideRight, qRound(qMax<qreal>(0, room)));
    painter.drawText(QRectF(place(38, room), 0, room, height()),
                     Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading), label);
    if (selected_)
      paintIcon(painter, QRectF(place(width() - 30, 18), 0, 18, height()), Icon::checkCircle, QColor(colour::primary),
                18);
    if (hasFocus()) paintFocusRing(painter, box, 14);
  }

private:
  Icon icon_;
  bool selected_;
  QColor iconColour_;
};

class IconChipView : public QAbstractButton {
public:
  IconChipView(const QString& label, Icon icon, QColor colour, bool selected)
      : icon_(icon), colour_(colour), selected_(selected) {
    setText(label);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // Set on the widget and not just on the painter, because sizeHint and paintEvent both measure
    // with font(); the weight of a selected chip thus counts in its width.
    setFont(textFont(12.5, selected ? Weight::bold : Weight::semiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  }
  // Start margin, icon, gap, text and end margin: a label 60 px wide makes a chip of 109 px.
  // paintEvent puts the text at 34 = 13 + 15 + 6, so the two have to change together.
  QSize sizeHint() const override { return {13 + 15 + 6 + QFontMetrics(font()).horizontalAdvance(text()) + 15, 34}; }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(selected_ ? QPen(colour_, 1) : QPen(colour::withOpacity(colour_.rgb(), 0.3), 1));
    painter.setBrush(selected_ ? colour_ : QColor(Qt::white));
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    auto place = [&](qreal x, qreal w) { return mirrored ? width() - x - w : x; };
    paintIcon(painter, QRectF(place(13, 15), 0, 15, height()), icon_, selected_ ? QColor(Qt::white) : colour_, 15);
    painter.setPen(selected_ ? QColor(Qt::white) : QColor(colour::ink));
    const qreal w = QFontMetricsF(font()).horizontalAdvance(text()) + 1;
    painter.drawText(QRectF(place(34, w), 0, w, height()), Qt::AlignVCenter, text());
    if (hasFocus()) paintFocusRing(painter, box, box.height() / 2);
  }

private:
  Icon icon_;
  QColor colour_;
  bool selected_;
};

QLabel* sectionLabel(const QString& text) {
  auto* label = new QLabel(text.toUpper());
  // Left to itself QLabel guesses the format, and a text with tags in it would be rendered as
  // markup.
  label->setTextFormat(Qt::PlainText);
  QFont font = textFont(11.5, Weight::extraBold);
  font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(colour::slate));
  label->setPalette(palette);
  return label;
}

}  // namespace

QAbstractButton* filterTile(const QString& label, Icon icon, bool selected, std::function<void()> onTap,
                            QColor iconColour) {
  auto* tile = new FilterTileView(label, icon, selected, iconColour);
  // The tile is also the connection's context, so the handler goes when the tile does. An empty
  // onTap is left unconnected, since calling an empty std::function throws.
  if (onTap) QObject::connect(tile, &QAbstractButton::clicked, tile, std::move(onTap));
  return tile;
}

QAbstractButton* iconFilterChip(const QString& label, Icon icon, QColor colour, bool selected,
                                std::function<void()> onTap) {
  auto* chip = new IconChipView(label, icon, colour, selected);
  if (onTap) QObject::connect(chip, &QAbstractButton::clicked, chip, std::move(onTap));
  return chip;
}

// The handlers of the cross and of "Done" hold `sheet` by reference, so it has to outlive those
// buttons. `body` passes to the scroll area, which owns it from then on.
QAbstractButton* layOutFilterSheet(BottomSheet& sheet, const QString& title, QWidget* body,
                                   std::function<void()> onClearAll) {
  sheet.setWindowTitle(title);
  auto* heading = new QLabel(title);
  heading->setTextFormat(Qt::PlainText);
  heading->setFont(textFont(19, Weight::extraBold));
  auto* clearAll = Button{.label = "Clear all"_tr,
                          .onPress = std::move(onClearAll),
                          .type = ButtonType::text,
                          .text = QColor(colour::primary)}
                       .build();
  auto* close =
      Button{.label = {}, .icon = Icon::close, .onPress = [&sheet] { sheet.accept(); }, .type = ButtonType::text}
          .build();
  // With no label to read out, the button needs its name given through the tooltip and the
  // accessible name.
  close->setFixedSize(36, 36);
  close->setToolTip("Close"_tr);
  close->setAccessibleName("Close"_tr);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The body takes the viewport's width, so options wrap or shrink to it; that is what lets the
  // horizontal bar be switched off below.
  scroll->setWidgetResizable(true);
  scroll->setWidget(body);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

  auto* done = Button{.label = "Done"_tr, .onPress = [&sheet] { sheet.accept(); }, .fullWidth = true}.build();
  // The foot stays in sight under the scrolling options, a hairline above it.
  auto* line = new QWidget;
  line->setFixedHeight(1);
  line->setAutoFillBackground(true);
  QPalette lineColour = line->palette();
  lineColour.setColor(QPalette::Window, QColor(colour::hairline));
  line->setPalette(lineColour);
  auto* foot = Column{done}.margins({24, 12, 24, 20}).build();
  auto* top = Column{Row{heading, Stretch{}, clearAll, close}.gap(6), scroll}
                  .gap(16)
                  .margins({24, BottomSheet::handleRoom, 24, 12})
                  .build();
  Column{top, line, foot}.gap(0).margins({}).attachTo(&sheet);
  return clearAll;
}

FilterSheet::FilterSheet(QString title, QString section, std::vector<Option> options, int allIndex, int current,
                         std::function<void(int)> onSelect, QWidget* sort, QWidget* parent)
    : BottomSheet(parent),
      options_(std::move(options)),
      allIndex_(allIndex),
      current_(current),
      onSelect_(std::move(onSelect)) {
  tiles_ = new QWidget;
  auto* flow = new FlowLayout(tiles_);
  flow->setContentsMargins({});
  flow->setGap(10);
  flow->setColumns([](int) { return 2; });

  auto* body = new QWidget;
  auto* bodyLayout = new QVBoxLayout(body);
  bodyLayout->setContentsMargins({});
  bodyLayout->setSpacing(0);
  bodyLayout->addWidget(sectionLabel(section));
  bodyLayout->addSpacing(10);
  bodyLayout->addWidget(tiles_);
  // Without a sort control its heading and gaps are left out too.
  if (sort) {
    bodyLayout->addSpacing(22);
    bodyLayout->addWidget(sectionLabel("Sort by"_tr));
    bodyLayout->addSpacing(10);
    bodyLayout->addWidget(sort, 0, Qt::AlignLeading);
  }
  bodyLayout->addStretch();
  // refresh() uses both tiles_ and clearAll_, so it can run only after this assignment.
  clearAll_ = layOutFilterSheet(*this, title, body, [this] { clearAll(); });
  refresh();
}

// An index of −1, which showOptionsFilterSheet passes for a current value not among the options,
// counts as a filter when allIndex_ is 0 or more: no tile is selected, yet "Clear all" shows.
bool FilterSheet::offersClearAll() const {
  return current_ != allIndex_;
}

// An index outside the options is ignored without a report. Otherwise the sheet is redrawn before
// the caller hears of it, and picking the current option again reports it again. With allIndex_ 0,
// pick(3) selects the fourth tile, shows "Clear all" and calls onSelect_(3); clearAll() then hides
// the button and calls onSelect_(0).
void FilterSheet::pick(int index) {
  if (index < 0 || index >= static_cast<int>(options_.size())) return;
  current_ = index;
  refresh();
  if (onSelect_) onSelect_(index);
}

void FilterSheet::refresh() {
  auto* flow = static_cast<FlowLayout*>(tiles_->layout());
  while (auto* item = flow->takeAt(0)) {
    if (auto* widget = item->widget()) {
      widget->hide();
      // refresh() often runs inside the clicked signal of one of these tiles, so deleting it here
      // would pull the sender from under its own signal. Hiding it first keeps the old tiles from
      // showing beside the new ones until the event loop deletes them.
      widget->deleteLater();
    }
    // takeAt gives up the layout item to the caller; deleting it leaves the widget alone.
    delete item;
  }
  for (int i = 0; i < static_cast<int>(options_.size()); ++i) {
    const auto& option = options_[static_cast<std::size_t>(i)];
    flow->addWidget(filterTile(option.label, option.icon, i == current_, [this, i] { pick(i); }));
  }
  clearAll_->setVisible(offersClearAll());
}

}  // namespace kelvaro::ui
