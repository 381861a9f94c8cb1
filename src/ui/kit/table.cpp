/*
 * Paints a table by hand, without a widget for each cell, and shows the same rows as cards outside
 * the desktop shell. TableView turns visual rows into model rows through `order_`, and its cell
 * rectangles serve painting, presses and tooltips alike. When its rows need more height than
 * `tallest`, it slides over them, so positions depend on the part in sight. TableCardList borrows
 * the table's model, order, current row and actions, and TableCardView holds both and shows one of
 * them. Model changes reach dataChanged() and refresh(), which work out the heights again.
 */
#include "ui/kit/table.h"

#include <QAccessibleWidget>
#include <QBoxLayout>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QHelpEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QTextOption>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "l10n/app_trans.h"
#include "platform/stable_sort.h"
#include "ui/kit/avatar.h"
#include "ui/kit/shell_scope.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// The side of an icon action's square. It is also the height of the actions' line on a card, where
// the actions stand without the gap below.
constexpr int actionSize = 32;
constexpr int actionGap = 2;

QFont actionLabelFont() {
  return textFont(12.5, Weight::semiBold);
}

/// The room an action takes across: an icon's square, or its label with a little padding.
qreal actionWidth(const RowAction* action) {
  // A null action stands for the button that opens the rest, which drawnWidth() passes this way;
  // it takes a plain icon's square. A label 50 px wide makes a button of 74, 12 px of padding on
  // each side.
  if (!action || action->label.isEmpty()) return actionSize;
  return QFontMetricsF(actionLabelFont()).horizontalAdvance(action->label) + 24;
}

/// Paints a labelled action: filled in `tone`, a shade deeper under the pointer, with its text in white.
void paintActionLabel(QPainter& painter, const QRectF& box, const QString& label, QRgb tone, bool hovered) {
  // Two pixels come off above and below, so that in a box 32 high the button is 28 high, while the
  // whole box still answers the pointer.
  const QRectF button = box.adjusted(0, 2, 0, -2);
  painter.setPen(Qt::NoPen);
  painter.setBrush(hovered ? colour::darker(tone, 0.12) : QColor(tone));
  painter.drawRoundedRect(button, 8, 8);
  painter.setPen(QColor(colour::surface));
  painter.setFont(actionLabelFont());
  painter.drawText(button, Qt::AlignCenter, label);
}

QFont headerFont() {
  QFont result = textFont(11.5, Weight::bold);
  result.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
  return result;
}

const QFont& cellFont() {
  // Built at the first call and kept. A constant at namespace level would be built before the
  // application object exists, which fonts need. Callers may hold the reference as long as they
  // like.
  static const QFont font = textFont(13.5, Weight::medium);
  return font;
}

/// The face of document numbers: every digit as wide as the others, so that numbers stand in line.
const QFont& markedFont() {
  static const QFont font = [] {
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPixelSize(12);
    fixed.setWeight(QFont::Bold);
    return fixed;
  }();
  return font;
}

const QFont& secondFont() {
  static const QFont font = textFont(12);
  return font;
}

/// The cell font with what the cell asks of it (`Qt::FontRole`): bold, struck through for a returned sale.
QFont cellFontOf(const QAbstractItemModel& model, const QModelIndex& index) {
  // Only the weight and the strike-out are taken from the model's font. Its family and size are
  // ignored, so that a cell cannot outgrow the fixed heights its lines are painted in.
  const QVariant own = model.data(index, Qt::FontRole);
  if (!own.isValid()) return cellFont();
  const auto asked = own.value<QFont>();
  QFont font = cellFont();
  if (asked.bold()) font.setWeight(QFont::Bold);
  font.setStrikeOut(asked.strikeOut());
  return font;
}

/// The cell's own colour (`Qt::ForegroundRole`, a red loss say), else ink.
QColor inkOf(const QAbstractItemModel& model, const QModelIndex& index) {
  const QVariant own = model.data(index, Qt::ForegroundRole);
  return own.isValid() ? own.value<QColor>() : QColor(colour::ink);
}

/// A cell's text in a font, laid out once: the same rows are painted again on every change around them, and laying
/// text out is most of what painting them costs.
const QStaticText& laidOut(const QString& text, const QFont& font, Qt::LayoutDirection direction) {
  // The direction belongs to the key because the same text in the same font is laid out
  // differently in the two directions. The reference returned points into the cache: further
  // entries leave it valid, but the clearing below ends it, so a caller must be done with it
  // before it asks for another text.
  struct Key {
    QString text;
    QFont font;
    Qt::LayoutDirection direction;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    size_t operator()(const Key& key) const noexcept {
      return qHashMulti(0, key.text, key.font, static_cast<int>(key.direction));
    }
  };
  // Texts come and go with the rows shown; the cache starts again before it grows large.
  constexpr std::size_t kept = 4096;
  static std::unordered_map<Key, QStaticText, Hash> laid;
  Key key{text, font, direction};
  if (const auto found = laid.find(key); found != laid.end()) return found->second;
  // Cleared before the new entry goes in, so that the text asked for now is there to be returned.
  if (laid.size() >= kept) laid.clear();
  QStaticText made(text);
  // Left to guess, QStaticText would read a typed name with tags in it as rich text; as plain text
  // it is shown letter for letter.
  made.setTextFormat(Qt::PlainText);
  QTextOption option;
  option.setTextDirection(direction);
  option.setWrapMode(QTextOption::NoWrap);
  made.setTextOption(option);
  made.setPerformanceHint(QStaticText::AggressiveCaching);
  // Laid out ahead for an unscaled painter. Painting under another transform would lay the text
  // out again.
  made.prepare(QTransform(), font);
  return laid.emplace(std::move(key), std::move(made)).first->second;
}

/// What a user typed runs in its own direction: a Latin name stays left to right inside an Urdu page.
void drawData(QPainter& painter, const QRectF& box, Qt::Alignment align, const QString& text) {
  // The direction set here stays on the painter after the call. paintRow() puts the old one back
  // at its end, and the cards set theirs again after their texts; a caller that draws text in the
  // page's own direction has to do the same.
  const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
  painter.setLayoutDirection(direction);
  paintTextLine(painter, box, align, text, direction);
}

}  // namespace

void paintTextLine(QPainter& painter, const QRectF& box, Qt::Alignment align, const QString& text,
                   Qt::LayoutDirection direction) {
  // Draws at a position worked out here, without cutting or clipping: a text longer than the box
  // runs out of it. Callers shorten it first, in the font that is set on the painter, as that font
  // is the one measured.
  if (text.isEmpty()) return;
  const QStaticText& laid = laidOut(text, painter.font(), direction);
  const QSizeF size = laid.size();
  // The horizontal mask includes Qt::AlignAbsolute, so a side that visualAlignment() has already
  // settled for the page is not turned a second time. That is how a Latin name in an Urdu page,
  // drawn left to right, still stands at the right of its cell.
  const Qt::Alignment across = QStyle::visualAlignment(direction, align & Qt::AlignHorizontal_Mask);
  qreal x = box.left();
  if (across & Qt::AlignRight)
    x = box.right() - size.width();
  else if (across & Qt::AlignHCenter)
    x = box.center().x() - size.width() / 2;
  qreal y = box.top();
  if (align & Qt::AlignBottom)
    y = box.bottom() - size.height();
  else if (align & Qt::AlignVCenter)
    y = box.center().y() - size.height() / 2;
  painter.drawStaticText(QPointF(x, y), laid);
}

namespace {

/// Where a navigation key moves the current row among `rows`, `page` rows a page; none for other keys.
std::optional<int> movedRow(int key, int current, int rows, int page) {
  // The result is held within the rows: from row 5 of 10 with a page of 8, Page Down gives 9, not
  // 13. With no current row (−1) Down gives 0, and so does Up. With no rows Down and End give −1,
  // which the callers' setters ignore because they return early on an empty table.
  switch (key) {
    case Qt::Key_Down:
      return std::min(current + 1, rows - 1);
    case Qt::Key_Up:
      return std::max(0, current - 1);
    case Qt::Key_PageDown:
      return std::min(current + page, rows - 1);
    case Qt::Key_PageUp:
      return std::max(0, current - page);
    case Qt::Key_Home:
      return 0;
    case Qt::Key_End:
      return rows - 1;
    default:
      return std::nullopt;
  }
}

/// Compares two sort keys: numbers as numbers, dates as dates, anything else as text by UTF-16 code units.
bool keyLess(const QVariant& a, const QVariant& b) {
  // Two values that cannot be compared give no order, hence false both ways round. The stable sort
  // then treats them as equal and leaves them as they stand in the model.
  return QVariant::compare(a, b) == QPartialOrdering::Less;
}

/// One of a table's painted row actions, as a button that assistive tools can name and press; it acts on the
/// current row.
class RowActionAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
  RowActionAccessible(TableView& table, int index) : table_(&table), index_(index) {}

  // Turns false when the table is gone or has been given fewer actions than this index. The
  // methods that read rowActions() test it first, because an assistive tool may keep this object
  // longer than the action it stands for.
  bool isValid() const override { return table_ && index_ < static_cast<int>(table_->rowActions().size()); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return table_ ? table_->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(table_.data()); }
  QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  QString text(QAccessible::Text kind) const override {
    if (!isValid() || (kind != QAccessible::Name && kind != QAccessible::Description)) return {};
    return table_->rowActions()[static_cast<std::size_t>(index_)].tooltip;
  }
  void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
  // The whole table's rectangle: the action is painted on many rows, so it has no single place of
  // its own.
  QRect rect() const override { return table_ ? QRect(table_->mapToGlobal(QPoint()), table_->size()) : QRect(); }
  QAccessible::Role role() const override { return QAccessible::Button; }
  QAccessible::State state() const override {
    QAccessible::State state;
    // `currentRow()` is a visual row, while isShownOn() asks for a model row, hence the step
    // through modelRow(). The order of the tests matters: without a valid index or a current row
    // the last one must not be reached.
    state.disabled =
        !isValid() || table_->currentRow() < 0 ||
        !table_->rowActions()[static_cast<std::size_t>(index_)].isShownOn(table_->modelRow(table_->currentRow()));
    return state;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Qt finds the action interface through this call alone. Without the cast the button would
    // have a name but no way to press it.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }
  /// Pressing runs the action on the current row.
  void doAction(const QString& action) override {
    // The conditions of state() are tested again, since the current row may have changed after the
    // tool read the state. An action that is not shown on the row does nothing.
    if (action != pressAction() || !isValid() || table_->currentRow() < 0) return;
    const int row = table_->modelRow(table_->currentRow());
    const auto& rowAction = table_->rowActions()[static_cast<std::size_t>(index_)];
    if (rowAction.run && rowAction.isShownOn(row)) rowAction.run(row);
  }

private:
  QPointer<TableView> table_;
  int index_;
};

/// The table with its row actions as children, so that each painted icon has a name and can be pressed.
class TableAccessible : public QAccessibleWidget {
public:
  explicit TableAccessible(TableView* table) : QAccessibleWidget(table, QAccessible::Table) {}
  ~TableAccessible() override {
    // The children have no QObject whose end would remove them from Qt's register, so those that
    // child() registered are removed by hand.
    for (const auto id : ids_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return static_cast<int>(view().rowActions().size()); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    // Children are made on demand and in order, so that `ids_[i]` belongs to action i: asking
    // first for child 2 makes 0, 1 and 2. The list is mutable because child() is const.
    while (static_cast<int>(ids_.size()) <= index) {
      auto* action = new RowActionAccessible(view(), static_cast<int>(ids_.size()));
      ids_.push_back(QAccessible::registerAccessibleInterface(action));
    }
    return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(index)]);
  }
  // Looks only among the children made so far. One that was never handed out cannot be asked
  // about.
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < static_cast<int>(ids_.size()); ++i) {
      if (QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(i)]) == child) return i;
    }
    return -1;
  }

