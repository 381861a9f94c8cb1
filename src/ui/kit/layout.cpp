/*
 * Turns descriptions of rows, columns, flows and pages into widgets, wraps items into lines, and
 * swaps parts of a page in place. Each builder makes a host and a layout, then lets its items add
 * what they hold. Items hold pointers to widgets already made, not recipes, so a description with
 * widgets in it can be built only once. Pages end in a scroll area, and the helpers at the end
 * work on widgets already on a page: scrolling to one, refilling a holder, painting a background,
 * reading a figure.
 */
#include "ui/kit/layout.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <typeinfo>

#include "ui/kit/capped_scroll.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// The container paints no background, so that the card or page under a row or column shows
// through.
QWidget* plainWidget() {
  auto* widget = new QWidget;
  widget->setAttribute(Qt::WA_TranslucentBackground);
  return widget;
}

/// A line one pixel high in the hairline colour.
class HairlineWidget final : public QWidget {
public:
  HairlineWidget() {
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(colour::hairline));
  }
};

}  // namespace

QWidget* Divider::build() const {
  return new HairlineWidget;
}

void Item::addTo(QBoxLayout& layout, int stretch) const {
  std::visit(
      [&](auto value) {
        using T = decltype(value);
        if constexpr (std::is_same_v<T, QWidget*>) {
          layout.addWidget(value, stretch);
        } else if constexpr (std::is_same_v<T, QLayout*>) {
          layout.addLayout(value, stretch);
        } else if constexpr (std::is_same_v<T, Space>) {
          layout.addSpacing(value.pixels);
        } else {
          // Only Stretch is left here; it brings its own factor, and the caller's stretch plays no
          // part.
          layout.addStretch(value.factor);
        }
      },
      value_);
}

QWidget* Item::widget() const {
  if (const auto* widget = std::get_if<QWidget*>(&value_)) return *widget;
  auto* wrapper = plainWidget();
  if (const auto* layout = std::get_if<QLayout*>(&value_)) {
    // Setting the layout also hands the widgets in it to the wrapper, which the caller then owns.
    wrapper->setLayout(*layout);
    (*layout)->setContentsMargins({});
  }
  return wrapper;
}

Row& Row::stretch(int index, int factor) {
  // Items skipped over get 0: stretch(2, 1) on a new row leaves {0, 0, 1}. The index must not be
  // negative.
  if (stretches_.size() <= static_cast<std::size_t>(index)) stretches_.resize(index + 1, 0);
  stretches_[index] = factor;
  return *this;
}

QWidget* Row::build() const {
  auto* widget = plainWidget();
  auto* layout = new QHBoxLayout(widget);
  layout->setContentsMargins({});
  layout->setSpacing(gap_);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    items_[i].addTo(*layout, i < stretches_.size() ? stretches_[i] : 0);
    // The item just added is the last one. Layouts and room have no widget there and keep no
    // alignment; a widget aligned across the row takes its own height instead of the row's.
    if (auto* added = layout->itemAt(layout->count() - 1); added && added->widget())
      layout->setAlignment(added->widget(), align_);
  }
  return widget;
}

QWidget* Column::build() const {
  auto* widget = plainWidget();
  attachTo(widget);
  return widget;
}

void Column::attachTo(QWidget* host) const {
  auto* layout = new QVBoxLayout(host);
  layout->setContentsMargins(margins_);
  layout->setSpacing(gap_);
  for (const auto& item : items_) {
    item.addTo(*layout);
    // Without an alignment, widgets are left to fill the column's width.
    if (align_ == Qt::Alignment()) continue;
    if (auto* added = layout->itemAt(layout->count() - 1); added && added->widget())
      layout->setAlignment(added->widget(), align_);
  }
}

// The layout owns its items but not the widgets in them, which belong to the parent widget.
FlowLayout::~FlowLayout() {
  for (auto* item : items_) delete item;
}

QLayoutItem* FlowLayout::itemAt(int index) const {
  return index >= 0 && index < count() ? items_[index] : nullptr;
}

