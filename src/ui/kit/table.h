#pragma once

#include <QAbstractItemModel>
#include <QFont>
#include <QFontMetrics>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "ui/kit/card.h"
#include "ui/kit/pill.h"
#include "ui/theme/icon.h"

class QMenu;
class QPainter;
class QScrollBar;
class QScrollArea;

namespace kelvaro::ui {

/// What a table's cells hold, and so how they are painted. Every kind reads `Qt::DisplayRole` for its text; text,
/// amounts and the first of two lines take `Qt::ForegroundRole` as their colour when the model gives one, and a row
/// takes the `Qt::BackgroundRole` of its first cell as its tint.
enum class CellKind {
  text,      ///< One line.
  twoLines,  ///< The text, and `TableRole::secondLine` below it in slate; as a pill in the tone
             ///< `TableRole::pillTone`, with the icon `TableRole::secondLineIcon`, where the model gives a tone.
             ///< Where the model gives `TableRole::avatar`, the person's round avatar in that colour stands
             ///< before both lines; where it gives `TableRole::badge`, a pill in the tone `TableRole::badgeTone`
             ///< follows the text on cells wide enough for it (`TableView::badgeFrom`).
  amount,    ///< One line, aligned to the end, left to right even in Urdu; where the model gives
             ///< `TableRole::secondLine`, that under it, smaller, in the tone `TableRole::pillTone` or in slate.
  pill,      ///< A `StatusPill` of the text in the tone `TableRole::pillTone` (an int of `PillTone`).
  tick,      ///< A tick when `Qt::CheckStateRole` is `Qt::Checked`; a click or Space toggles it where the model's flags
             ///< make the cell `Qt::ItemIsUserCheckable`. Where the model gives the column a header check state, the
             ///< header shows it and a click on it asks the model to set the other one (`setHeaderData`).
  actions,   ///< The table's row actions as icons.
  wrapped,   ///< The text over at most two lines, cut with an ellipsis; `amount` cells beside it stay on one.
  marked,    ///< A document number: the icon `TableRole::leadingIcon` in the cell's colour, the text in a fixed-width
             ///< bold face on one line, and the small pill `TableRole::badge` after it, whose explanation is the
             ///< cell's `Qt::ToolTipRole`.
};

namespace TableRole {
inline constexpr int secondLine = Qt::UserRole + 1;
inline constexpr int pillTone = Qt::UserRole + 2;
/// What a column sorts by; the text when the model gives none. Read once per sort, for every row.
inline constexpr int sortKey = Qt::UserRole + 3;
/// The `Icon` (as an int) of a second line shown as a pill.
inline constexpr int secondLineIcon = Qt::UserRole + 4;
/// The `Icon` (as an int) before the text of a marked cell.
inline constexpr int leadingIcon = Qt::UserRole + 5;
/// The text of a marked cell's pill; none for no pill.
inline constexpr int badge = Qt::UserRole + 6;
/// True for a tick cell that shows an empty ring while it is not ticked: a mark to press, as on a to-do list.
inline constexpr int openMark = Qt::UserRole + 7;
/// The colour (a `QColor`) of the avatar of a two-line cell, whose letter is that of the cell's text.
inline constexpr int avatar = Qt::UserRole + 8;
/// The tone (an int of `PillTone`) of a two-line cell's badge.
inline constexpr int badgeTone = Qt::UserRole + 9;
}  // namespace TableRole

/// `text` over two lines at most of `width`: broken at the last blank that lets the first line fit (or wherever it
/// fills the line), the rest cut with an ellipsis. The second is empty when the text fits on one line.
std::pair<QString, QString> twoLinesOf(const QFontMetrics& metrics, const QString& text, qreal width);
/// Paints `text` on one line in the painter's font and pen, placed in `box` as `align` says, as a paragraph of
/// `direction`. Its layout is made once and kept: painted lists and tiles paint the same texts again and again.
void paintTextLine(QPainter& painter, const QRectF& box, Qt::Alignment align, const QString& text,
                   Qt::LayoutDirection direction);

/// A column: its title (translated by the caller), and either a fixed width or a share of the width left.
struct TableColumn {
  QString title;
  int flex = 1;
  int width = 0;
  CellKind kind = CellKind::text;
  bool sortable = true;
  /// Left out, with its gap, while the table is narrower than this: a column the others can do without, so that
  /// they keep the room their cells need.
  int shownFrom = 0;
  /// Above 0: left out, with its gap, while the table is at least this wide: a column that stands in for those that
  /// `shownFrom` leaves out there.
  int shownBelow = 0;
};

/// An icon in a row's actions column. `run` gets the model's row. With `shownFor`, the icon stands only on the
/// model's rows for which it answers true; elsewhere its place stays empty and does nothing. With a `label`, the
/// action is a small button of that text, filled in its colour, in place of the icon.
struct RowAction {
  Icon icon = Icon::none;
  QString tooltip;
  QString label;
  QRgb colour = 0xFF546E7A;
  std::function<void(int row)> run;
  std::function<bool(int row)> shownFor;