private:
  TableView& view() const { return *static_cast<TableView*>(widget()); }
  mutable std::vector<QAccessible::Id> ids_;
};

QAccessibleInterface* tableAccessible(const QString& /*className*/, QObject* object) {
  // Qt asks the factory about objects of all classes. Null for one that is not a table leaves it
  // to the other factories.
  if (auto* table = dynamic_cast<TableView*>(object)) return new TableAccessible(table);
  return nullptr;
}

}  // namespace

std::pair<QString, QString> twoLinesOf(const QFontMetrics& metrics, const QString& text, qreal width) {
  // The second text is empty when the whole fits on one line. Callers take that as the sign to
  // centre the first.
  if (metrics.horizontalAdvance(text) <= width) return {text, {}};
  // The longest start that fits, at least one character, found by halving: a start is never narrower than a
  // shorter one, and each measure lays the text out.
  int cut = 1;
  // The search stops one short of the whole text, which is known not to fit. Since `cut` starts at
  // 1, a width too small for a single character still takes one, and the first line is not empty.
  for (int low = 2, high = static_cast<int>(text.size()) - 1; low <= high;) {
    const int middle = low + (high - low) / 2;
    if (metrics.horizontalAdvance(text, middle) <= width) {
      cut = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  // Looks one character past the cut, so that a word ending exactly there is kept whole. In "Blue
  // cotton shirt" a cut at 11 finds the blank at 11 and keeps "Blue cotton"; a cut at 8 falls back
  // to the blank at 4 and keeps "Blue". With no blank, or one at the very start, the word itself
  // is broken.
  const qsizetype blank = text.left(cut + 1).lastIndexOf(u' ');
  if (blank > 0) cut = static_cast<int>(blank);
  return {text.left(cut), metrics.elidedText(text.mid(cut).trimmed(), Qt::ElideRight, qRound(width))};
}

namespace {

/// A cell's text cut to `width` in `font`, over one line (`lines` 1) or two, worked out once: the same rows are
/// painted again on every change around them, and measuring their texts cost as much as drawing them.
std::pair<QString, QString> cutToWidth(const QFont& font, const QString& text, qreal width, int lines) {
  // `lines` is part of the key because the same text at the same width is cut differently over one
  // line and over two. The width counts exactly, so resizing a column adds new entries; the limit
  // below keeps that in bounds.
  struct Key {
    QString text;
    QFont font;
    qreal width;
    int lines;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    size_t operator()(const Key& key) const noexcept { return qHashMulti(0, key.text, key.font, key.width, key.lines); }
  };
  // As with the laid out texts, the cache starts again before it grows large.
  constexpr std::size_t kept = 4096;
  static std::unordered_map<Key, std::pair<QString, QString>, Hash> cut;
  Key key{text, font, width, lines};
  if (const auto found = cut.find(key); found != cut.end()) return found->second;
  if (cut.size() >= kept) cut.clear();
  const QFontMetrics metrics(font);
  std::pair<QString, QString> made =
      lines > 1 ? twoLinesOf(metrics, text, width)
                : std::pair<QString, QString>{metrics.elidedText(text, Qt::ElideRight, qRound(width)), {}};
  // Returned by value, unlike the laid out texts, so that a result outlives the clearing of the
  // cache and a caller may hold several at once.
  return cut.emplace(std::move(key), std::move(made)).first->second;
}

/// `text` on one line of `width` in `font`, cut with an ellipsis where it is longer.
QString elided(const QFont& font, const QString& text, qreal width) {
  return cutToWidth(font, text, width, 1).first;
}

/// How wide `text` stands in `font`, measured once: the header's titles are measured on every paint.
qreal advanceOf(const QFont& font, const QString& text) {
  struct Key {
    QString text;
    QFont font;
    bool operator==(const Key&) const = default;
  };
  struct Hash {
    size_t operator()(const Key& key) const noexcept { return qHashMulti(0, key.text, key.font); }
  };
  // Document numbers in marked cells are measured through here as well, so texts come and go with
  // the rows, and the cache needs a limit like the others.
  constexpr std::size_t kept = 1024;
  static std::unordered_map<Key, qreal, Hash> measured;
  Key key{text, font};
  if (const auto found = measured.find(key); found != measured.end()) return found->second;
  if (measured.size() >= kept) measured.clear();
  const qreal width = QFontMetrics(font).horizontalAdvance(text);
  return measured.emplace(std::move(key), width).first->second;
}

}  // namespace

TableView::TableView(std::vector<TableColumn> columns, QWidget* parent)
    : QWidget(parent), columns_(std::move(columns)) {
  // At least one column is a precondition: a row's tint is read from column 0, and the cards take
  // the first column as their heading.
  Q_ASSERT(!columns_.empty());
  // A static initialiser runs once, so the first table made installs the factory for all later
  // ones.
  static const bool accessible = [] {
    QAccessible::installFactory(tableAccessible);
    return true;
  }();
  Q_UNUSED(accessible);
  const QFontMetrics titles(headerFont());
  for (const auto& column : columns_) {
    // One column with two lines makes every row 58 px high. Rows share one height throughout,
    // which is what lets a row's place be found by multiplying and the row at a point by dividing.
    if (column.kind == CellKind::twoLines || column.kind == CellKind::wrapped) rowHeight_ = 58;
    // A title with the sort arrow beside it; a column without one needs no room of its own.
    titleRoom_.push_back(column.title.isEmpty() ? 0 : titles.horizontalAdvance(column.title.toUpper()) + sortArrowRoom);
  }
  setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  // Promises Qt that each paint covers its whole area, so nothing is cleared beforehand.
  // paintEvent() keeps the promise by filling the exposed rectangle first; without that fill old
  // pixels would stay behind the rows.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(headerHeight);
}

void TableView::setColumnTitle(int column, const QString& title) {
  // at() throws for a column that does not exist, before anything has changed, so the plain index
  // used further down is in range.
  auto& shown = columns_.at(static_cast<std::size_t>(column));
  shown.title = title;
  const QFontMetrics titles(headerFont());
  titleRoom_[static_cast<std::size_t>(column)] =
      title.isEmpty() ? 0 : titles.horizontalAdvance(title.toUpper()) + sortArrowRoom;
  updateGeometry();
  update();
}

void TableView::setModel(QAbstractItemModel* model) {
  // The old model's signals are cut first. Otherwise setting a model twice would leave the view
  // answering to both. A null model is allowed and counts as having no rows.
  for (const auto& connection : connections_) QObject::disconnect(connection);
  connections_.clear();
  model_ = model;
  if (model_) {
    auto changed = [this] { dataChanged(); };
    connections_ = {
        connect(model_, &QAbstractItemModel::modelReset, this, changed),
        connect(model_, &QAbstractItemModel::rowsInserted, this, changed),
        connect(model_, &QAbstractItemModel::rowsRemoved, this, changed),
        connect(model_, &QAbstractItemModel::layoutChanged, this, changed),
        connect(model_, &QAbstractItemModel::dataChanged, this, [this] { update(); }),
    };
  }
  dataChanged();
}

void TableView::dataChanged() {
  // The order holds row numbers of the rows as they were and may point past the new end. While it
  // is empty, modelRow() gives back the row it is asked about.
  order_.clear();
  // A model that puts its rows in order itself keeps its sort mark: its rows come in that order already.
  if (const int column = sortColumn_; column >= 0 && !headerPress_) {
    // Taken off first and set again by sortBy(). If that returns early, as it does without a
    // model, no arrow is left claiming an order that the rows do not have.
    sortColumn_ = -1;
    sortBy(column, sortOrder_);
  }
  // Keeps the place, not the record: with row 9 current and 4 rows left, row 3 becomes current. An
  // empty model gives −1, which means no current row.
  if (current_ >= rowCount()) current_ = rowCount() - 1;
  fitHeight();
}

qint64 TableView::fullHeight() const {
  // Worked out in 64 bits, since rows times their height can pass what an int holds.
  return headerHeight + qint64(rowCount()) * rowHeight_ + (footer_.empty() ? 0 : footerHeight);
}

void TableView::fitHeight() {
  // Up to `tallest` the widget is as high as its content. Beyond that the height stands still, and
  // slide() makes up the difference.
  setFixedHeight(static_cast<int>(qMin<qint64>(fullHeight(), tallest)));
  followScrolling();
  update();
}

// How many pixels the content is moved up inside a view that is too short for it; 0 when it fits
// or when no part is in sight. Take content of 30,000 px in a view of 10,000 with 500 in sight: at
// a top of 4,750 the result is 4,750 × 20,000 / 9,500 = 10,000, and at the last possible top,
// 9,500, it is 20,000, which brings the end into sight.
qint64 TableView::slide() const {
  const qint64 whole = fullHeight();
  const qint64 high = height();
  if (whole <= high) return 0;
  const QRect seen = visibleRegion().boundingRect();
  if (seen.isEmpty()) return 0;
  // The part in sight moves over the rows as its top moves over the view: at the view's top it shows the header,
  // at its end the last row.
  const qint64 room = high - seen.height();
  if (room <= 0) return whole - high;
  return qint64(seen.top()) * (whole - high) / room;
}

qreal TableView::rowTop(int visualRow) const {
  // A negative row stands for the header throughout the class, so cellRect() can be asked for a
  // header cell in the same way as for any other.
  if (visualRow < 0) return headerTop();
  return qreal(headerHeight + qint64(visualRow) * rowHeight_ - slide());
}

void TableView::followScrolling() {
  // A table that neither pins its edges nor slides paints each row at a fixed place, and Qt moves
  // those pixels by itself when the page scrolls.
  if (!pinned_ && fullHeight() <= tallest) return;
  QScrollBar* bar = nullptr;
  // Takes the nearest scroll area that scrolls vertically. The sideways one that TableCardView
  // puts around the table has its vertical bar switched off and is passed over.
  for (QWidget* ancestor = parentWidget(); ancestor && !bar; ancestor = ancestor->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(ancestor);
        scroll && scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
      bar = scroll->verticalScrollBar();
  }
  // This runs at every paint, so an unchanged bar must end it here. Otherwise each paint would add
  // two more connections.
  if (bar == followed_) return;
  if (followed_) followed_->disconnect(this);
  followed_ = bar;
  if (!bar) return;
  // A scroll moves the painted pixels, pinned ones too, and sliding changes the rows in sight by more than that:
  // they are painted again where they belong.
  connect(bar, &QScrollBar::valueChanged, this, [this] { update(); });
  connect(bar, &QScrollBar::rangeChanged, this, [this] { update(); });
}

void TableView::showSortMark(int column, Qt::SortOrder order) {
  // Shows the arrow without sorting. With the order cleared the rows come as the model gives them,
  // so the model has to supply them in the order the arrow shows.
  order_.clear();
  sortColumn_ = column;
  sortOrder_ = order;
  update();
}

void TableView::setFilterMarks(std::function<bool(int column)> isFiltered, std::function<void(int column)> onPress) {
  isFiltered_ = std::move(isFiltered);
  filterPress_ = std::move(onPress);
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // Untitled columns get no mark from filterMarkRect(), so they need no room for one either. The
    // wider room feeds columnSpan(), which keeps a sharing column at least that wide.
    if (titleRoom_[i] > 0) titleRoom_[i] += filterMarkRoom;
  }
  update();
}

QRectF TableView::filterMarkRect(int column) const {
  // An empty rectangle means that the column has no mark. The header's painting and the press both
  // test for it, which is also why the press may call `filterPress_` without asking whether it is
  // set.
  if (!filterPress_ || columns_[static_cast<std::size_t>(column)].title.isEmpty()) return {};
  const QRectF cell = cellRect(column, -1);
  const bool end = columns_[static_cast<std::size_t>(column)].kind == CellKind::amount;
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  // A number's mark stands before its title, which keeps to the end of the cell; a text's mark after its title.
  const qreal room = cell.width() - filterMarkRoom - (column == sortColumn_ ? sortArrowRoom : 0);
  // The title's width is held to the room that is really there, so that beside a title cut short
  // the mark stays in its cell. The title is measured in capitals, as it is painted.
  const qreal title =
      qBound<qreal>(0, advanceOf(headerFont(), columns_[static_cast<std::size_t>(column)].title.toUpper()), room);
  qreal x = end ? cell.right() - title - filterMarkRoom : cell.left() + title + 2;
  // Reflects the mark within its own cell. In a cell from 100 to 220 with a title 60 wide the mark
  // starts at 162, which is 62 from the left edge; mirrored, it ends at 158, which is 62 from the
  // right edge.
  if (mirrored) x = cell.left() + cell.right() - x - filterMarkRoom;
  return {x, cell.center().y() - filterMarkRoom / 2.0, qreal(filterMarkRoom), qreal(filterMarkRoom)};
}

void TableView::setPinnedEdges(bool pinned) {
  pinned_ = pinned;
  // Pinned edges have to be painted afresh at every scroll even when the table is short, so the
  // scroll bar may need following from now on.
  followScrolling();
  update();
}

void TableView::setFooter(std::vector<QString> cells) {
  // The texts match the columns by index, and columns past the end of the list stay blank. A
  // footer adds to the full height, so the widget is fitted again.
  footer_ = std::move(cells);
  fitHeight();
}

int TableView::headerTop() const {
  if (!pinned_) return static_cast<int>(-slide());
  const QRect seen = visibleRegion().boundingRect();
  // Pinned, the header sits at the top of the part in sight, but stops early enough that it and
  // the footer still fit above the view's end. Not pinned, it moves away with the content as that
  // slides.
  return seen.isEmpty()
             ? 0
             : qBound(0, seen.top(), qMax(0, height() - headerHeight - (footer_.empty() ? 0 : footerHeight)));
}

int TableView::footerTop() const {
  const int last = height() - footerHeight;
  if (!pinned_) return last;
  const QRect seen = visibleRegion().boundingRect();
  // QRect::bottom() is the last pixel inside, hence the 1: with 0 to 499 in sight the footer ends
  // at 500. The lower bound keeps it from climbing over the header when little is in sight.
  return seen.isEmpty() ? last : qBound(headerTop() + headerHeight, seen.bottom() + 1 - footerHeight, last);
}

int TableView::rowCount() const {
  return model_ ? model_->rowCount() : 0;
}

int TableView::modelRow(int visualRow) const {
  // Callbacks, the model and isShownOn() take model rows, while `current_`, `hovered_` and the
  // rectangles count visual rows; this is the step between them. An empty order means that both
  // are the same. The row is not checked, so it must lie within the rows.
  return order_.empty() ? visualRow : order_[static_cast<std::size_t>(visualRow)];
}

void TableView::sortBy(int column, Qt::SortOrder order) {
  if (column < 0 || column >= static_cast<int>(columns_.size()) || !model_) return;
  const int rows = rowCount();
  // The keys are read once before sorting, since the comparison runs many times for each row and
  // would ask the model again each time. A cell without a sort key is compared by the text it
  // shows.
  std::vector<QVariant> keys(static_cast<std::size_t>(rows));
  for (int row = 0; row < rows; ++row) {
    const auto index = model_->index(row, column);
    QVariant key = model_->data(index, TableRole::sortKey);
    keys[static_cast<std::size_t>(row)] = key.isValid() ? std::move(key) : model_->data(index, Qt::DisplayRole);
  }
  order_.resize(static_cast<std::size_t>(rows));
  std::iota(order_.begin(), order_.end(), 0);
  // Descending swaps the two sides instead of turning the finished list round, so equal rows keep
  // the model's order both ways. Keys 3, 1, 3 give rows 1, 0, 2 ascending and 0, 2, 1 descending.
  stableSort(order_, [&](int a, int b) {
    const auto& left = keys[static_cast<std::size_t>(a)];
    const auto& right = keys[static_cast<std::size_t>(b)];
    return order == Qt::AscendingOrder ? keyLess(left, right) : keyLess(right, left);
  });
  // `current_` is not touched: it keeps its place on the screen, where another record may stand
  // after the sort.
  sortColumn_ = column;
  sortOrder_ = order;
  update();
}

void TableView::setCurrentRow(int visualRow) {
  if (rowCount() == 0) return;
  // A row out of range goes to the nearest end. An empty table returns before this, as the upper
  // bound would then lie below the lower one.
  current_ = std::clamp(visualRow, 0, rowCount() - 1);
  ensureVisible(current_);
  update();
}

void TableView::ensureVisible(int visualRow) {
  // The page's scroll area holds the view somewhere up its parents; the rows scroll with it.
  for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
    auto* scroll = qobject_cast<QScrollArea*>(ancestor);
    // An area without a vertical bar cannot bring a row into sight, so the search goes on upwards
    // to the one that can.
    if (!scroll || scroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff) continue;
    const qint64 whole = fullHeight();
    if (whole <= height()) {
      const QPoint top = mapTo(scroll->widget(), QPoint(0, headerHeight + visualRow * rowHeight_));
      // A pinned header or footer covers a row's height beside it.
      const int margin = rowHeight_ + (pinned_ ? headerHeight : 0);
      scroll->ensureVisible(top.x(), top.y() + rowHeight_ / 2, 0, margin);
      return;
    }
    // Sliding over its rows: the view is brought to where its part in sight shows the row. The part in sight may
    // grow as the page moves, so this is done again until it shows it.
    const qint64 row = headerHeight + qint64(visualRow) * rowHeight_;
    // The limit ends the search even when the row cannot be shown whole, for instance when the
    // part in sight is lower than a row.
    for (int tries = 0; tries < 4; ++tries) {
      QRect seen = visibleRegion().boundingRect();
      if (!seen.isEmpty() && rowTop(visualRow) >= seen.top() && rowTop(visualRow) + rowHeight_ <= seen.bottom() + 1)
        return;
      if (seen.isEmpty()) {
        // Out of sight: first the place of the row's share of the view.
        const QPoint near = mapTo(scroll->widget(), QPoint(0, int(row * height() / whole)));
        scroll->ensureVisible(near.x(), near.y(), 0, scroll->viewport()->height() / 2);
        continue;
      }
      const qint64 shown = seen.height();
      const qint64 from = seen.top() + slide();
      // The content to stand at the top of the part in sight: the row itself when it lies above,
      // else as much before it as puts its lower edge at the bottom. The shortest way is taken, so
      // a row just out of sight moves the page by little.
      const qint64 wanted = row < from ? row : row + rowHeight_ - shown;
      // Turns slide() round. With 30,000 px of content, a view of 10,000 and 500 in sight, content
      // at 14,750 needs a top of 14,750 × 9,500 / 29,500 = 4,750; there the slide is 10,000, and
      // both add up to 14,750 again.
      const qint64 top = wanted * (height() - shown) / qMax<qint64>(1, whole - shown);
      QScrollBar* bar = scroll->verticalScrollBar();
      bar->setValue(bar->value() + int(top - seen.top()));
    }
    return;
  }
}