// The item passes to the caller, who must delete it. Null past the end is what stops loops such as
// the one in PartHolder::clearParts.
QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= count()) return nullptr;
  auto* item = items_[index];
  items_.erase(items_.begin() + index);
  return item;
}

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (const auto* item : items_) {
    // With columns no item's minimum counts, since columns_ picks the number per line from
    // whatever width comes. Otherwise the widest and the tallest item set the minimum.
    if (columns_) continue;
    size = size.expandedTo(item->minimumSize());
  }
  const auto margins = contentsMargins();
  return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// The size with everything on one line: three items 100 wide with a gap of 12 ask for 324. The
// height for a narrower width comes from heightForWidth.
QSize FlowLayout::sizeHint() const {
  int width = 0;
  int height = 0;
  for (const auto* item : items_) {
    const auto hint = item->sizeHint();
    width += hint.width() + (width > 0 ? gap_ : 0);
    height = qMax(height, hint.height());
  }
  const auto margins = contentsMargins();
  return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

// Measures and places with the same steps, so that the height promised by heightForWidth is the
// one setGeometry fills. With `place` false no item is moved. Returns the height with the margins.
int FlowLayout::arrange(const QRect& rect, bool place) const {
  const auto area = rect.marginsRemoved(contentsMargins());
  const int width = qMax(1, area.width());
  // At least 1 per line, as the next line divides by it; 0 means no columns, and each item keeps
  // its own width.
  const int perLine = columns_ ? qMax(1, columns_(width)) : 0;
  const qreal equalWidth = perLine > 0 ? qreal(width - (perLine - 1) * gap_) / perLine : 0;

  // Lines first, so that each can be aligned once its height is known.
  struct Placed {
    QLayoutItem* item;
    qreal x;
    qreal width;
  };
  std::vector<std::vector<Placed>> lines(1);
  qreal x = 0;
  for (auto* item : items_) {
    // Hidden widgets take neither a place in a line nor a gap.
    if (item->isEmpty()) continue;
    const qreal itemWidth = perLine > 0 ? equalWidth : qMin<qreal>(item->sizeHint().width(), width);
    // Without columns, x already includes the gap: at a width of 300 and a gap of 12, items 140
    // wide start at 0 and 152, and the third, at 304, wraps. The first item of a line stays there
    // whatever its width.
    const bool full =
        perLine > 0 ? static_cast<int>(lines.back().size()) == perLine : !lines.back().empty() && x + itemWidth > width;
    if (full) {
      lines.emplace_back();
      x = 0;
    }
    lines.back().push_back({item, x, itemWidth});
    x += itemWidth + gap_;
  }

  const bool mirrored = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
  // Lines are worked out from left to right and mirrored only at the end, so a trailing line sits
  // at the left in Urdu.
  const bool trailing = itemAlignment_.testFlag(Qt::AlignTrailing) || itemAlignment_.testFlag(Qt::AlignRight);
  int y = 0;
  for (const auto& line : lines) {
    // With no visible item, the one line made at the start stays empty and adds no height.
    if (line.empty()) continue;
    int lineHeight = 0;
    for (const auto& placed : line) {
      const auto* item = placed.item;
      const int h = item->hasHeightForWidth() ? item->heightForWidth(qRound(placed.width)) : item->sizeHint().height();
      lineHeight = qMax(lineHeight, h);
    }
    const qreal used = line.back().x + line.back().width;
    const qreal shift = trailing ? width - used : 0;
    if (place) {
      for (const auto& placed : line) {
        auto* item = placed.item;
        const int h =
            item->hasHeightForWidth() ? item->heightForWidth(qRound(placed.width)) : item->sizeHint().height();
        int top = 0;
        // With columns every item is given the full height of its line, so that tiles stand level,
        // and the vertical alignment has no effect.
        if (perLine > 0)
          top = 0;
        else if (itemAlignment_.testFlag(Qt::AlignBottom))
          top = lineHeight - h;
        else if (itemAlignment_.testFlag(Qt::AlignVCenter))
          top = (lineHeight - h) / 2;
        const qreal left = placed.x + shift;
        // Both edges are rounded rather than the width, so that errors do not add up: three
        // columns in 1000 with a gap of 12 are 325.33 wide and run 0 to 325, 337 to 663 and 675 to
        // 1000.
        const int start = qRound(left);
        const int end = qRound(left + placed.width);
        QRect box(area.x() + start, area.y() + y + top, end - start, perLine > 0 ? lineHeight : h);
        // The box keeps its distance from the other side: in an area 300 wide, 0 to 140 becomes
        // 160 to 300.
        if (mirrored) box.moveLeft(area.x() + area.width() - end);
        item->setGeometry(box);
      }
    }
    y += lineHeight + lineGap();
  }
  const auto margins = contentsMargins();
  // Takes off the gap counted after the last line; with no lines that would fall below 0.
  return qMax(0, y - lineGap()) + margins.top() + margins.bottom();
}

QWidget* Flow::build() const {
  auto* widget = plainWidget();
  auto* layout = new FlowLayout(widget);
  layout->setContentsMargins({});
  layout->setGap(gap_);
  if (lineGap_ >= 0) layout->setLineGap(lineGap_);
  layout->setAlignment(align_);
  // A flow adds widgets only, so layouts and room come wrapped.
  for (const auto& item : items_) layout->addWidget(item.widget());
  widget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  return widget;
}

QScrollArea* pageScroll(QWidget* content) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // The content follows the width of the area, so that its layouts wrap instead of running out
  // sideways.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setBackgroundRole(QPalette::Window);
  content->setBackgroundRole(QPalette::Window);
  scroll->setWidget(content);
  return scroll;
}