  bool isShownOn(int row) const { return !shownFor || shownFor(row); }
};

/// The rows of a model as painted lines under a header band: only the rows in sight are painted, so a hundred
/// thousand rows cost what twenty do. The view is as tall as its rows and scrolls with the page that holds it; rows
/// that would make it taller than `tallest` are drawn in the part of it in sight, moving a little faster than the
/// page, so that every row can be reached.
/// Clicking a sortable header sorts by it (stably, again to reverse); the keyboard moves through the rows, Enter
/// opens one and the menu key opens its menu. Assistive tools see the row actions as buttons named by their
/// tooltips, acting on the current row. A cell with a `Qt::ToolTipRole` shows it under the pointer.
class TableView : public QWidget {
public:
  TableView(std::vector<TableColumn> columns, QWidget* parent = nullptr);

  /// The model stays the caller's; it must outlive the view or be replaced first.
  void setModel(QAbstractItemModel* model);
  QAbstractItemModel* model() const { return model_; }
  void setRowActions(std::vector<RowAction> actions) { actions_ = std::move(actions); }
  const std::vector<RowAction>& rowActions() const { return actions_; }
  /// Runs the activation handler, when there is one, on the model's `row`.
  void activate(int row) const {
    if (activate_) activate_(row);
  }
  /// Called with the model's row when a row is clicked or Enter is pressed on it.
  void onActivate(std::function<void(int row)> handler) { activate_ = std::move(handler); }
  /// Fills the menu of a row (right click or the menu key); an empty menu is not shown.
  void onRowMenu(std::function<void(QMenu& menu, int row)> fill) { rowMenu_ = std::move(fill); }

  /// Sorts by `column`; the same column again reverses the order. Rows with equal keys keep the model's order.
  void sortBy(int column, Qt::SortOrder order);
  /// Hands a press on a sortable column's title to `handler` instead of sorting: for a model that puts its rows
  /// in order itself, and shows that order with `showSortMark`.
  void onHeaderPress(std::function<void(int column)> handler) { headerPress_ = std::move(handler); }
  /// Shows the sort arrow on `column` (none for -1) without putting the rows in another order.
  void showSortMark(int column, Qt::SortOrder order);
  /// Gives each column with a title a filter mark beside it: blue while `isFiltered` answers true for the column,
  /// grey otherwise. A press on it runs `onPress` with the column.
  void setFilterMarks(std::function<bool(int column)> isFiltered, std::function<void(int column)> onPress);
  /// Where the filter mark of `column` stands; empty without marks.
  QRectF filterMarkRect(int column) const;
  /// Keeps the header at the top of the scroll area that holds the view while the rows scroll under it, and the
  /// footer row, when there is one, at the bottom of what is in sight.
  void setPinnedEdges(bool pinned);
  /// A last row of bold cells on a light tint, one text per column, under the rows: the totals of a report.
  /// Empty for none.
  void setFooter(std::vector<QString> cells);
  const std::vector<QString>& footer() const { return footer_; }
  int sortColumn() const { return sortColumn_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }

  /// How many rows the model has, and the model's row shown at `visualRow`.
  int rowCount() const;
  int modelRow(int visualRow) const;
  int currentRow() const { return current_; }
  void setCurrentRow(int visualRow);

  /// The narrowest width at which every column's title is shown whole, with room for the sort arrow; the columns
  /// left out at narrow widths do not count.
  int titlesWidth() const;
  /// The face of the titles in the header band.
  static QFont titleFont();
  /// The width a fixed column needs to show a day as the shop writes it ("05/03/2025") whole, whatever its digits.
  static int dayWidth();
  /// The width a fixed column needs to show `widest` whole in a bold cell, whatever its digits: the largest amount
  /// it may hold, say.
  static int boldTextWidth(const QString& widest);
  /// The width of an actions column that shows `count` row actions side by side.
  static int actionsWidth(int count);
  /// The column's left and right edges in a table `width` wide, before mirroring. A column with a share of the
  /// width is never narrower than its title, while the table is at least `titlesWidth()` wide. A column left out
  /// at that width has no room: both edges are where it would start.
  std::pair<qreal, qreal> columnSpan(int column, qreal width) const;
  /// Whether the column is shown at the table's width now (`TableColumn::shownFrom`, `shownBelow`).
  bool shows(int column) const { return shownAt(static_cast<std::size_t>(column), width()); }
  const std::vector<TableColumn>& columns() const { return columns_; }
  /// Shows another title over the column: a table whose rows change what they are.
  void setColumnTitle(int column, const QString& title);

  /// Where the row action `index` stands on the row shown at `visualRow`; empty where it is not shown.
  QRectF actionRect(int index, int visualRow) const;

  int rowHeight() const { return rowHeight_; }
  /// The most the view grows to, well within what a widget may be.
  static constexpr int tallest = 1 << 23;
  static constexpr int headerHeight = 42;
  static constexpr int sidePadding = 20;
  static constexpr int columnGap = 16;
  static constexpr int sortArrowRoom = 16;
  static constexpr int filterMarkRoom = 20;
  static constexpr int footerHeight = 46;
  /// A two-line cell narrower than this leaves its badge out.
  static constexpr int badgeFrom = 250;
  static constexpr int avatarSize = 34;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;

private:
  bool shownAt(std::size_t column, qreal width) const {
    const TableColumn& shown = columns_[column];
    return shown.shownFrom <= width && (shown.shownBelow == 0 || width < shown.shownBelow);
  }
  void dataChanged();
  /// The header's, the rows' and the footer's height together.
  qint64 fullHeight() const;
  void fitHeight();
  /// How far the header and the rows stand above where the view's own height would put them: none while all of
  /// them fit in `tallest`. Past that the part in sight slides over them, so that the top of the view shows the
  /// header and its end shows the last row.
  qint64 slide() const;
  /// The top of the row shown at `visualRow`, or of the header for -1, in the view.
  qreal rowTop(int visualRow) const;
  /// Paints the view again when the page that holds it scrolls, while its edges are pinned or it slides over its
  /// rows.
  void followScrolling();
  /// Where the header and the footer stand now: pinned to what is in sight, or at the ends of the rows.
  int headerTop() const;
  int footerTop() const;
  void paintFooter(QPainter& painter);
  int visualRowAt(int y) const;
  int actionAt(QPoint point, int visualRow) const;
  QRectF cellRect(int column, int visualRow) const;
  void paintHeader(QPainter& painter, const QRect& exposed);
  void paintRow(QPainter& painter, int visualRow);
  /// Opens the row's menu at the global point.
  void openMenu(int visualRow, QPoint global);
  /// Toggles the tick of a checkable cell; false, with nothing done, for one that is not.
  bool toggleTick(int visualRow, int column);
  void ensureVisible(int visualRow);
  /// The row actions drawn on the row shown at `visualRow`, in order. When those shown on it do not all fit their
  /// cell, as many as fit but one, then `moreActions()`, which opens a menu of the rest.
  std::vector<int> drawnActions(int visualRow) const;
  int moreActions() const { return static_cast<int>(actions_.size()); }
  /// The width of the action of `index` as drawn, `moreActions()` included.
  qreal drawnWidth(int index) const;
  void openMoreActions(int visualRow);