std::pair<qreal, qreal> TableView::columnSpan(int column, qreal width) const {
  // The columns with a share of the width split what the fixed ones leave, each getting at least the room of its
  // title; a column held at its title's width leaves the rest to the others' shares.
  const std::size_t count = columns_.size();
  qreal fixed = 0;
  int shown = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (!shownAt(i, width)) continue;
    fixed += columns_[i].width;
    ++shown;
  }
  const qreal gaps = columnGap * qreal(qMax(shown - 1, 0));
  // Fixed widths, gaps and the padding at both sides come off first. When they take more than
  // there is, the sharing columns fall back to the room of their titles.
  const qreal room = qMax<qreal>(0, width - 2 * sidePadding - gaps - fixed);
  // A column left out takes no share, as one held at its title takes no more.
  const auto sharing = [&](std::size_t i, const std::vector<bool>& held) {
    return columns_[i].width == 0 && !held[i] && shownAt(i, width);
  };
  std::vector<bool> held(count, false);
  qreal heldRoom = 0;
  // Repeated because each column held at its title leaves less for the rest, which may push
  // another below its own. With 300 px, equal shares and titles of 140, 60 and 60, the first turn
  // offers 100 each and holds the first column; the second offers 80 each and holds no more. Every
  // further turn has held at least one column, so the loop ends.
  for (bool changed = true; changed;) {
    changed = false;
    int flex = 0;
    for (std::size_t i = 0; i < count; ++i) {
      if (sharing(i, held)) flex += qMax(1, columns_[i].flex);
    }
    const qreal shared = qMax<qreal>(0, room - heldRoom);
    for (std::size_t i = 0; i < count && flex > 0; ++i) {
      if (!sharing(i, held)) continue;
      if (shared * qMax(1, columns_[i].flex) / flex < titleRoom_[i]) {
        held[i] = true;
        heldRoom += titleRoom_[i];
        changed = true;
      }
    }
  }
  int flex = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (sharing(i, held)) flex += qMax(1, columns_[i].flex);
  }
  const qreal shared = qMax<qreal>(0, room - heldRoom);
  // Spans are counted from the leading edge, whatever the direction of the page; cellRect() does
  // the mirroring. A column that is not shown gets an empty span and takes no gap.
  qreal x = sidePadding;
  for (std::size_t i = 0; i < count; ++i) {
    const auto& c = columns_[i];
    if (!shownAt(i, width)) {
      if (static_cast<int>(i) == column) return {x, x};
      continue;
    }
    qreal w = c.width;
    if (w == 0) w = held[i] ? titleRoom_[i] : shared * qMax(1, c.flex) / qMax(1, flex);
    if (static_cast<int>(i) == column) return {x, x + w};
    x += w + columnGap;
  }
  return {x, x};
}