QWidget* headAboveRows(QWidget* page, QWidget* head, QWidget* body, int roomForRows, QScrollArea** bodyScroll) {
  // A capped head keeps at least its title in sight.
  constexpr int leastHead = 120;
  auto* capped = new CappedScroll(head);
  // The head stands on the page, not in a card.
  QPalette background = capped->viewport()->palette();
  background.setColor(QPalette::Window, QColor(colour::background));
  capped->viewport()->setPalette(background);
  head->setPalette(background);
  capped->followHeightOf(page, roomForRows, leastHead, QWIDGETSIZE_MAX);
  capped->endOnWholeParts();

  // The column below has no bottom margin, so the rows run to the window's edge and the page's
  // padding scrolls with them. The body must have its layout before this call.
  if (QLayout* layout = body->layout()) {
    QMargins margins = layout->contentsMargins();
    margins.setBottom(metric::pagePadding);
    layout->setContentsMargins(margins);
  }
  QScrollArea* scroll = pageScroll(body);
  if (bodyScroll) *bodyScroll = scroll;
  auto* column = new QWidget;
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(metric::pagePadding, metric::pagePadding, metric::pagePadding, 0);
  columnLayout->setSpacing(metric::sectionGap);
  columnLayout->addWidget(capped);
  // The rows take all the height that the capped head leaves.
  columnLayout->addWidget(scroll, 1);
  return column;
}

QWidget* Page::attachTo(QWidget* host) const {
  auto* hostLayout = new QVBoxLayout(host);
  hostLayout->setContentsMargins({});
  const auto column = [](QWidget* widget) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins({});
    layout->setSpacing(metric::sectionGap);
    return layout;
  };
  // Tested for being set, not for its value: rows from index 0 still make a split page, with an
  // empty head.
  if (rowsFrom_) {
    auto* head = new QWidget;
    auto* body = new QWidget;
    QVBoxLayout* headLayout = column(head);
    QVBoxLayout* bodyLayout = column(body);
    for (std::size_t index = 0; index < items_.size(); ++index)
      items_[index].addTo(index < *rowsFrom_ ? *headLayout : *bodyLayout);
    bodyLayout->addStretch(1);
    QScrollArea* scroll = nullptr;
    hostLayout->addWidget(headAboveRows(host, head, body, roomForRows_, &scroll));
    return scroll;
  }
  auto* content = new QWidget;
  QVBoxLayout* layout = column(content);
  layout->setContentsMargins(metric::pagePadding, metric::pagePadding, metric::pagePadding, metric::pagePadding);
  for (const auto& item : items_) item.addTo(*layout);
  // Keeps the items together at the top when the page is shorter than the window.
  layout->addStretch(1);
  QScrollArea* scroll = pageScroll(content);
  hostLayout->addWidget(scroll);
  return scroll;
}

