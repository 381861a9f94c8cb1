#pragma once

#include <QLayout>
#include <QWidget>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

class QBoxLayout;
class QScrollArea;
class QVBoxLayout;

namespace kelvaro::ui {

/// An element of the kit: a description of widgets that `build()` turns into a new, unparented widget.
template <class T>
concept Element = requires(const T& element) {
  { element.build() } -> std::convertible_to<QWidget*>;
};

/// Margins given by the start and the end of a line, which are swapped in Urdu: layouts do not mirror margins.
inline QMargins startEndMargins(const QWidget* widget, int start, int top, int end, int bottom) {
  return widget->isRightToLeft() ? QMargins(end, top, start, bottom) : QMargins(start, top, end, bottom);
}

/// Fixed room between two items.
struct Space {
  int pixels = 0;
};
/// Room that takes what the others leave.
struct Stretch {
  int factor = 1;
};

/// A hairline across the width of its row or column, between two parts of a form.
struct Divider {
  QWidget* build() const;
};

/// One thing in a row or a column: a widget (which the layout then owns), a layout, an element, or room.
class Item {
public:
  Item(QWidget* widget) : value_(widget) {}
  Item(QLayout* layout) : value_(layout) {}
  Item(Space space) : value_(space) {}
  Item(Stretch stretch) : value_(stretch) {}
  template <Element E>
  Item(const E& element) : value_(static_cast<QWidget*>(element.build())) {}

  /// Adds the item to `layout` with `stretch` (widgets and layouts only).
  void addTo(QBoxLayout& layout, int stretch = 0) const;
  /// The item as a widget of its own: a layout is wrapped, room gives an empty widget.
  QWidget* widget() const;

private:
  std::variant<QWidget*, QLayout*, Space, Stretch> value_;
};

/// Items side by side (mirrored in Urdu), `gap` apart, centred across unless aligned otherwise.
class Row {
public:
  Row(std::initializer_list<Item> items) : items_(items) {}
  Row& gap(int pixels) {
    gap_ = pixels;
    return *this;
  }
  Row& align(Qt::Alignment alignment) {
    align_ = alignment;
    return *this;
  }
  /// Gives the item at `index` the share `factor` of the room left.
  Row& stretch(int index, int factor);
  QWidget* build() const;

private:
  std::vector<Item> items_;
  std::vector<int> stretches_;
  int gap_ = 12;
  Qt::Alignment align_ = Qt::AlignVCenter;
};

/// Items one below the other, `gap` apart, each as wide as the column unless aligned otherwise.
class Column {
public:
  Column(std::initializer_list<Item> items) : items_(items) {}
  explicit Column(std::vector<Item> items) : items_(std::move(items)) {}
  Column& gap(int pixels) {
    gap_ = pixels;
    return *this;
  }
  Column& margins(QMargins margins) {
    margins_ = margins;
    return *this;
  }
  Column& align(Qt::Alignment alignment) {
    align_ = alignment;
    return *this;
  }
  QWidget* build() const;
  /// Lays the items out in `host`, which must have no layout yet.
  void attachTo(QWidget* host) const;

private:
  std::vector<Item> items_;
  int gap_ = 12;
  QMargins margins_;
  Qt::Alignment align_;
};

/// Items in lines that wrap at the width they have, `gap` apart across and down, mirrored in Urdu. With `columns`,
/// every line holds that many items of equal width: (width − (n − 1) × gap) / n each.
class FlowLayout : public QLayout {
public:
  explicit FlowLayout(QWidget* parent = nullptr) : QLayout(parent) {}
  ~FlowLayout() override;

  void setGap(int pixels) { gap_ = pixels; }
  /// The room between lines, where it differs from that between the items of a line.
  void setLineGap(int pixels) { lineGap_ = pixels; }
  /// Items per line for a given width; none lets each keep its own width.
  void setColumns(std::function<int(int width)> columns) { columns_ = std::move(columns); }
  /// Where items sit in a line that is taller than they are, and where a line sits across the width.
  void setAlignment(Qt::Alignment alignment) { itemAlignment_ = alignment; }