QFont TableView::titleFont() {
  return headerFont();
}

int TableView::dayWidth() {
  const QFontMetricsF metrics(cellFont());
  // In a face whose digits differ in width, no one date is sure to be the widest. If 4 is the
  // widest digit, the sample becomes 44/44/4444, and any day written in that form fits.
  QChar widest = u'0';
  for (char16_t digit = u'1'; digit <= u'9'; ++digit)
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(widest)) widest = QChar(digit);
  QString sample = QStringLiteral("00/00/0000");
  sample.replace(u'0', widest);
  return qCeil(metrics.horizontalAdvance(sample)) + 2;
}

int TableView::boldTextWidth(const QString& widest) {
  QFont font = cellFont();
  font.setWeight(QFont::Bold);
  const QFontMetricsF metrics(font);
  // Whatever its digits: each stands as the widest of them.
  QChar wide = u'0';
  for (char16_t digit = u'1'; digit <= u'9'; ++digit)
    if (metrics.horizontalAdvance(QChar(digit)) > metrics.horizontalAdvance(wide)) wide = QChar(digit);
  // Letters and signs stay as given and only the digits change: with 8 as the widest, "PKR 1,500"
  // is measured as "PKR 8,888". Any figure of the same shape then fits, bold or not struck out
  // alike.
  QString sample = widest;
  for (QChar& c : sample)
    if (c.isDigit()) c = wide;
  return qCeil(metrics.horizontalAdvance(sample)) + 2;
}

int TableView::actionsWidth(int count) {
  // Three icons need 3 × 32 + 2 × 2 = 100 px, none need 0. Actions with a label are wider than
  // this counts.
  return count * actionSize + qMax(count - 1, 0) * actionGap;
}

int TableView::titlesWidth() const {
  // Starts one gap short because the loop adds a gap for each column, and there is one fewer gap
  // than columns. Columns with a `shownFrom` are left out of the sum, as a narrow table does
  // without them.
  qreal needed = 2 * sidePadding - columnGap;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (columns_[i].shownFrom > 0) continue;
    needed += columnGap + (columns_[i].width > 0 ? columns_[i].width : titleRoom_[i]);
  }
  return qCeil(qMax<qreal>(needed, 2 * sidePadding));
}

QRectF TableView::cellRect(int column, int visualRow) const {
  const auto [left, right] = columnSpan(column, width());
  const qreal top = rowTop(visualRow);
  const qreal height = visualRow < 0 ? headerHeight : rowHeight_;
  QRectF cell(left, top, right - left, height);
  // In a page read from right to left the span is reflected: in a table 600 wide, a column from 20
  // to 120 stands from 480 to 580.
  if (layoutDirection() == Qt::RightToLeft) cell.moveLeft(width() - right);
  return cell;
}

QSize TableView::sizeHint() const {
  return {600, height()};
}

QSize TableView::minimumSizeHint() const {
  return {200, height()};
}

int TableView::visualRowAt(int y) const {
  // Header and footer are asked first, since pinned they lie over rows that are at the same
  // height. The answer is −1 for the header and −2 where there is no row: on the footer, or below
  // the last row.
  const int header = headerTop();
  if (y >= header && y < header + headerHeight) return -1;
  if (!footer_.empty() && y >= footerTop()) return -2;
  const qint64 at = y + slide();
  // Must come before the division, which cuts towards zero: a point a few pixels above the first
  // row would otherwise count as row 0.
  if (at < headerHeight) return -2;
  // With rows of 58 px, a point 130 px below the header's end falls in row 2.
  const qint64 row = (at - headerHeight) / rowHeight_;
  return row < rowCount() ? int(row) : -2;
}

std::vector<int> TableView::drawnActions(int visualRow) const {
  std::vector<int> drawn;
  const int row = modelRow(visualRow);
  for (int i = 0; i < static_cast<int>(actions_.size()); ++i) {
    if (actions_[static_cast<std::size_t>(i)].isShownOn(row)) drawn.push_back(i);
  }
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    if (columns_[static_cast<std::size_t>(column)].kind != CellKind::actions) continue;
    const qreal room = cellRect(column, visualRow).width();
    qreal all = 0;
    for (const int i : drawn) all += actionWidth(&actions_[static_cast<std::size_t>(i)]) + actionGap;
    // `all` has counted a gap after the last action, which takes no room. Three icons need 100 px:
    // in 70 px the first is kept, as 32 for the button and 34 for the icon make 66, and the second
    // would make 100. A lone action is drawn even where it does not fit, since a button in its
    // place would save nothing.
    if (all - actionGap > room && drawn.size() > 1) {
      // As many as fit beside the button that opens the rest.
      std::vector<int> kept;
      qreal used = actionSize;
      for (const int i : drawn) {
        const qreal width = actionWidth(&actions_[static_cast<std::size_t>(i)]) + actionGap;
        if (used + width > room) break;
        kept.push_back(i);
        used += width;
      }
      kept.push_back(moreActions());
      drawn = std::move(kept);
    }
    // The first actions column decides; actionRect() uses the same one.
    break;
  }
  return drawn;
}

qreal TableView::drawnWidth(int index) const {
  // The button that opens the rest has an index past the actions' own, so it must not be looked up
  // among them.
  return actionWidth(index < moreActions() ? &actions_[static_cast<std::size_t>(index)] : nullptr);
}

QRectF TableView::actionRect(int index, int visualRow) const {
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    if (columns_[static_cast<std::size_t>(column)].kind != CellKind::actions) continue;
    const QRectF cell = cellRect(column, visualRow);
    // Only the icons drawn on the row take room, so that they close up at the end of their cell.
    const std::vector<int> drawn = drawnActions(visualRow);
    const auto found = std::ranges::find(drawn, index);
    // An empty rectangle contains no point, so an action that is not drawn on this row cannot be
    // hit either.
    if (found == drawn.end()) return {};
    qreal all = 0;
    qreal before = 0;
    for (const int i : drawn) {
      if (i == index) before = all;
      all += drawnWidth(i) + actionGap;
    }
    all -= actionGap;
    const qreal width = drawnWidth(index);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    // The group stands at the end of its cell. Two icons in a cell ending at 500 take 66 px and
    // start at 434 and 468. Mirrored, the group stands at the left with the first icon rightmost,
    // so that the order follows the reading direction.
    const qreal x = mirrored ? cell.left() + all - before - width : cell.right() - all + before;
    return {x, cell.center().y() - actionSize / 2.0, width, qreal(actionSize)};
  }
  return {};
}

int TableView::actionAt(QPoint point, int visualRow) const {
  // Goes through the actions drawn on the row, the button for the rest included, so the result may
  // be moreActions(). A point in the gap between two gives −1.
  for (const int i : drawnActions(visualRow)) {
    if (actionRect(i, visualRow).contains(point)) return i;
  }
  return -1;
}

void TableView::openMoreActions(int visualRow) {
  const std::vector<int> drawn = drawnActions(visualRow);
  const int row = modelRow(visualRow);
  QMenu menu(this);
  for (int i = 0; i < static_cast<int>(actions_.size()); ++i) {
    const auto& action = actions_[static_cast<std::size_t>(i)];
    // Lists what the row allows but has no room for, so that no action stands both on the row and
    // in the menu.
    if (!action.isShownOn(row) || std::ranges::find(drawn, i) != drawn.end()) continue;
    // The callback and the model row are copied into the entry. While exec() waits for a choice
    // events still run, and the table may be sorted or given other actions; the entry still acts
    // on the row it was opened for.
    menu.addAction(toQIcon(action.icon, QColor(action.colour)), action.tooltip, this, [run = action.run, row] {
      if (run) run(row);
    });
  }
  const QRectF more = actionRect(moreActions(), visualRow);
  if (!menu.isEmpty()) menu.exec(mapToGlobal(QPoint(qRound(more.left()), qRound(more.bottom()))));
}

void TableView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QRect exposed = event->rect();
  painter.fillRect(exposed, QColor(colour::surface));
  // Asked again at each paint, because the view may have come under another scroll area since the
  // last one.
  followScrolling();
  const qint64 slid = slide();
  const int rows = rowCount();
  if (rows > 0) {
    // Only the rows that the exposed part touches are painted, however many there are. With rows
    // of 58 px, a part from 100 to 200 px below the header takes rows 1 to 3.
    const int first = int(qMax<qint64>(0, (exposed.top() + slid - headerHeight) / rowHeight_));
    const int last = int(qMin<qint64>(rows - 1, (exposed.bottom() + slid - headerHeight) / rowHeight_));
    for (int row = first; row <= last; ++row) paintRow(painter, row);
  }
  // Painted last, so that pinned, they cover the rows that scroll under them.
  if (pinned_ || exposed.top() + slid < headerHeight) paintHeader(painter, exposed);
  if (!footer_.empty()) paintFooter(painter);
}