  std::vector<TableColumn> columns_;
  std::vector<qreal> titleRoom_;  // the width each column's title takes, by column
  std::vector<RowAction> actions_;
  QPointer<QAbstractItemModel> model_;
  std::vector<QMetaObject::Connection> connections_;
  std::vector<int> order_;  // empty while the model's own order is shown
  std::function<void(int)> activate_;
  std::function<void(QMenu&, int)> rowMenu_;
  std::function<void(int)> headerPress_;
  std::function<bool(int)> isFiltered_;
  std::function<void(int)> filterPress_;
  std::vector<QString> footer_;
  bool pinned_ = false;
  int sortColumn_ = -1;
  Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
  int rowHeight_ = 46;
  int hovered_ = -1;
  int hoveredAction_ = -1;
  int current_ = -1;
  QPointer<QScrollBar> followed_;

  // The cards show the same rows and share the current one, its menu and its ticks.
  friend class TableCardList;
};

/// A table's rows as cards, for a table shown outside the desktop shell (a dialog, a page of its own): each row is
/// a card headed by its first cell, with a line of column title and value for every further cell; the actions
/// column, when it is last and titled as such, ends the card without a title. Only the cards in sight are painted.
/// The card under the pointer is tinted; the keys, the row menu and the ticks work as in the table.
class TableCardList : public QWidget {
public:
  explicit TableCardList(TableView& table, QWidget* parent = nullptr);

  /// Whether the last column ends each card untitled: its title is empty or reads "ACTION" in some form.
  bool lastIsActions() const;
  int cardHeight() const;
  void refresh();

  static constexpr int gap = 10;
  static constexpr int padding = 14;

  /// The card under the pointer, or -1; it is tinted.
  int hoveredCard() const { return hovered_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool event(QEvent* event) override;

private:
  /// The card at the point, or -1 outside every card.
  int cardAt(QPointF point) const;
  QRectF cardRect(int visual) const;
  /// The row action under the point on that card, or -1.
  int actionAt(QPointF point, int visual) const;
  void setCurrent(int visual);

  struct Line {
    int column;
    qreal top;
    qreal height;
  };
  std::vector<Line> lines() const;
  QRectF actionRect(int index, const QRectF& line) const;

  TableView& table_;
  int hovered_ = -1;
  int hoveredAction_ = -1;
};

/// A table in a card: a toolbar, the table, the empty state when it has no rows, and a footer. Narrower than the
/// table's minimum width the table keeps that width and scrolls sideways, so that no column is squeezed below what
/// its cells need. Outside the desktop shell the rows are shown as cards instead, without the outer card.
class TableCardView : public CardFrame {
public:
  TableCardView(TableView* table, int minimumTableWidth, QWidget* toolbar, QWidget* emptyState, QWidget* footer,
                QWidget* parent = nullptr);

  TableView* table() const { return table_; }
  QWidget* emptyState() const { return emptyState_; }
  bool scrollsSideways() const;
  /// True while the rows are shown as cards; decided when the card is shown, by where it stands.
  bool cardForm() const { return cardForm_; }
  TableCardList* cards() const { return cards_; }

protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

private:
  void refresh();
  void setCardForm(bool cards);

  TableView* table_;
  QScrollArea* scroll_;
  TableCardList* cards_;
  QWidget* toolbarHolder_ = nullptr;
  bool cardForm_ = false;
  QWidget* emptyState_;
  int minimumTableWidth_;
};

/// A table card over `model`, which stays the caller's.
struct TableCard {
  std::vector<TableColumn> columns;
  QAbstractItemModel* model = nullptr;
  int minimumWidth = 760;
  std::vector<RowAction> rowActions;
  std::function<void(int row)> onActivate;
  std::function<void(QMenu& menu, int row)> rowMenu;
  QWidget* emptyState = nullptr;
  QWidget* toolbar = nullptr;
  QWidget* footer = nullptr;

  TableCardView* build() const;
};

}  // namespace kelvaro::ui