  void addItem(QLayoutItem* item) override { items_.push_back(item); }
  int count() const override { return static_cast<int>(items_.size()); }
  QLayoutItem* itemAt(int index) const override;
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  QSize minimumSize() const override;
  QSize sizeHint() const override;
  void setGeometry(const QRect& rect) override;

private:
  int arrange(const QRect& rect, bool place) const;
  int lineGap() const { return lineGap_ >= 0 ? lineGap_ : gap_; }

  std::vector<QLayoutItem*> items_;
  std::function<int(int)> columns_;
  int gap_ = 12;
  int lineGap_ = -1;
  Qt::Alignment itemAlignment_ = Qt::AlignVCenter | Qt::AlignLeading;
};

/// Items in a `FlowLayout`.
class Flow {
public:
  Flow(std::initializer_list<Item> items) : items_(items) {}
  Flow& gap(int pixels) {
    gap_ = pixels;
    return *this;
  }
  /// The room between lines, where it differs from `gap`.
  Flow& lineGap(int pixels) {
    lineGap_ = pixels;
    return *this;
  }
  Flow& align(Qt::Alignment alignment) {
    align_ = alignment;
    return *this;
  }
  QWidget* build() const;

private:
  std::vector<Item> items_;
  int gap_ = 12;
  int lineGap_ = -1;
  Qt::Alignment align_ = Qt::AlignVCenter | Qt::AlignLeading;
};

/// A page of the program: its items one below the other on the page background, 20 px apart, with the page's
/// margins, scrolling as one when taller than the window.
class Page {
public:
  Page(std::initializer_list<Item> items) : items_(items) {}
  /// The item at `index` holds the page's rows. The items before it then stand above the rows and scroll on their
  /// own once they would leave the page less than `roomForRows` below them; the rows and what follows them scroll
  /// in the rest.
  Page& rowsFrom(std::size_t index, int roomForRows) {
    rowsFrom_ = index;
    roomForRows_ = roomForRows;
    return *this;
  }
  /// Fills `host` with the page; `host` must have no layout yet. Returns the scroll area (that of the rows, when
  /// the head stands above them).
  QWidget* attachTo(QWidget* host) const;

private:
  std::vector<Item> items_;
  std::optional<std::size_t> rowsFrom_;
  int roomForRows_ = 0;
};

/// A scroll area on the page's background that scrolls `content` up and down, never sideways.
QScrollArea* pageScroll(QWidget* content);

/// The column of a page whose head stands above its rows, with the page's margins: `head` scrolls on its own once
/// it would leave `page` less than `roomForRows` below it, and `body` (the rows and what follows them) scrolls in
/// the rest. Returns the column; `bodyScroll`, if given, gets the body's scroll area.
QWidget* headAboveRows(QWidget* page, QWidget* head, QWidget* body, int roomForRows,
                       QScrollArea** bodyScroll = nullptr);

/// Scrolls the scroll area that holds `widget` until it shows whole (its top, if it is taller than the area), once
/// the layouts have taken the sizes just changed: a panel that opens in a capped head comes into sight.
void revealWhenLaidOut(QWidget* widget);

/// A place on a page whose part is made anew at each refresh, one part or several below each other. The old parts
/// may be running the press that asked for the new ones, so they are deleted later, but leave the page at once.
/// Where the keyboard was on a control of the old part, it goes on to the same control of the new one (the chip
/// just pressed, made anew), rather than on to whatever follows in the Tab order.
class PartHolder final : public QWidget {
public:
  explicit PartHolder(QWidget* parent = nullptr);

  /// Shows `part` in place of the ones before; null leaves the place empty.
  void setPart(QWidget* part);
  /// Adds `part` below the ones shown since the last `clearParts`.
  void addPart(QWidget* part);
  void clearParts();
  void setSpacing(int pixels);

private:
  QVBoxLayout* layout_;
};

/// Makes `widget` clear its area in the page's colour before its children paint. For a row or column of the kit put
/// into a scroll area: the area makes it fill its background, which a see-through widget never paints, so what
/// stood there before would stay on screen.
void fillWithPageBackground(QWidget* widget);

/// What the figure labelled `label` (in any letter case) reads on `page` now: the part after "LABEL: " of the
/// accessible name of one of its widgets, as key figures and stat tiles name themselves. Empty when there is none.
QString figureOn(const QWidget& page, const QString& label);

}  // namespace kelvaro::ui