void TableView::paintFooter(QPainter& painter) {
  const QRectF line(0, footerTop(), width(), footerHeight);
  painter.fillRect(line, QColor(colour::lightBlue));
  painter.fillRect(QRectF(0, line.top(), width(), 1), QColor(colour::hairline));
  QFont bold = cellFont();
  bold.setWeight(QFont::Bold);
  painter.setFont(bold);
  painter.setPen(QColor(colour::ink));
  for (int column = 0; column < static_cast<int>(columns_.size()) && column < static_cast<int>(footer_.size());
       ++column) {
    if (!shows(column)) continue;
    // Row 0 serves for the sideways position alone; top and height are replaced at once. It
    // therefore works on a table without rows too.
    QRectF cell = cellRect(column, 0);
    cell.moveTop(line.top());
    cell.setHeight(line.height());
    const bool end = columns_[static_cast<std::size_t>(column)].kind == CellKind::amount;
    const QString text = elided(painter.font(), footer_[static_cast<std::size_t>(column)], cell.width());
    drawData(painter, cell,
             Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), end ? Qt::AlignTrailing : Qt::AlignLeading),
             text);
  }
}

void TableView::paintHeader(QPainter& painter, const QRect& /*exposed*/) {
  const int top = headerTop();
  painter.fillRect(QRect(0, top, width(), headerHeight), QColor(colour::tableBand));
  painter.fillRect(QRect(0, top + headerHeight - 1, width(), 1), QColor(colour::hairline));
  const QFont titleFace = headerFont();
  painter.setFont(titleFace);
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    if (!shows(column)) continue;
    const auto& c = columns_[static_cast<std::size_t>(column)];
    QRectF cell = cellRect(column, -1);
    // A tick column whose model gives a header state ticks every row at once.
    if (const QVariant all = model_ ? model_->headerData(column, Qt::Horizontal, Qt::CheckStateRole) : QVariant();
        c.kind == CellKind::tick && all.isValid()) {
      const QRectF box(mirrored ? cell.right() - 20 : cell.left(), cell.center().y() - 10, 20, 20);
      const bool ticked = all.toInt() == Qt::Checked;
      paintIcon(painter, box, Icon::checkCircle, QColor(ticked ? colour::success : colour::hint), 20);
      continue;
    }
    const bool end = c.kind == CellKind::amount || c.kind == CellKind::actions;
    Qt::Alignment align = Qt::AlignVCenter | (end ? Qt::AlignTrailing : Qt::AlignLeading);
    QString title = c.title.toUpper();
    qreal room = cell.width();
    if (column == sortColumn_) room -= sortArrowRoom;
    if (const QRectF mark = filterMarkRect(column); !mark.isEmpty()) {
      room -= filterMarkRoom;
      const bool filtered = isFiltered_ && isFiltered_(column);
      paintIcon(painter, mark, Icon::filter, QColor(filtered ? colour::primary : colour::hint), 15);
    }
    // Cut to what the arrow and the filter mark leave, so the title does not run under either of
    // them.
    title = elided(titleFace, title, qMax<qreal>(0, room));
    const bool sorted = column == sortColumn_;
    painter.setPen(QColor(sorted ? colour::primary : colour::slate));
    QRectF textBox = cell;
    if (sorted) {
      // The arrow stands at the side away from the title: left when the title is at the right,
      // which is an end column read left to right or a start column read right to left. The
      // title's box then gives up 16 px, the arrow's 14 and 2 between them.
      const qreal arrowX = (end != mirrored) ? cell.left() : cell.right() - 14;
      paintIcon(painter, QRectF(arrowX, cell.top(), 14, cell.height()),
                sortOrder_ == Qt::AscendingOrder ? Icon::arrowUp : Icon::arrowDown, QColor(colour::primary), 14);
      if (end != mirrored)
        textBox.setLeft(cell.left() + 16);
      else
        textBox.setRight(cell.right() - 16);
    }
    // Titles follow the page's direction, unlike the cells' texts, which follow their own.
    paintTextLine(painter, textBox, align, title, layoutDirection());
  }
}

void TableView::paintRow(QPainter& painter, int visualRow) {
  const QRectF line(0, rowTop(visualRow), width(), rowHeight_);
  const int row = modelRow(visualRow);
  // A row may ask for a tint of its own (a ticked row), read from its first cell.
  if (const QVariant tint = model_->data(model_->index(row, 0), Qt::BackgroundRole); tint.isValid())
    painter.fillRect(line, tint.value<QColor>());
  // The current row shows only while the table has the focus, and its wash takes the place of the
  // pointer's instead of adding to it.
  if (visualRow == current_ && hasFocus())
    painter.fillRect(line, colour::withOpacity(colour::primary, 0.08));
  else if (visualRow == hovered_)
    painter.fillRect(line, colour::withOpacity(colour::primary, 0.04));
  painter.fillRect(QRectF(0, line.bottom() - 1, width(), 1), QColor(colour::hairline));

  // Kept because drawData() sets the painter's direction to that of each text. Put back at the end
  // of the row, it leaves the next row and the header as they were.
  const Qt::LayoutDirection direction = painter.layoutDirection();
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    if (!shows(column)) continue;
    const auto& c = columns_[static_cast<std::size_t>(column)];
    const QRectF cell = cellRect(column, visualRow);
    const auto index = model_->index(row, column);
    switch (c.kind) {
      case CellKind::text:
      case CellKind::amount: {
        painter.setFont(cellFontOf(*model_, index));
        painter.setPen(inkOf(*model_, index));
        const QString text = elided(painter.font(), model_->data(index).toString(), cell.width());
        const Qt::Alignment align = QStyle::visualAlignment(
            layoutDirection(), c.kind == CellKind::amount ? Qt::AlignTrailing : Qt::AlignLeading);
        const QString under =
            c.kind == CellKind::amount ? model_->data(index, TableRole::secondLine).toString() : QString();
        // Only amounts ask for a second line in this branch. Without one the figure stands in the
        // middle of the row. With one, the two stand either side of the middle: in a row of 58 px
        // the first takes 8 to 28 and the second 30 to 49.
        if (under.isEmpty()) {
          drawData(painter, cell, Qt::AlignVCenter | align, text);
          break;
        }
        const qreal middle = cell.center().y();
        drawData(painter, QRectF(cell.left(), middle - 21, cell.width(), 20), Qt::AlignBottom | align, text);
        const QVariant tone = model_->data(index, TableRole::pillTone);
        painter.setFont(secondFont());
        painter.setPen(tone.isValid() ? QColor(toneColour(static_cast<PillTone>(tone.toInt())))
                                      : QColor(colour::slate));
        drawData(painter, QRectF(cell.left(), middle + 1, cell.width(), 19), Qt::AlignTop | align,
                 elided(painter.font(), under, cell.width()));
        break;
      }
      case CellKind::wrapped: {
        painter.setFont(cellFontOf(*model_, index));
        painter.setPen(inkOf(*model_, index));
        // Both lines come from the same cut, so the second takes up the text exactly where the
        // first stops and ends in an ellipsis if it is still too long.
        const auto [first, second] = cutToWidth(painter.font(), model_->data(index).toString(), cell.width(), 2);
        const auto align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading);
        if (second.isEmpty()) {
          drawData(painter, cell, Qt::AlignVCenter | align, first);
        } else {
          const qreal middle = cell.center().y();
          drawData(painter, QRectF(cell.left(), middle - 21, cell.width(), 20), Qt::AlignBottom | align, first);
          drawData(painter, QRectF(cell.left(), middle + 1, cell.width(), 20), Qt::AlignTop | align, second);
        }
        break;
      }
      case CellKind::twoLines: {
        const qreal middle = cell.center().y();
        QRectF room = cell;
        if (const QVariant tint = model_->data(index, TableRole::avatar); tint.isValid()) {
          const QRectF circle(mirrored ? room.right() - avatarSize : room.left(), middle - avatarSize / 2.0, avatarSize,
                              avatarSize);
          // The circle needs smooth edges, the text and hairlines after it do not; saving and
          // restoring keeps that and the avatar's other settings from reaching them.
          painter.save();
          painter.setRenderHint(QPainter::Antialiasing);
          paintInitialAvatar(painter, circle, model_->data(index).toString(), tint.value<QColor>().rgba());
          painter.restore();
          if (mirrored)
            room.setRight(room.right() - avatarSize - 10);
          else
            room.setLeft(room.left() + avatarSize + 10);
        }
        painter.setFont(cellFontOf(*model_, index));
        painter.setPen(inkOf(*model_, index));
        const auto align = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading);
        // Below `badgeFrom` the badge is left out, and the name gets its room.
        const QString badge = cell.width() >= badgeFrom ? model_->data(index, TableRole::badge).toString() : QString();
        // The badge takes no more than half: with a pill of 60 it wants 68 px, which a room of 200
        // gives it, while a room of 100 gives 50 and leaves 50 for the name.
        const qreal badgeRoom = badge.isEmpty() ? 0 : std::min(pillWidth(badge) + 8, room.width() / 2);
        const QString first = elided(painter.font(), model_->data(index).toString(), room.width() - badgeRoom);
        const QVariant tone = model_->data(index, TableRole::pillTone);
        const QString second = model_->data(index, TableRole::secondLine).toString();
        // With no second line the first stands in the middle of the row.
        const bool alone = !tone.isValid() && second.isEmpty();
        const qreal firstTop = alone ? middle - 10.5 : middle - 21;
        drawData(painter, QRectF(room.left(), firstTop, room.width(), 21),
                 (alone ? Qt::AlignVCenter : Qt::AlignBottom) | align, first);
        if (!badge.isEmpty()) {
          // Measured on the text after the cut, so that the badge follows straight on the name. It
          // is read before the pill is painted, while the cell's font is still set.
          const qreal used = painter.fontMetrics().horizontalAdvance(first) + 8;
          const QRectF pill = mirrored ? QRectF(room.left(), firstTop - 2, room.width() - used, 22)
                                       : QRectF(room.left() + used, firstTop - 2, badgeRoom - 8, 22);
          paintPill(painter, pill, badge, static_cast<PillTone>(model_->data(index, TableRole::badgeTone).toInt()),
                    mirrored);
          painter.setFont(cellFontOf(*model_, index));
        }
        // A tone turns the second line into a pill, with its icon; without a tone the line is
        // plain grey text.
        if (tone.isValid()) {
          paintPill(painter, QRectF(room.left(), middle + 1, room.width(), 24), second,
                    static_cast<PillTone>(tone.toInt()), mirrored,
                    static_cast<Icon>(model_->data(index, TableRole::secondLineIcon).toInt()));
          break;
        }
        if (alone) break;
        painter.setFont(secondFont());
        painter.setPen(QColor(colour::slate));
        drawData(painter, QRectF(room.left(), middle + 1, room.width(), 19), Qt::AlignTop | align,
                 elided(painter.font(), second, room.width()));
        break;
      }
      case CellKind::pill: {
        const QString text = model_->data(index).toString();
        if (!text.isEmpty())
          paintPill(painter, cell, text, static_cast<PillTone>(model_->data(index, TableRole::pillTone).toInt()),
                    mirrored);
        break;
      }
      case CellKind::marked: {
        const QColor ink = inkOf(*model_, index);
        QRectF room = cell;
        if (const QVariant icon = model_->data(index, TableRole::leadingIcon); icon.isValid()) {
          const QRectF box(mirrored ? room.right() - 18 : room.left(), room.center().y() - 9, 18, 18);
          paintIcon(painter, box, static_cast<Icon>(icon.toInt()), ink, 18);
          if (mirrored)
            room.setRight(room.right() - 24);
          else
            room.setLeft(room.left() + 24);
        }
        const QString badge = model_->data(index, TableRole::badge).toString();
        painter.setFont(markedFont());
        // The number comes first: the badge takes what it leaves, and shrinks to no less than a sixth of the cell.
        const qreal wanted = badge.isEmpty() ? 0 : pillWidth(badge) + 6;
        const qreal numberWidth = advanceOf(markedFont(), model_->data(index).toString());
        const qreal badgeRoom =
            badge.isEmpty() ? 0 : std::clamp(room.width() - numberWidth - 6, qMin(wanted, room.width() / 6), wanted);
        painter.setPen(QColor(colour::ink));
        const QString text = elided(painter.font(), model_->data(index).toString(), room.width() - badgeRoom);
        const qreal used = advanceOf(markedFont(), text);
        // Set by hand instead of through drawData(), so that a number with letters and dashes
        // keeps its order whatever script it holds, while it still stands at the page's leading
        // side.
        painter.setLayoutDirection(Qt::LeftToRight);
        paintTextLine(painter, room, Qt::AlignVCenter | QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading),
                      text, Qt::LeftToRight);
        if (!badge.isEmpty()) {
          const QRectF pill = mirrored ? QRectF(room.left(), room.top(), room.width() - used - 6, room.height())
                                       : QRectF(room.left() + used + 6, room.top(), badgeRoom, room.height());
          paintPill(painter, pill, badge, PillTone::info, mirrored);
        }
        break;
      }
      case CellKind::tick: {
        const QRectF box(mirrored ? cell.right() - 20 : cell.left(), cell.center().y() - 10, 20, 20);
        // Three looks: ticked, an open circle where the model asks for one, and nothing at all.
        if (model_->data(index, Qt::CheckStateRole).toInt() == Qt::Checked)
          paintIcon(painter, box, Icon::checkCircle, QColor(colour::success), 20);
        else if (model_->data(index, TableRole::openMark).toBool())
          paintIcon(painter, box, Icon::circleOutline, QColor(colour::hint), 20);
        break;
      }
      case CellKind::actions:
        painter.setRenderHint(QPainter::Antialiasing);
        for (const int i : drawnActions(visualRow)) {
          const QRectF box = actionRect(i, visualRow);
          const bool more = i == moreActions();
          const QRgb tone = more ? colour::slate : actions_[static_cast<std::size_t>(i)].colour;
          // Both must match, as the same action is drawn on many rows and one row has several.
          if (visualRow == hovered_ && i == hoveredAction_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour::withOpacity(tone, 0.1));
            painter.drawRoundedRect(box, 8, 8);
          }
          if (!more && !actions_[static_cast<std::size_t>(i)].label.isEmpty()) {
            paintActionLabel(painter, box, actions_[static_cast<std::size_t>(i)].label, tone,
                             visualRow == hovered_ && i == hoveredAction_);
            continue;
          }
          // A chevron or an arrow points the way the row reads.
          const Icon icon = more ? Icon::moreVertical : actions_[static_cast<std::size_t>(i)].icon;
          paintIcon(painter, box, facing(icon, layoutDirection()), QColor(tone), 18);
        }
        // Switched off again so that the rows after this one are painted as the first was.
        painter.setRenderHint(QPainter::Antialiasing, false);
        break;
    }
  }
  painter.setLayoutDirection(direction);
}