void revealWhenLaidOut(QWidget* widget) {
  // Waits for the next turn of the event loop, when the caller's changes are done. Being tied to
  // the widget, the call is dropped if the widget is deleted first.
  QTimer::singleShot(0, widget, [widget] {
    // A layout that takes a new size asks those around it to do the same, one round after another.
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // Only the nearest scroll area is moved; without one nothing happens.
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
      if (auto* scroll = qobject_cast<QScrollArea*>(above)) {
        if (scroll->widget() && widget->height() > scroll->viewport()->height())
          scroll->verticalScrollBar()->setValue(widget->mapTo(scroll->widget(), QPoint(0, 0)).y());
        else
          scroll->ensureWidgetVisible(widget, 0, 0);
        return;
      }
    }
  });
}

PartHolder::PartHolder(QWidget* parent) : QWidget(parent), layout_(new QVBoxLayout(this)) {
  layout_->setContentsMargins({});
  layout_->setSpacing(metric::rowGap);
}

namespace {

/// What tells a control apart from the others of its part: its kind and its name or label.
QString controlKey(QWidget* widget) {
  QString label = widget->accessibleName();
  if (auto* button = qobject_cast<QAbstractButton*>(widget); button && label.isEmpty()) label = button->text();
  // Asked of the object, not the pointer, typeid gives the control's real class, so two kinds of
  // control with the same label stay apart.
  return QString::fromLatin1(typeid(*widget).name()) + u'|' + label;
}

}  // namespace

void PartHolder::setPart(QWidget* part) {
  // The focus and its key are read before clearParts, which hides the old control and so takes the
  // focus from it.
  QWidget* focus = QApplication::focusWidget();
  const bool keyboardHere = focus && isAncestorOf(focus);
  const QString key = keyboardHere ? controlKey(focus) : QString();
  clearParts();
  if (!part) return;
  addPart(part);
  if (!keyboardHere) return;
  // Shown now rather than on the next turn, so that a control of it can take the focus at once.
  part->show();
  for (QWidget* control : part->findChildren<QWidget*>()) {
    // The first control that matches wins, so controls of one kind need different labels to be
    // told apart. Without a match the focus stays where Qt has put it.
    if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(this) || controlKey(control) != key) continue;
    control->setFocus(Qt::OtherFocusReason);
    return;
  }
}

void PartHolder::addPart(QWidget* part) {
  layout_->addWidget(part);
}

void PartHolder::clearParts() {
  while (QLayoutItem* item = layout_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      // Off the page at once, the old part can no longer be found by a search of its children,
      // such as the one in figureOn, while it waits to be deleted.
      widget->setParent(nullptr);
      widget->deleteLater();
    }
    // Deletes only the layout's item; the widget goes by deleteLater.
    delete item;
  }
}

void PartHolder::setSpacing(int pixels) {
  layout_->setSpacing(pixels);
}

void fillWithPageBackground(QWidget* widget) {
  // A see-through widget paints no background of its own, even when asked to fill it.
  widget->setAttribute(Qt::WA_TranslucentBackground, false);
  // Turning translucency on sets this attribute as well, but turning it off does not clear it.
  widget->setAttribute(Qt::WA_NoSystemBackground, false);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QColor(colour::background));
  widget->setPalette(palette);
  widget->setBackgroundRole(QPalette::Window);
  widget->setAutoFillBackground(true);
}

QString figureOn(const QWidget& page, const QString& label) {
  const QString prefix = label.toUpper() + QStringLiteral(": ");
  for (const QWidget* child : page.findChildren<QWidget*>()) {
    const QString name = child->accessibleName();
    // Only the comparison is in capitals; the figure is cut from the name as written. "Sales"
    // finds "Sales: 1,200 kg" and gives "1,200 kg". The first match wins.
    if (name.toUpper().startsWith(prefix)) return name.mid(prefix.size());
  }
  return {};
}

}  // namespace kelvaro::ui