void TableView::mouseMoveEvent(QMouseEvent* event) {
  const int row = visualRowAt(event->position().toPoint().y());
  const int action = row >= 0 ? actionAt(event->position().toPoint(), row) : -1;
  // Repaints just the row left and the row entered, and nothing while the pointer moves within one
  // action. `hovered_` may be −1 or −2 here, which have no row to repaint.
  if (row != hovered_ || action != hoveredAction_) {
    auto lineOf = [this](int r) { return QRectF(0, rowTop(r), width(), rowHeight_).toAlignedRect(); };
    if (hovered_ >= 0) update(lineOf(hovered_));
    hovered_ = row;
    hoveredAction_ = action;
    if (hovered_ >= 0) update(lineOf(hovered_));
  }
  // Over the header the hand is shown throughout. Over a row it needs something to press: an
  // action, or a table whose rows can be activated.
  const bool clickable = (row == -1 && columns_.size() > 0) || row >= 0;
  setCursor(clickable && (row >= 0 ? (activate_ || action >= 0) : true) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TableView::leaveEvent(QEvent* event) {
  hovered_ = -1;
  hoveredAction_ = -1;
  update();
  QWidget::leaveEvent(event);
}

void TableView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const QPoint point = event->position().toPoint();
  const int row = visualRowAt(point.y());
  if (row == -1) {
    // The order of the tests decides what a press means: the tick for all rows, then the filter
    // mark, then sorting. The mark lies inside its title's cell, so if sorting came first, the
    // mark could not be reached.
    for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
      if (!shows(column)) continue;
      const QVariant all = model_ ? model_->headerData(column, Qt::Horizontal, Qt::CheckStateRole) : QVariant();
      if (columns_[static_cast<std::size_t>(column)].kind == CellKind::tick && all.isValid() &&
          cellRect(column, -1).contains(point)) {
        model_->setHeaderData(column, Qt::Horizontal, all.toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                              Qt::CheckStateRole);
        update();
        return;
      }
      if (const QRectF mark = filterMarkRect(column); !mark.isEmpty() && mark.contains(point)) {
        filterPress_(column);
        return;
      }
      if (!columns_[static_cast<std::size_t>(column)].sortable ||
          columns_[static_cast<std::size_t>(column)].kind == CellKind::actions)
        continue;
      // Half a gap is added on either side, so that neighbouring titles meet and a press between
      // them is not lost.
      if (cellRect(column, -1).adjusted(-columnGap / 2.0, 0, columnGap / 2.0, 0).contains(point)) {
        // With a handler set, sorting is its business and nothing changes here; showSortMark()
        // lets it set the arrow.
        if (headerPress_) {
          headerPress_(column);
          return;
        }
        // The first press on a column sorts ascending, the next descending, and a third ascending
        // again.
        const bool again = column == sortColumn_ && sortOrder_ == Qt::AscendingOrder;
        sortBy(column, again ? Qt::DescendingOrder : Qt::AscendingOrder);
        return;
      }
    }
    return;
  }
  if (row < 0) return;
  setCurrentRow(row);
  // An action ends the press even when it has no callback, so that pressing an icon does not also
  // activate the row.
  if (const int action = actionAt(point, row); action >= 0) {
    if (action == moreActions())
      openMoreActions(row);
    else if (const auto& run = actions_[static_cast<std::size_t>(action)].run)
      run(modelRow(row));
    return;
  }
  // A tick that can be changed takes the press. If the model does not let it be changed,
  // toggleTick() gives false and the press activates the row like any other.
  for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
    if (columns_[static_cast<std::size_t>(column)].kind == CellKind::tick && shows(column) &&
        cellRect(column, row).contains(point) && toggleTick(row, column))
      return;
  }
  if (activate_) activate_(modelRow(row));
}

bool TableView::toggleTick(int visualRow, int column) {
  const QModelIndex index = model_->index(modelRow(visualRow), column);
  // True means that the press or key has been used, not that the model took the new value; what
  // setData() answers is not looked at. The repaint comes from the model's dataChanged signal.
  if (!(model_->flags(index) & Qt::ItemIsUserCheckable)) return false;
  const bool ticked = model_->data(index, Qt::CheckStateRole).toInt() == Qt::Checked;
  model_->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
  return true;
}

void TableView::keyPressEvent(QKeyEvent* event) {
  // A page is what fits in 600 px, 10 rows of 58, and at least one. The real viewport does not
  // count, as the table is as high as its rows and scrolls with the page.
  if (const auto moved = movedRow(event->key(), current_, rowCount(), qMax(1, 600 / rowHeight_))) {
    setCurrentRow(*moved);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current_ >= 0 && activate_) activate_(modelRow(current_));
      return;
    case Qt::Key_Space:
      // The first tick column that can be changed is toggled and the rest are left alone. The loop
      // does not start without a current row.
      for (int column = 0; current_ >= 0 && column < static_cast<int>(columns_.size()); ++column) {
        if (columns_[static_cast<std::size_t>(column)].kind == CellKind::tick && toggleTick(current_, column)) break;
      }
      return;
    case Qt::Key_Menu:
      // Without a pointer to open at, the menu hangs from the lower left corner of the row's first
      // cell.
      if (current_ >= 0) openMenu(current_, mapToGlobal(cellRect(0, current_).bottomLeft().toPoint()));
      return;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void TableView::contextMenuEvent(QContextMenuEvent* event) {
  const int row = visualRowAt(event->pos().y());
  if (row < 0) return;
  // The row becomes current before its menu opens, so that the highlight shows which row the menu
  // belongs to.
  setCurrentRow(row);
  openMenu(row, event->globalPos());
}

void TableView::openMenu(int visualRow, QPoint global) {
  if (!rowMenu_) return;
  QMenu menu(this);
  // The owner fills the menu for this row and may add nothing, in which case none opens.
  rowMenu_(menu, modelRow(visualRow));
  if (!menu.isEmpty()) menu.exec(global);
}

bool TableView::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int row = visualRowAt(help->pos().y());
    const int action = row >= 0 ? actionAt(help->pos(), row) : -1;
    QString tip;
    // An action's tip goes before that of the cell it stands in. An empty result hides a tip still
    // showing from the place the pointer has left.
    if (action == moreActions()) {
      tip = "More"_tr;
    } else if (action >= 0) {
      tip = actions_[static_cast<std::size_t>(action)].tooltip;
    } else if (row >= 0) {
      for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
        if (shows(column) && cellRect(column, row).contains(help->pos()))
          tip = model_->data(model_->index(modelRow(row), column), Qt::ToolTipRole).toString();
      }
    }
    if (tip.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), tip, this);
    return true;
  }
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    // Gives the keys a row to start from when the focus first arrives. Without it Enter and Space
    // would do nothing until an arrow was pressed.
    if (event->type() == QEvent::FocusIn && current_ < 0 && rowCount() > 0) current_ = 0;
    update();
  }
  if (event->type() == QEvent::Show) followScrolling();
  return QWidget::event(event);
}

// Keeps a reference, so the table must outlive the cards' use of it. The rows, order, current row
// and actions are read from it afresh and not copied, which keeps the two forms in step.
TableCardList::TableCardList(TableView& table, QWidget* parent) : QWidget(parent), table_(table) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  refresh();
}

QRectF TableCardList::cardRect(int visual) const {
  // The half pixels put the centre of a 1 px pen in the middle of a pixel, so that the outline is
  // sharp and lies wholly inside the widget.
  return {0.5, visual * qreal(cardHeight() + gap) + 0.5, width() - 1.0, cardHeight() - 1.0};
}

int TableCardList::cardAt(QPointF point) const {
  const int step = cardHeight() + gap;
  const int visual = static_cast<int>(point.y()) / step;
  // The gap under a card belongs to no card: were a card 100 high and the gap 10, y 205 would fall
  // on card 1, at 95, and y 215 on none, at 105. Points above the top are refused apart, as the
  // cast would round them to card 0.
  if (point.y() < 0 || visual >= table_.rowCount() || point.y() - visual * step > cardHeight()) return -1;
  return visual;
}

int TableCardList::actionAt(QPointF point, int visual) const {
  const int step = cardHeight() + gap;
  for (const Line& line : lines()) {
    if (table_.columns()[static_cast<std::size_t>(line.column)].kind != CellKind::actions) continue;
    // The room of a title is not taken off here, unlike in the painting. Actions are measured from
    // the far end of the line, which a title does not move, so both come to the same places.
    const QRectF value(padding, visual * step + line.top, width() - 2 * padding, line.height);
    for (int i = 0; i < static_cast<int>(table_.rowActions().size()); ++i) {
      const auto& action = table_.rowActions()[static_cast<std::size_t>(i)];
      if (actionRect(i, value).contains(point) && action.isShownOn(table_.modelRow(visual))) return i;
    }
  }
  return -1;
}

void TableCardList::setCurrent(int visual) {
  if (table_.rowCount() == 0) return;
  // Written into the table's own field, so that the current row survives a change between the two
  // forms. The table's setter would scroll to the row's place in the table, not to its card.
  table_.current_ = std::clamp(visual, 0, table_.rowCount() - 1);
  // The page's scroll area holds the cards somewhere up their parents.
  for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
    if (auto* scroll = qobject_cast<QScrollArea*>(ancestor);
        scroll && scroll->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff) {
      const QRectF card = cardRect(table_.current_);
      const QPoint top = mapTo(scroll->widget(), card.topLeft().toPoint());
      // Aims at the card's middle, with half a card and the gap as margin, so that the whole card
      // comes into sight with the space beside it.
      scroll->ensureVisible(top.x(), top.y() + int(card.height()) / 2, 0, int(card.height()) / 2 + gap);
      break;
    }
  }
  update();
}

void TableCardList::keyPressEvent(QKeyEvent* event) {
  const int current = table_.current_;
  const int page = qMax(1, 600 / (cardHeight() + gap));
  // Keys go through the table's own activate(), toggleTick() and openMenu(), so that both forms do
  // the same. Only the size of a page differs, counted in cards.
  if (const auto moved = movedRow(event->key(), current, table_.rowCount(), page)) {
    setCurrent(*moved);
    return;
  }
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current >= 0) table_.activate(table_.modelRow(current));
      return;
    case Qt::Key_Space:
      for (int column = 0; current >= 0 && column < static_cast<int>(table_.columns().size()); ++column) {
        if (table_.columns()[static_cast<std::size_t>(column)].kind == CellKind::tick &&
            table_.toggleTick(current, column))
          break;
      }
      return;
    case Qt::Key_Menu:
      if (current >= 0) table_.openMenu(current, mapToGlobal(cardRect(current).center().toPoint()));
      return;
    default:
      break;
  }
  QWidget::keyPressEvent(event);
}

void TableCardList::contextMenuEvent(QContextMenuEvent* event) {
  const int visual = cardAt(event->pos());
  if (visual < 0) return;
  setCurrent(visual);
  table_.openMenu(visual, event->globalPos());
}

void TableCardList::mouseMoveEvent(QMouseEvent* event) {
  const int visual = cardAt(event->position());
  const int action = visual >= 0 ? actionAt(event->position(), visual) : -1;
  if (visual != hovered_ || action != hoveredAction_) {
    if (hovered_ >= 0) update(cardRect(hovered_).toAlignedRect());
    hovered_ = visual;
    hoveredAction_ = action;
    if (hovered_ >= 0) update(cardRect(hovered_).toAlignedRect());
  }
  setCursor(visual >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TableCardList::leaveEvent(QEvent* event) {
  if (hovered_ >= 0) update(cardRect(hovered_).toAlignedRect());
  hovered_ = -1;
  hoveredAction_ = -1;
  QWidget::leaveEvent(event);
}

bool TableCardList::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // Cards give tips for their actions alone; elsewhere on a card an earlier tip is hidden.
    const int visual = cardAt(help->pos());
    const int action = visual >= 0 ? actionAt(help->pos(), visual) : -1;
    if (action >= 0)
      QToolTip::showText(help->globalPos(), table_.rowActions()[static_cast<std::size_t>(action)].tooltip, this);
    else
      QToolTip::hideText();
    return true;
  }
  if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    if (event->type() == QEvent::FocusIn && table_.current_ < 0 && table_.rowCount() > 0) table_.current_ = 0;
    update();
  }
  return QWidget::event(event);
}

bool TableCardList::lastIsActions() const {
  const QString title = table_.columns().back().title;
  // Judged by the title, not by the kind: a last column with no title, or with "action" in it in
  // any case, is shown without a label and set a little apart. A single column is the heading and
  // does not count.
  return table_.columns().size() > 1 && (title.isEmpty() || title.toUpper().contains(QLatin1String("ACTION")));
}

std::vector<TableCardList::Line> TableCardList::lines() const {
  const auto& columns = table_.columns();
  const int count = static_cast<int>(columns.size());
  // A heading of two lines keeps its second below it, as the table shows it.
  const qreal headingHeight = columns.front().kind == CellKind::twoLines ? 40 : 22;
  // Places depend on the columns alone, not on the data, so all cards have one height and can be
  // found by dividing. For a text heading, a titled text and untitled actions, the tops are
  // `padding`, `padding` + 27 and `padding` + 53.
  std::vector<Line> result{{.column = 0, .top = padding, .height = headingHeight}};
  qreal top = padding + headingHeight;
  for (int column = 1; column < count; ++column) {
    const auto& c = columns[static_cast<std::size_t>(column)];
    qreal height = 20;
    if (c.kind == CellKind::twoLines) height = 38;
    if (c.kind == CellKind::pill) height = 24;
    if (c.kind == CellKind::actions) height = actionSize;
    if (column == count - 1 && lastIsActions())
      top += 6;
    else
      top += c.title.isEmpty() ? 4 : 5;
    result.push_back({.column = column, .top = top, .height = height});
    top += height;
  }
  return result;
}

int TableCardList::cardHeight() const {
  // The list holds at least the heading, and each line lies below the one before, so the last one
  // gives the height. With the three lines of that example it is 85 px and the padding twice.
  const Line last = lines().back();
  return qCeil(last.top + last.height) + padding;
}

void TableCardList::refresh() {
  // Multiplied in 64 bits and then held to the largest size that Qt allows a widget.
  const qint64 height = qint64(table_.rowCount()) * (cardHeight() + gap);
  setFixedHeight(static_cast<int>(qMin<qint64>(height, QWIDGETSIZE_MAX)));
  update();
}

QRectF TableCardList::actionRect(int index, const QRectF& line) const {
  const auto& actions = table_.rowActions();
  qreal all = 0;
  qreal before = 0;
  for (int i = 0; i < static_cast<int>(actions.size()); ++i) {
    // Counts every action, also one not shown on this row, unlike the table, which closes the
    // gaps. An action thus keeps the same place on all cards: three icons on a line ending at 300
    // stand at 204, 236 and 268, and a hidden one leaves its square blank.
    if (i == index) before = all;
    all += actionWidth(&actions[static_cast<std::size_t>(i)]);
  }
  const qreal width = actionWidth(&actions.at(static_cast<std::size_t>(index)));
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  const qreal x = mirrored ? line.left() + all - before - width : line.right() - all + before;
  return {x, line.top(), width, qreal(actionSize)};
}

void TableCardList::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  auto* model = table_.model();
  if (!model) return;
  const int step = cardHeight() + gap;
  // Paints the cards that the exposed part touches; the upper limit also covers a table without
  // rows, for which the loop does not start.
  const int first = qMax(0, event->rect().top() / step);
  const int last = qMin(table_.rowCount() - 1, event->rect().bottom() / step);
  const bool mirrored = layoutDirection() == Qt::RightToLeft;
  const auto start = QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading) | Qt::AlignVCenter;
  const auto end = QStyle::visualAlignment(layoutDirection(), Qt::AlignTrailing) | Qt::AlignVCenter;
  const auto lineList = lines();
  const auto& columns = table_.columns();
  QFont heading = textFont(15, Weight::extraBold);
  QFont label = textFont(11.5, Weight::semiBold);
  for (int visual = first; visual <= last; ++visual) {
    const QRectF card = cardRect(visual);
    const bool focused = visual == table_.current_ && hasFocus();
    painter.setPen(focused ? QPen(QColor(colour::primary), 1.5) : QPen(QColor(colour::hairline), 1));
    painter.setBrush(QColor(colour::surface));
    painter.drawRoundedRect(card, 16, 16);
    if (visual == hovered_) {
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour::withOpacity(colour::primary, 0.04));
      painter.drawRoundedRect(card, 16, 16);
    }
    const int row = table_.modelRow(visual);
    for (const Line& line : lineList) {
      const auto& c = columns[static_cast<std::size_t>(line.column)];
      const auto index = model->index(row, line.column);
      const QRectF box(card.left() + padding, card.top() + line.top, card.width() - 2 * padding, line.height);
      const QString text = model->data(index).toString();
      if (line.column == 0) {
        painter.setFont(heading);
        painter.setPen(QColor(colour::ink));
        const QRectF title(box.left(), box.top(), box.width(), 22);
        drawData(painter, title, start, painter.fontMetrics().elidedText(text, Qt::ElideRight, qRound(box.width())));
        // As in the table, a tone makes the second line a pill; otherwise it is grey text. The
        // heading itself is in the plain ink, whatever colour the model gives the cell.
        if (c.kind == CellKind::twoLines && model->data(index, TableRole::pillTone).isValid()) {
          paintPill(painter, QRectF(box.left(), box.top() + 20, box.width(), 22),
                    model->data(index, TableRole::secondLine).toString(),
                    static_cast<PillTone>(model->data(index, TableRole::pillTone).toInt()), mirrored,
                    static_cast<Icon>(model->data(index, TableRole::secondLineIcon).toInt()));
        } else if (c.kind == CellKind::twoLines) {
          painter.setFont(secondFont());
          painter.setPen(QColor(colour::slate));
          drawData(painter, QRectF(box.left(), box.top() + 22, box.width(), 18), start,
                   painter.fontMetrics().elidedText(model->data(index, TableRole::secondLine).toString(),
                                                    Qt::ElideRight, qRound(box.width())));
        }
        // The heading has left its own direction on the painter; the label of the next line is
        // drawn in the page's.
        painter.setLayoutDirection(layoutDirection());
        continue;
      }
      const bool untitled = line.column == static_cast<int>(columns.size()) - 1 && lastIsActions();
      QRectF value = box;
      if (!untitled && !c.title.isEmpty()) {
        painter.setFont(label);
        painter.setPen(QColor(colour::slate));
        painter.drawText(box, start, c.title);
        // The title takes its own width and 12 px at the start of the line, and the value gets the
        // rest.
        const qreal used = painter.fontMetrics().horizontalAdvance(c.title) + 12;
        if (mirrored)
          value.setRight(box.right() - used);
        else
          value.setLeft(box.left() + used);
      }
      // A value with a title stands at the far end from it. One without a title has nothing to
      // stand against and begins at the start, except in the closing line of actions.
      const auto align = c.title.isEmpty() && !untitled ? start : end;
      switch (c.kind) {
        case CellKind::text:
        case CellKind::wrapped:
        case CellKind::amount:
        case CellKind::marked:
        case CellKind::twoLines: {
          painter.setFont(cellFontOf(*model, index));
          painter.setPen(QColor(colour::ink));
          const qreal firstHeight = c.kind == CellKind::twoLines ? 20 : value.height();
          const QRectF firstBox(value.left(), value.top(), value.width(), firstHeight);
          drawData(painter, firstBox, align,
                   painter.fontMetrics().elidedText(text, Qt::ElideRight, qRound(value.width())));
          if (c.kind == CellKind::twoLines) {
            painter.setFont(secondFont());
            painter.setPen(QColor(colour::slate));
            drawData(painter, QRectF(value.left(), value.top() + 20, value.width(), 18), align,
                     painter.fontMetrics().elidedText(model->data(index, TableRole::secondLine).toString(),
                                                      Qt::ElideRight, qRound(value.width())));
          }
          painter.setLayoutDirection(layoutDirection());
          break;
        }
        case CellKind::pill:
          if (!text.isEmpty()) {
            // To stand at the end the pill's box is first brought down to its own width: in a
            // value from 100 to 300, a pill of 60 gets 240 to 300, or 100 to 160 when mirrored. At
            // the start the full box will do.
            const qreal pill = qMin(value.width(), pillWidth(text));
            const bool atEnd = align & (mirrored ? Qt::AlignLeft : Qt::AlignRight);
            QRectF pillBox = value;
            if (atEnd)
              pillBox = mirrored ? QRectF(value.left(), value.top(), pill, value.height())
                                 : QRectF(value.right() - pill, value.top(), pill, value.height());
            paintPill(painter, pillBox, text, static_cast<PillTone>(model->data(index, TableRole::pillTone).toInt()),
                      mirrored);
          }
          break;
        case CellKind::tick:
          if (model->data(index, Qt::CheckStateRole).toInt() == Qt::Checked) {
            const QRectF tick(mirrored ? value.left() : value.right() - 20, value.top(), 20, 20);
            paintIcon(painter, tick, Icon::checkCircle, QColor(colour::success), 20);
          }
          break;
        case CellKind::actions:
          for (int i = 0; i < static_cast<int>(table_.rowActions().size()); ++i) {
            const auto& action = table_.rowActions()[static_cast<std::size_t>(i)];
            // Skips the drawing but not the place, which actionRect() keeps. actionAt() refuses
            // the blank square in the same way.
            if (!action.isShownOn(table_.modelRow(visual))) continue;
            if (!action.label.isEmpty()) {
              paintActionLabel(painter, actionRect(i, value), action.label, action.colour, false);
              continue;
            }
            paintIcon(painter, actionRect(i, value), facing(action.icon, layoutDirection()), QColor(action.colour), 18);
          }
          break;
      }
    }
  }
}

void TableCardList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  const int visual = cardAt(event->position());
  if (visual < 0) return;
  setCurrent(visual);
  const int row = table_.modelRow(visual);
  // A press on an action runs it and stops there; anywhere else on the card, the tick included, it
  // activates the row.
  if (const int action = actionAt(event->position(), visual); action >= 0) {
    if (const auto& run = table_.rowActions()[static_cast<std::size_t>(action)].run) run(row);
    return;
  }
  table_.activate(row);
}

TableCardView::TableCardView(TableView* table, int minimumTableWidth, QWidget* toolbar, QWidget* emptyState,
                             QWidget* footer, QWidget* parent)
    : CardFrame(0, 16, parent),
      table_(table),
      emptyState_(emptyState),
      // However narrow the page wants it, the table is never so narrow that a column's title is cut short.
      minimumTableWidth_(qMax(minimumTableWidth, table->titlesWidth())) {
  // The cast relies on CardFrame having made a vertical box layout. The margin of 1 px leaves the
  // frame's edge uncovered, and the bottom keeps the shadow's room as well.
  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  layout->setContentsMargins(1, 1, 1, 1 + shadowRoom);
  if (toolbar) {
    toolbarHolder_ = new QWidget;
    auto* box = new QVBoxLayout(toolbarHolder_);
    box->setContentsMargins(20, 16, 20, 14);
    box->addWidget(toolbar);
    layout->addWidget(toolbarHolder_);
  }
  scroll_ = new QScrollArea;
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  // The table is given its full height below, and the page around it does the vertical scrolling.
  // This policy is also the sign by which the table and the cards pass this area over when they
  // look for the one to scroll.
  scroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The scroll area takes ownership of the table. The cards further down only refer to it.
  scroll_->setWidget(table_);
  scroll_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  layout->addWidget(scroll_);
  cards_ = new TableCardList(*table_);
  cards_->hide();
  layout->addWidget(cards_);
  if (emptyState_) layout->addWidget(emptyState_);
  if (footer) layout->addWidget(footer);
  roundChildren();
  // Connects to the model the table has at this moment, so the model must be set before this view
  // is built. The table connected its own slots earlier, in setModel(), and Qt calls slots in the
  // order of connecting: its height is already right when refresh() reads it.
  if (auto* model = table_->model()) {
    connect(model, &QAbstractItemModel::modelReset, this, [this] { refresh(); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this] { refresh(); });
    connect(model, &QAbstractItemModel::rowsInserted, this, [this] { refresh(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { refresh(); });
  }
  refresh();
}

bool TableCardView::scrollsSideways() const {
  return width() < minimumTableWidth_;
}

void TableCardView::setCardForm(bool cards) {
  // Events ask for the form again and again; an unchanged one costs nothing.
  if (cards == cardForm_) return;
  cardForm_ = cards;
  // In card form each row paints its own face, so the frame around them drops its face and its
  // margins, and the cards use the full width.
  setFaceShown(!cards);
  scroll_->setVisible(!cards);
  cards_->setVisible(cards);
  auto* layout = this->layout();
  if (cards)
    layout->setContentsMargins(0, 0, 0, 0);
  else
    layout->setContentsMargins(1, 1, 1, 1 + shadowRoom);
  if (toolbarHolder_) {
    if (cards)
      toolbarHolder_->layout()->setContentsMargins(0, 0, 0, TableCardList::gap);
    else
      toolbarHolder_->layout()->setContentsMargins(20, 16, 20, 14);
  }
  refresh();
}

bool TableCardView::event(QEvent* event) {
  // Where the card stands is known only once it has a parent; it is asked again each time it is shown.
  if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
    setCardForm(!DesktopShellScope::isIn(this));
  return CardFrame::event(event);
}

void TableCardView::refresh() {
  // Both forms are measured, whichever is showing, so that a switch finds them up to date.
  cards_->refresh();
  // A minimum of 0 lets the table shrink and grow with the card. Once the card is narrower than
  // the limit, the table stays at it and scrolls sideways.
  table_->setMinimumWidth(scrollsSideways() ? minimumTableWidth_ : 0);
  const bool sideways = scrollsSideways() && minimumTableWidth_ > scroll_->viewport()->width();
  // The bar takes its height from inside the scroll area, so that much is added; otherwise it
  // would cover the end of the last row.
  const int bar = sideways ? scroll_->horizontalScrollBar()->sizeHint().height() : 0;
  scroll_->setFixedHeight(qMin(QWIDGETSIZE_MAX, table_->height() + bar));
  if (emptyState_) emptyState_->setVisible(table_->rowCount() == 0);
}

void TableCardView::resizeEvent(QResizeEvent* event) {
  CardFrame::resizeEvent(event);
  // The width decides whether the table scrolls sideways, and with it the height, so both are
  // worked out after every change of size.
  refresh();
}

void TableCardView::paintEvent(QPaintEvent* event) {
  CardFrame::paintEvent(event);
}

TableCardView* TableCard::build() const {
  auto* table = new TableView(columns);
  // Comes before the view is made, since TableCardView connects to the model in its constructor.
  // The view returned has no parent yet; the caller places it.
  table->setModel(model);
  table->setRowActions(rowActions);
  if (onActivate) table->onActivate(onActivate);
  if (rowMenu) table->onRowMenu(rowMenu);
  return new TableCardView(table, minimumWidth, toolbar, emptyState, footer);
}

}  // namespace kelvaro::ui
