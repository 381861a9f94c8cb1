/*
 * Shows the accessories in stock as a filtered table with figures, filters and actions on one row
 * or on the ticked ones. User choices end in a filter or a selection, and refresh then rebuilds
 * what is on the screen from them: cached stock levels, the chip counts, the shown rows and at
 * last the table model. The model reads the page's selection and asks the page, through two
 * callbacks, to change it. Rows are pointers into the cached levels, so a rebuilt cache has to be
 * followed by a new set of rows. Removals and transfers write first and refresh afterwards.
 */
#include "desktop/products/accessories_page.h"

#include <QClipboard>
#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include <QCoro/QCoroTask>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/audit_log.h"
#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "modules/khata/khata_session.h"
#include "modules/sales/sales_messages.h"
#include "platform/clock.h"
#include "ui/charts/trend_chart.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/field.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/register_page.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/sort_controls.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/stock_dialog_view.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// Stands where a value is missing, such as a product without a supplier, and where the user has no
// right to see costs.
const QString dash = u"—"_s;
// The split card is fixed to this height, and the figure tiles take it too while they stand beside
// that card, so the two must share the number.
constexpr int figureHeight = 160;

QString pkr(Rupees amount) {
  return PkrFormatter::format(amount);
}

// A gain carries its "+", a loss its minus; isolated left to right so that Urdu keeps the sign in front.
QString signedPkr(Rupees amount) {
  // Zero counts as a gain and gets the plus. The two direction marks have to stay a pair: an
  // isolate that is not closed runs on to the end of the paragraph.
  return u'\u2066' + (amount >= 0 ? u"+"_s : QString()) + pkr(amount) + u'\u2069';
}

// Half up, as the split card shows its shares.
int shareOf(qint64 part, qint64 total) {
  // One of eight is 12.5 and becomes 13. Shares are rounded one by one, so together they need not
  // make exactly 100. A total of zero gives 0 and avoids the division.
  return total == 0 ? 0 : static_cast<int>(std::floor(100.0 * double(part) / double(total) + 0.5));
}

bool isLow(const StockLevel& level) {
  // With a reorder level of 5, a stock of 1 to 5 is low and 6 is not. A stock below 1 is out and
  // not low, and a product with a reorder level below 1 is not reported as low.
  return level.quantity >= 1 && level.product->reorderLevel >= 1 && level.quantity <= level.product->reorderLevel;
}

QString statusOf(const StockLevel& level) {
  if (level.quantity < 1) return "Out of stock"_tr;
  return isLow(level) ? "Low stock"_tr : "In stock"_tr;
}

/// The table's width from which the status, what was sold and the profit have columns of their own.
constexpr int foldedBelow = 1000;
/// What the head leaves of the page for the rows, at the least: the table's header and four rows of two lines, with
/// the gap above them and the page's margin below.
constexpr int roomForRows = ui::TableView::headerHeight + 4 * 58 + ui::metric::sectionGap + ui::metric::pagePadding + 8;

const QStringList& categoryChoices() {
  // The names are the same in each language, because they serve both as the labels and as the
  // values put in the filter.
  static const QStringList choices{u"Chargers"_s, u"Cables"_s,  u"Handsfree"_s,   u"Protectors"_s,
                                   u"Cases"_s,    u"Gadgets"_s, u"Spare Parts"_s, u"Other"_s};
  return choices;
}

bool sameDay(const std::optional<DateTime>& a, const std::optional<DateTime>& b) {
  // Two missing dates count as the same day, which is how the chip for any date knows it is
  // chosen; one missing date differs from any real one.
  if (!a || !b) return !a && !b;
  return a->date() == b->date();
}

}  // namespace

// The rows point at stock levels that the page keeps, so the page has to call this again after it
// has rebuilt those levels.
void ProductRows::show(std::vector<const StockLevel*> rows, const AccessoryFilter& filter, bool seeCost) {
  // The rows' figures follow the filter and the right, so both change before the rows are shown.
  filter_ = filter;
  seeCost_ = seeCost;
  showRows(std::move(rows));
}

// Answers for one cell and one role at a time; a role that a column does not handle falls through
// to an empty value. Texts are formatted for reading, so columns whose text would sort wrongly
// give a separate sort key.
QVariant ProductRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const StockLevel& level = levelAt(index.row());
  const Product& product = *level.product;
  // With the sold filter on, price and profit change meaning, from one unit's retail price and
  // margin to what the matching sales brought in.
  const bool soldView = filter_.status() == accessory_status::sold;
  if (role == Qt::BackgroundRole && index.column() == 0)
    return selection_.contains(product.clientId) ? QVariant(QColor(colour::lightBlue)) : QVariant();
  switch (index.column()) {
    case Column::select:
      if (role == Qt::CheckStateRole) return selection_.contains(product.clientId) ? Qt::Checked : Qt::Unchecked;
      break;
    case Column::product:
      if (role == Qt::DisplayRole) return product.name;
      if (role == TableRole::secondLine) {
        // The second line joins only the parts that are filled in, so a product without a brand or
        // barcode leaves no empty gaps between the dots.
        QStringList parts;
        if (product.brand && !product.brand->isEmpty()) parts << *product.brand;
        parts << product.category;
        if (product.barcode && !product.barcode->isEmpty()) parts << *product.barcode;
        if (product.location && !product.location->isEmpty()) parts << *product.location;
        if (product.isActive == false) parts << "Hidden from POS"_tr;
        return parts.join(u" · "_s);
      }
      if (role == TableRole::sortKey) return product.name.toLower();
      break;
    case Column::added:
      if (role == Qt::DisplayRole) return DateFormatter::toDisplay(product.createdAt);
      if (role == TableRole::secondLine)
        return product.supplierName && !product.supplierName->isEmpty() ? *product.supplierName : dash;
      // Sorting goes by the moment itself, since the displayed date is text and would not sort in
      // time order.
      if (role == TableRole::sortKey) return product.createdAt.millisecondsSinceEpoch();
      break;
    case Column::status:
      if (role == Qt::DisplayRole) return statusOf(level);
      if (role == TableRole::pillTone) {
        if (level.quantity < 1) return static_cast<int>(PillTone::danger);
        return static_cast<int>(isLow(level) ? PillTone::warning : PillTone::success);
      }
      break;
    case Column::stock:
      if (role == Qt::DisplayRole) return QString::number(level.quantity);
      if (role == TableRole::sortKey) return level.quantity;
      if (role == Qt::ToolTipRole && folded_) return statusOf(level);
      // In a narrow table the sold column is hidden, so its number moves under the stock; the
      // tooltip takes over the status in the same way. With sales above zero the line also gets
      // the success tone.
      if (role == TableRole::secondLine && folded_) return "@v1 sold"_tr.trParams({{"v1", filter_.soldQtyOf(level)}});
      if (role == TableRole::pillTone && folded_ && filter_.soldQtyOf(level) > 0)
        return static_cast<int>(PillTone::success);
      if (role == Qt::ForegroundRole) {
        if (level.quantity < 1) return QColor(colour::error);
        if (isLow(level)) return QColor(colour::warning);
      }
      break;
    case Column::sold: {
      const qint64 sold = filter_.soldQtyOf(level);
      if (role == Qt::DisplayRole) return QString::number(sold);
      if (role == TableRole::sortKey) return sold;
      if (role == Qt::ForegroundRole) return QColor(sold < 1 ? colour::slate : colour::success);
      break;
    }
    case Column::cost:
      if (role == Qt::DisplayRole) return seeCost_ ? pkr(product.costPrice) : dash;
      // Without the right to see costs the sort key is 0 for each row as well, so sorting by this
      // column does not reveal the order of the costs behind the dashes.
      if (role == TableRole::sortKey) return seeCost_ ? product.costPrice : 0;
      break;
    case Column::price: {
      // A product priced at 500 that sold 3 units for 1,400 shows 500 normally and 1,400 in the
      // sold view.
      const Rupees price = soldView ? filter_.soldAmountOf(level) : product.retailPrice;
      if (role == Qt::DisplayRole) return pkr(price);
      if (role == TableRole::sortKey) return price;
      if (folded_ && seeCost_) {
        // Folded, the profit sits under the price: a retail price of 500 and a cost of 350 give
        // +150 in the success tone, and a loss takes the danger tone. Without the right to see
        // costs the second line stays empty.
        const Rupees gain = soldView ? filter_.soldProfitOf(level) : product.retailPrice - product.costPrice;
        if (role == TableRole::secondLine) return signedPkr(gain);
        if (role == TableRole::pillTone) return static_cast<int>(gain < 0 ? PillTone::danger : PillTone::success);
      }
      break;
    }
    case Column::profit: {
      const Rupees gain = soldView ? filter_.soldProfitOf(level) : product.retailPrice - product.costPrice;
      if (role == Qt::DisplayRole) return seeCost_ ? signedPkr(gain) : dash;
      if (role == TableRole::sortKey) return seeCost_ ? gain : 0;
      if (role == Qt::ForegroundRole && seeCost_) return QColor(gain < 0 ? colour::error : colour::success);
      break;
    }
    default:
      break;
  }
  return {};
}

void ProductRows::setFolded(bool folded) {
  // Called on each resize of the table, so an unchanged state returns early and spares the
  // repaint.
  if (folded == folded_) return;
  folded_ = folded;
  // Folding alters the cells under the stock and the price, and the signal covers the columns
  // between them too. With no rows there would be no valid last index, hence the check.
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, Column::stock), index(rowCount() - 1, Column::price));
}

QVariant ProductRows::headerData(int section, Qt::Orientation orientation, int role) const {
  if (section != Column::select || orientation != Qt::Horizontal || role != Qt::CheckStateRole)
    return QAbstractTableModel::headerData(section, orientation, role);
  const auto& rows = allRows();
  // The header tick is worked out from the selection and not stored, so unticking one row clears
  // it by itself. The test for an empty table is needed because all_of is true for an empty range;
  // an empty table gets no tick box value at all.
  const bool all = !rows.empty() && std::ranges::all_of(rows, [this](const StockLevel* level) {
    return selection_.contains(level->product->clientId);
  });
  return rows.empty() ? QVariant() : QVariant(all ? Qt::Checked : Qt::Unchecked);
}

bool ProductRows::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) {
  if (section != Column::select || orientation != Qt::Horizontal || role != Qt::CheckStateRole || allRows().empty())
    return false;
  // Ticking the header covers the rows the model holds now, and so not products the filter has
  // left out. The ids are gathered first and handed over in one call.
  QStringList ids;
  for (const StockLevel* level : allRows()) ids << level->product->clientId;
  tickAll_(ids, value.toInt() == Qt::Checked);
  return true;
}

Qt::ItemFlags ProductRows::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = QAbstractTableModel::flags(index);
  return index.column() == Column::select ? flags | Qt::ItemIsUserCheckable : flags;
}

bool ProductRows::setData(const QModelIndex& index, const QVariant& /*value*/, int role) {
  if (!index.isValid() || index.column() != Column::select || role != Qt::CheckStateRole) return false;
  // The incoming value is ignored: the page's selection decides, and the callback flips whatever
  // state the product has there.
  toggle_(productAt(index.row()).clientId);
  return true;
}

DesktopProductsPage::DesktopProductsPage(StockBook& stock, DovraService& dovra, UserPrompts& prompts,
                                         StockDialogSources& sources, Openers openers, QWidget* parent)
    : QWidget(parent),
      stock_(stock),
      dovra_(dovra),
      prompts_(prompts),
      sources_(sources),
      openers_(std::move(openers)),
      rows_(
          selection_,
          [this](const QString& id) {
            // Removing tells whether the id was there; if it was not, it is inserted. One call
            // therefore ticks or unticks.
            if (!selection_.remove(id)) selection_.insert(id);
            refresh();
          },
          [this](const QStringList& ids, bool ticked) {
            for (const QString& id : ids) {
              if (ticked)
                selection_.insert(id);
              else
                selection_.remove(id);
            }
            // The refresh waits until control is back in the event loop, so the model is not given
            // new rows while its own setHeaderData is still running.
            QTimer::singleShot(0, this, [this] { refresh(); });
          }) {
  // These holders are empty at first. Refresh fills them and later swaps their contents, so the
  // layout around them is built once.
  header_ = new PartHolder;
  figures_ = new PartHolder;
  presets_ = new PartHolder;
  fields_ = new PartHolder;
  selectionBar_ = new PartHolder;
  search_ = SearchField{.hint = "Name, brand, barcode or supplier"_tr,
                        .onChange = [this](const QString& text) { setFilter(filter_.copyWith({.search = text})); },
                        .onClear = [this] { setFilter(filter_.copyWith({.search = QString()})); }}
                .build();
  moreFilters_ = filtersToggle(filtersOpen_, [this] {
    // The refresh comes first because it makes the fields visible; only then is there something to
    // scroll to.
    refresh();
    if (filtersOpen_) revealWhenLaidOut(fields_);
  });
  const auto open = [this](int row) {
    // The product travels with the route to the form. The button that adds a product pushes the
    // same route with nothing attached.
    AppNavigator::current().push(route::khataAccessoriesForm, rows_.levelAt(row).product);
  };
  table_ =
      TableCard{
          // The day a product was added whole, as the khata's; the other columns share the rest, which is room for
          // a product's name beside it before the table scrolls sideways.
          .columns = {{.width = 28, .kind = CellKind::tick, .sortable = false},
                      {.title = "PRODUCT"_tr, .flex = 3, .kind = CellKind::twoLines},
                      {.title = "ADDED"_tr, .width = TableView::dayWidth(), .kind = CellKind::twoLines},
                      {.title = "STATUS"_tr, .flex = 2, .kind = CellKind::pill, .shownFrom = foldedBelow},
                      {.title = "STOCK"_tr, .flex = 1, .kind = CellKind::amount},
                      {.title = "SOLD"_tr, .flex = 1, .kind = CellKind::amount, .shownFrom = foldedBelow},
                      {.title = "COST"_tr, .flex = 2, .kind = CellKind::amount},
                      {.title = "PRICE"_tr, .flex = 2, .kind = CellKind::amount},
                      {.title = "PROFIT"_tr, .flex = 2, .kind = CellKind::amount, .shownFrom = foldedBelow},
                      {.width = TableView::actionsWidth(3), .kind = CellKind::actions, .sortable = false}},
          .model = &rows_,
          // Narrower, the status is left to the stock's colour, what was sold goes under the stock and the profit
          // under the price; narrower still, the table scrolls sideways.
          .minimumWidth = 640,
          .rowActions = {{.icon = Icon::add,
                          .tooltip = "Receive stock"_tr,
                          .colour = colour::primary,
                          .run =
                              [this](int row) {
                                openStockDialog(this, stock_, prompts_, rows_.productAt(row).clientId,
                                                StockDialog::Mode::receive, sources_, [this] { refresh(); });
                              }},
                         {.icon = Icon::moreVertical,
                          .tooltip = "More"_tr,
                          .run =
                              [this](int row) {
                                QMenu menu(this);
                                fillRowMenu(menu, row);
                                menu.exec(QCursor::pos());
                              }},
                         {.icon = Icon::chevronRight, .tooltip = "Open"_tr, .run = open}},
          .onActivate = open,
          .rowMenu = [this](QMenu& menu, int row) { fillRowMenu(menu, row); },
          .emptyState = EmptyState{.icon = Icon::inbox, .title = "No accessories yet"_tr}.build(),
      }
          .build();

  Page{
      header_,       figures_, Card{Column{Row{search_, moreFilters_}.stretch(0, 1), presets_, fields_}.gap(12), 14},
      selectionBar_, table_,
  }
      .rowsFrom(3, roomForRows)
      .attachTo(this);

  // The table's own resize decides which columns fit, so the page listens there and not to its own
  // size. The next line sets the state once by hand, for the time before the first resize arrives.
  table_->table()->installEventFilter(this);
  rows_.setFolded(!table_->table()->shows(ProductRows::status));
  new ui::RefreshOnChanges(*this, {&dovra_.box(boxes::products), &dovra_.box(boxes::stockMovements)},
                           [this] { refresh(); });
  refresh();
}

DesktopProductsPage::~DesktopProductsPage() = default;

bool DesktopProductsPage::eventFilter(QObject* watched, QEvent* event) {
  // The fold is updated and the event is then passed on, so the table still handles its own
  // resize.
  if (event->type() == QEvent::Resize && watched == table_->table())
    rows_.setFolded(!table_->table()->shows(ProductRows::status));
  return QWidget::eventFilter(watched, event);
}

void DesktopProductsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

void DesktopProductsPage::setFilter(AccessoryFilter filter) {
  // An equal filter is dropped here, which saves a rebuild when a control reports a value that is
  // already set.
  if (filter == filter_) return;
  filter_ = std::move(filter);
  refresh();
}

const AccessoryRows& DesktopProductsPage::allRows() {
  // The cache key joins the revisions of the three boxes with the current branch, since a change
  // in one of them can give other stock levels.
  auto now = std::pair(
      BoxRevisions{&dovra_.box(boxes::products), &dovra_.box(boxes::stockMovements), &dovra_.box(boxes::settings)},
      Branches::currentId(dovra_));
  if (!rowsOf_ || *rowsOf_ != now) {
    // This destroys the old levels, and with them what shown_ and the table model point at.
    // Refresh calls this first and then fills both again, so new callers must not rebuild the
    // cache without a refresh after it.
    allRows_ = AccessoryRows(stock_.levels(sessionShopId()));
    rowsOf_ = std::move(now);
  }
  return allRows_;
}

// The order counts: levels, then chip counts, then shown rows, because the header and the figures
// built after them read those results. The table model comes last.
void DesktopProductsPage::refresh() {
  const AccessoryRows& all = allRows();
  // The status is left out of this first pass so that each status chip can show how many products
  // it would give under the other filters. The chosen status is applied further down.
  const std::vector<const StockLevel*> filtered = filter_.applyExceptStatus(all);
  counts_.clear();
  for (const QString& key : AccessoryStatus::keys()) {
    counts_.push_back(std::ranges::count_if(
        filtered, [&](const StockLevel* level) { return AccessoryStatus::matches(*level, key); }));
  }
  shown_.clear();
  for (const StockLevel* level : filtered) {
    if (AccessoryStatus::matches(*level, filter_.status())) shown_.push_back(level);
  }

  header_->setPart(headerRow());
  figures_->setPart(figures(filtered, shown_));
  presets_->setPart(datePresets());
  // The fields are made again only when a choice changes, so that a search keystroke keeps its field.
  AccessoryFilter choices = filter_.copyWith({.search = QString()});
  if (!fieldsShown_ || *fieldsShown_ != choices) {
    fieldsShown_ = choices;
    fields_->setPart(filterFields());
  }
  // A chosen brand, category, supplier or date keeps the filter fields open, so that a filter in
  // force stays in view. The button that folds them is hidden meanwhile.
  const bool chosen = !filter_.brands().isEmpty() || !filter_.categories().isEmpty() ||
                      !filter_.suppliers().isEmpty() || filter_.dateFrom() || filter_.dateTo();
  presets_->setVisible(filtersOpen_ || chosen);
  fields_->setVisible(filtersOpen_ || chosen);
  moreFilters_->setVisible(!chosen);
  selectionBar_->setPart(selection_.isEmpty() ? nullptr : selectionBar());
  // An empty bar would leave two gaps above the table.
  selectionBar_->setVisible(!selection_.isEmpty());

  // An empty shop and a filter that finds nothing look alike in the table, so the text tells them
  // apart by the unfiltered levels.
  if (auto* empty = dynamic_cast<QLabel*>(table_->emptyState()->findChild<QLabel*>()))
    empty->setText(all.levels().empty() ? "No accessories yet"_tr : "Nothing matches"_tr);
  // The right to see costs is read at each refresh, so a change of rights takes effect with the
  // next one.
  rows_.show(shown_, filter_, Access::can(permission::khataSeeBuyPrice));
}

QWidget* DesktopProductsPage::headerRow() {
  std::vector<Item> chips;
  const auto keys = AccessoryStatus::keys();
  auto* flow = new QWidget;
  auto* layout = new FlowLayout(flow);
  layout->setContentsMargins({});
  layout->setGap(8);
  for (size_t i = 0; i < keys.size(); ++i) {
    const QString key = keys[i];
    // The counts were filled by walking the same list of keys, so count i belongs to key i.
    layout->addWidget(Chip::filter(AccessoryStatus::label(key), counts_[i], filter_.status() == key, [this, key] {
                        // Setting the filter replaces the whole header, including the chip being
                        // pressed, so it waits until the press has ended.
                        QTimer::singleShot(0, this, [this, key] { setFilter(filter_.copyWith({.status = key})); });
                      }).build());
  }
  // This counts low products of the whole shop at the current branch, whatever the filter, because
  // the reorder list is made from that same set.
  const auto low = static_cast<qint64>(lowStockHere().size());
  auto* actions = new QWidget;
  auto* actionsLayout = new FlowLayout(actions);
  actionsLayout->setContentsMargins({});
  actionsLayout->setGap(8);
  // An opener that was not supplied is an empty function, and its button is left out instead of
  // failing when pressed.
  if (openers_.list) {
    actionsLayout->addWidget(Button::action("pdfActions"_tr, Icon::print, [this] {
                               if (shown_.empty())
                                 return prompts_.info("Nothing to print"_tr, "No accessories match."_tr);
                               // The levels are copied for the export, since the cached ones may
                               // be replaced while the document is still being made.
                               std::vector<StockLevel> rows;
                               for (const StockLevel* level : shown_) rows.push_back(*level);
                               openers_.list(this, std::move(rows), filter_.exportSubtitle());
                             }).build());
  }
  if (low > 0)
    actionsLayout->addWidget(Button::action("Reorder list"_tr, Icon::share, [this] { shareReorderList(); }).build());
  if (openers_.labels) {
    actionsLayout->addWidget(Button::action("Labels"_tr, Icon::tag, [this] {
                               if (shown_.empty())
                                 return prompts_.info("Nothing to print"_tr, "No accessories match."_tr);
                               openers_.labels(this, shownProducts(false));
                             }).build());
  }
  actionsLayout->addWidget(Button{
      .label = "Add product"_tr, .icon = Icon::add, .onPress = [] {
        AppNavigator::current().push(route::khataAccessoriesForm);
      }}.build());
  // The actions stand beside the chips while both fit on one line, else under them: the chips never stack.
  const int actionsWidth = actions->sizeHint().width();
  return new ResponsiveRowView(flow, actions, flow->sizeHint().width() + metric::sectionGap + actionsWidth,
                               actionsWidth);
}

QWidget* DesktopProductsPage::figures(const std::vector<const StockLevel*>& filtered,
                                      const std::vector<const StockLevel*>& shown) {
  const bool seeCost = Access::can(permission::khataSeeBuyPrice);
  // Level with the split beside them on a wide page; alone on a narrow one, as tall as they need.
  const int tileHeight = width() >= 1000 + 2 * metric::pagePadding ? figureHeight : 0;
  const auto tile = [tileHeight](KpiItem item) { return KpiStrip{{std::move(item)}, tileHeight}.build(); };
  // The sold view swaps stock values for sales. It sums the shown rows, while the stock view
  // further down uses the rows before the status filter, so that its split stays whole.
  if (filter_.status() == accessory_status::sold) {
    qint64 units = 0;
    Rupees sales = 0;
    Rupees profit = 0;
    qint64 left = 0;
    for (const StockLevel* level : shown) {
      units += filter_.soldQtyOf(*level);
      sales += filter_.soldAmountOf(*level);
      profit += filter_.soldProfitOf(*level);
      // A negative stock is left out of the sum: levels of 5 and -2 leave 5 in stock, not 3.
      if (level->quantity > 0) left += level->quantity;
    }
    const QString range = filter_.dateFrom() || filter_.dateTo() ? filter_.dateRangeLabel() : QString("All dates"_tr);
    return Row{tile({.label = "UNITS SOLD"_tr,
                     .value = QString::number(units),
                     .icon = Icon::cart,
                     .hint = QString::number(shown.size()) + u' ' + "products"_tr + u" · "_s + range}),
               tile({.label = "SALES"_tr, .value = pkr(sales), .icon = Icon::money, .hint = range}),
               tile({.label = "PROFIT"_tr,
                     .value = seeCost ? pkr(profit) : dash,
                     .icon = Icon::trendingUp,
                     .colour = QColor(seeCost && profit < 0 ? colour::error : colour::success),
                     .hint = range}),
               tile({.label = "Still in stock"_tr,
                     .value = QString::number(left),
                     .icon = Icon::store,
                     .hint = "of these products"_tr})}
        .stretch(0, 2)
        .stretch(1, 1)
        .stretch(2, 1)
        .stretch(3, 1)
        .build();
  }

  const auto count = [&](const QString& key) {
    return std::ranges::count_if(filtered,
                                 [&](const StockLevel* level) { return AccessoryStatus::matches(*level, key); });
  };
  const qint64 low = count(accessory_status::low);
  const qint64 out = count(accessory_status::out);
  // Low products count as available too, so they are taken out here to keep the three parts apart.
  // With 12 available, 3 of them low, and 2 out, the split is 9, 3 and 2 of 14.
  const qint64 inStock = count(accessory_status::available) - low;
  const qint64 total = inStock + low + out;
  Rupees atCost = 0;
  Rupees atPrice = 0;
  for (const StockLevel* level : filtered) {
    // Products without stock add nothing, and a negative count would lower the value of the
    // others. Four units costing 300 and priced at 450 add 1,200 at cost and 1,800 at price.
    if (level->quantity <= 0) continue;
    atCost += level->quantity * level->product->costPrice;
    atPrice += level->quantity * level->product->retailPrice;
  }
  // A shop with nothing shows the bare track.
  const auto slice = [](qint64 count) { return qMax<qint64>(count, 0); };
  auto* ring = new RingChart({{.label = "In stock"_tr, .colour = QColor(colour::success), .value = slice(inStock)},
                              {.label = "Low stock"_tr, .colour = QColor(colour::warning), .value = slice(low)},
                              {.label = "Out of stock"_tr, .colour = QColor(colour::error), .value = slice(out)}},
                             "items"_tr, QString::number(total));
  ring->setFixedSize(116, 116);
  const auto legend = [total](const QString& label, qint64 value, QRgb tone) {
    auto* name = Text{.text = label}.build();
    name->setWordWrap(false);
    auto* figure = Text{.text = QString::number(value) + u" · "_s + QString::number(shareOf(value, total)) + u'%',
                        .weight = Weight::semiBold}
                       .build();
    figure->setWordWrap(false);
    return Row{Text{.text = u"●"_s, .colour = tone}, name, Stretch{}, figure}.gap(6).build();
  };
  auto* split = Card{Column{Text{.text = "Stock split"_tr, .weight = Weight::semiBold},
                            Row{ring, Column{legend("In stock"_tr, inStock, colour::success),
                                             legend("Low stock"_tr, low, colour::warning),
                                             legend("Out of stock"_tr, out, colour::error)}
                                          .gap(6)}
                                .stretch(1, 1)}
                         .gap(6),
                     14}
                    .build();
  split->setFixedHeight(figureHeight);
  split->setAccessibleName(QString("Stock split"_tr).toUpper() + u": "_s + QString::number(total));
  // The value at cost is hidden behind a dash without the right to see costs; the value at retail
  // prices is shown either way.
  auto* tiles = Row{tile({.label = "STOCK VALUE"_tr,
                          .value = seeCost ? pkr(atCost) : dash,
                          .icon = Icon::store,
                          .hint = "on this page, at cost"_tr}),
                    tile({.label = "RETAIL VALUE"_tr,
                          .value = pkr(atPrice),
                          .icon = Icon::money,
                          .colour = QColor(colour::secondary),
                          .hint = "on this page, at price"_tr}),
                    tile({.label = "Needs restock"_tr,
                          .value = QString::number(low + out),
                          .icon = Icon::warning,
                          .colour = QColor(low + out == 0 ? colour::success : colour::error),
                          .hint = "Low or out"_tr})}
                    .build();
  // Side by side where the page is wide; on a narrow one the split takes the whole width above the three figures.
  // Where they would stack, the split gives its room to the rows: the status chips above hold its counts.
  auto* row = new ResponsiveRowView(split, tiles, 1000, 600);
  row->setMainOnlyBeside(true);
  return row;
}

QWidget* DesktopProductsPage::datePresets() {
  const DateTime today = Clock::now().startOfDay();
  const DateTime monthStart = DateTime::fromDate(QDate(today.date().year(), today.date().month(), 1));
  struct Preset {
    QString label;
    std::optional<DateTime> from;
    std::optional<DateTime> to;
  };
  // The seven days include today, so the start lies six days back: 518,400 seconds is 6 times
  // 86,400. On the 20th the chip covers the 14th to the 20th.
  const std::vector<Preset> presets{
      {"anyDate"_tr, std::nullopt, std::nullopt},
      {"Today"_tr, today, today},
      {"Yesterday"_tr, today - std::chrono::seconds(86'400), today - std::chrono::seconds(86'400)},
      {"last7Days"_tr, today - std::chrono::seconds(518'400), today},
      {"thisMonth"_tr, monthStart, today}};
  auto* flow = new QWidget;
  auto* layout = new FlowLayout(flow);
  layout->setContentsMargins({});
  layout->setGap(8);
  layout->addWidget(Text{
      .text = filter_.byDateSold() ? "Sold on"_tr : "Added on"_tr, .weight = Weight::semiBold, .colour = colour::slate}
                        .build());
  for (const Preset& preset : presets) {
    // A chip is marked by comparing days and not by remembering which was pressed, so dates typed
    // into the fields light the matching chip as well. On the first of a month both Today and the
    // month's chip match.
    const bool chosen = sameDay(filter_.dateFrom(), preset.from) && sameDay(filter_.dateTo(), preset.to);
    layout->addWidget(Chip::choice(preset.label, chosen, [this, preset](bool) {
                        QTimer::singleShot(0, this, [this, preset] {
                          setFilter(filter_.copyWith({.dateFrom = preset.from, .dateTo = preset.to}));
                        });
                      }).build());
  }
  return flow;
}

QWidget* DesktopProductsPage::filterFields() {
  const auto& levels = allRows().levels();
  // The first entry stands for every value; a chosen value that the list no longer holds still shows, last.
  const auto entries = [](const QString& everything, const QStringList& values, const QStringList& chosen) {
    std::vector<DropdownEntry> list{{.label = everything, .value = u"all"_s}};
    for (const QString& value : values) list.push_back({.label = value, .value = value});
    if (chosen.size() == 1 && !values.contains(chosen.front()))
      list.push_back({.label = chosen.front(), .value = chosen.front()});
    return list;
  };
  const auto current = [](const QStringList& chosen) {
    // The filter keeps a list where the dropdown holds one value: a list of one shows its entry,
    // and an empty list shows the entry for everything.
    return chosen.size() == 1 ? QVariant(chosen.front()) : QVariant(u"all"_s);
  };
  const auto setOf = [](const QVariant& value) {
    // The way back: the entry for everything, or no value, becomes an empty list, which means no
    // limit.
    return !value.isValid() || value.toString() == u"all"_s ? QStringList() : QStringList{value.toString()};
  };
  const auto day = [](const std::optional<DateTime>& moment) {
    return moment ? std::optional<QDate>(moment->date()) : std::nullopt;
  };
  const bool bySold = filter_.byDateSold();
  return Flow{
      Dropdown{
          .label = "BRAND"_tr,
          .entries = entries("All brands"_tr, distinctOf(levels, [](const StockLevel& l) { return l.product->brand; }),
                             filter_.brands()),
          .current = current(filter_.brands()),
          .onChange = [this, setOf](const QVariant& value) { setFilter(filter_.copyWith({.brands = setOf(value)})); }},
      Dropdown{.label = "CATEGORY"_tr,
               .entries = entries("All categories"_tr, categoryChoices(), filter_.categories()),
               .current = current(filter_.categories()),
               .onChange =
                   [this, setOf](const QVariant& value) { setFilter(filter_.copyWith({.categories = setOf(value)})); }},
      Dropdown{.label = "SUPPLIER"_tr,
               .entries = entries("All suppliers"_tr,
                                  distinctOf(levels, [](const StockLevel& l) { return l.product->supplierName; }),
                                  filter_.suppliers()),
               .current = current(filter_.suppliers()),
               .onChange =
                   [this, setOf](const QVariant& value) { setFilter(filter_.copyWith({.suppliers = setOf(value)})); }},
      standardSort(
          filter_.sort(), [this](const ListSort& sort) { setFilter(filter_.copyWith({.sort = sort})); },
          SortLook::dropdown),
      Dropdown{.label = "DATE"_tr,
               .entries = {{.label = "Date added"_tr, .value = AccessoryFilter::byAdded},
                           {.label = "Date sold"_tr, .value = AccessoryFilter::bySold}},
               .current = bySold ? AccessoryFilter::bySold : AccessoryFilter::byAdded,
               .onChange =
                   [this](const QVariant& value) {
                     // If the dropdown reports no value, the dates go back to meaning the day a
                     // product was added.
                     setFilter(filter_.copyWith(
                         {.dateField = value.isValid() ? value.toString() : AccessoryFilter::byAdded}));
                   }},
      DateField{
          .label = bySold ? "SALES FROM"_tr : "ADDED FROM"_tr,
          .date = day(filter_.dateFrom()),
          .onChange = [this](QDate date) { setFilter(filter_.copyWith({.dateFrom = DateTime::fromDate(date)})); }},
      DateField{.label = bySold ? "SALES TO"_tr : "ADDED TO"_tr,
                .date = day(filter_.dateTo()),
                .onChange = [this](QDate date) { setFilter(filter_.copyWith({.dateTo = DateTime::fromDate(date)})); }},
      filter_.isActive() ? Item(Button{.label = "Clear"_tr,
                                       .icon = Icon::close,
                                       .onPress =
                                           [this] {
                                             // The search field is not rebuilt by a refresh, so
                                             // resetting the filter alone would leave the old text
                                             // standing in it. The filter itself is reset later,
                                             // because this button is among the fields that the
                                             // reset replaces.
                                             if (auto* edit = search_->findChild<QLineEdit*>()) edit->clear();
                                             QTimer::singleShot(0, this, [this] { setFilter(AccessoryFilter()); });
                                           },
                                       .type = ButtonType::text}
                                    .build())
                         : Item(Space{0}),
  }
      .build();
}

// Gives products in the order of the table. With selectedOnly, a ticked product that the current
// filter hides is left out, so printing and deleting act on rows that are shown. The shared
// pointers stay valid after the levels are rebuilt.
std::vector<std::shared_ptr<const Product>> DesktopProductsPage::shownProducts(bool selectedOnly) const {
  std::vector<std::shared_ptr<const Product>> products;
  for (const StockLevel* level : shown_) {
    if (!selectedOnly || selection_.contains(level->product->clientId)) products.push_back(level->product);
  }
  return products;
}

QWidget* DesktopProductsPage::selectionBar() {
  return Card{Row{Text{.text = "@v1 selected"_tr.trParams({{"v1", selection_.size()}}),
                       .weight = Weight::semiBold,
                       .colour = colour::primary},
                  openers_.labels ? Item(Button{.label = "Print labels"_tr,
                                                .icon = Icon::tag,
                                                .onPress = [this] { openers_.labels(this, shownProducts(true)); },
                                                .type = ButtonType::outlined}
                                             .build())
                                  : Item(Space{0}),
                  Button{.label = "Delete"_tr,
                         .icon = Icon::trash,
                         .onPress = [this] { removeSelected(); },
                         .type = ButtonType::outlined,
                         .text = QColor(colour::error),
                         .border = QColor(colour::error)},
                  Button{.label = "Clear"_tr,
                         .onPress =
                             [this] {
                               // The selection is emptied at once, but the refresh waits, since it
                               // takes away the bar that holds this button.
                               selection_.clear();
                               QTimer::singleShot(0, this, [this] { refresh(); });
                             },
                         .type = ButtonType::text},
                  Stretch{}},
              12}
      .build();
}

void DesktopProductsPage::fillRowMenu(QMenu& menu, int row) {
  // Actions that capture the product keep hold of it even if the table is filled anew before they
  // run.
  const auto product = rows_.levelAt(row).product;
  menu.addAction("Adjust count"_tr, [this, product] {
    openStockDialog(this, stock_, prompts_, product->clientId, StockDialog::Mode::adjust, sources_,
                    [this] { refresh(); });
  });
  if (openers_.labels) menu.addAction("Print barcode label"_tr, [this, product] { openers_.labels(this, {product}); });
  if (openers_.returns) {
    menu.addAction("Customer return"_tr, [this, product] {
      // The flag tells a customer return (false) from goods sent back to a supplier (true). The
      // callback may come after the page is gone, so it holds a guarded pointer; a hidden page
      // needs no refresh, as it gets one when shown.
      openers_.returns(this, *product, false, [page = QPointer(this)] {
        if (page && page->isVisible()) page->refresh();
      });
    });
    menu.addAction("Send back to supplier"_tr, [this, product] {
      openers_.returns(this, *product, true, [page = QPointer(this)] {
        if (page && page->isVisible()) page->refresh();
      });
    });
  }
  // A transfer needs a branch to send from, so the entry appears only with branches switched on
  // and a current one chosen.
  if (Branches::isEnabled(dovra_) && Branches::currentId(dovra_))
    menu.addAction("Send to another branch"_tr, [this, row] { sendToBranch(row); });
  menu.addAction("Remove"_tr, [this, row] { removeProduct(row); });
}

// The record is marked as deleted and kept, not erased. The stored product is shared and constant,
// so a copy is changed and put back under the same id. The audit entry follows the write, so a put
// that throws leaves no entry for a removal that did not happen.
void DesktopProductsPage::writeRemoval(const Product& product) {
  Product removed = product;
  removed.isDeleted = true;
  removed.touch();
  dovra_.box(boxes::products).put(removed.clientId, removed);
  AuditLog::record(audit_action::productDelete, "Removed @v1"_tr.trParams({{"v1", product.name}}), product.clientId);
}

void DesktopProductsPage::removeProduct(int row) {
  // Seeing the page is not leave to remove what is on it.
  if (Access::deny(permission::khataDelete, prompts_)) return;
  const auto product = rows_.levelAt(row).product;
  // The stock is asked for afresh, so the question warns about units still on hand. Stock does not
  // block the removal.
  const qint64 onHand = stock_.stockOf(product->clientId);
  const QString message =
      onHand < 1 ? QString("It is hidden from your lists; past sales stay in your reports."_tr)
                 : "It still has @n in stock. Removing it hides it from your lists; past sales stay in your reports."_tr
                       .trParams({{"n", onHand}});
  [](QPointer<DesktopProductsPage> page, std::shared_ptr<const Product> product, QString message) -> QCoro::Task<> {
    // Taken before the first wait, while the page is certain to exist; afterwards the page is used
    // only once its pointer has been tested.
    UserPrompts& prompts = page->prompts_;
    const bool confirmed = co_await prompts.confirm({.title = "Remove @v1?"_tr.trParams({{"v1", product->name}}),
                                                     .message = message,
                                                     .confirmLabel = "Remove"_tr,
                                                     .destructive = true});
    if (!page || !confirmed) co_return;
    if (!tellingFailure(prompts, [&] { page->writeRemoval(*product); })) co_return;
    // The removal is already written at this point. A page hidden in the meantime skips the
    // message and the refresh, and catches up when it is shown again.
    if (!page->isVisible()) co_return;
    prompts.success("Removed"_tr, product->name);
    page->refresh();
  }(this, product, message);
}

void DesktopProductsPage::removeSelected() {
  if (Access::deny(permission::khataDelete, prompts_)) return;
  // The list is fixed before the question is asked, so a filter or tick changed while it is open
  // does not alter what gets removed.
  const auto chosen = shownProducts(true);
  [](QPointer<DesktopProductsPage> page, std::vector<std::shared_ptr<const Product>> chosen) -> QCoro::Task<> {
    UserPrompts& prompts = page->prompts_;
    const bool confirmed =
        co_await prompts.confirm({.title = "Remove @v1?"_tr.trParams({{"v1", qint64(chosen.size())}}),
                                  .message = "It is hidden from your lists; past sales stay in your reports."_tr,
                                  .confirmLabel = "Remove"_tr,
                                  .destructive = true});
    if (!page || !confirmed) co_return;
    // One commit for them all: a failure part-way removes none, and the selection stays for another try.
    if (!tellingFailure(prompts, [&] {
          page->dovra_.dovra().commit([&] {
            for (const auto& product : chosen) page->writeRemoval(*product);
          });
        }))
      co_return;
    if (!page->isVisible()) co_return;
    page->selection_.clear();
    prompts.success("Removed"_tr, QString::number(qint64(chosen.size())));
    page->refresh();
  }(this, chosen);
}

void DesktopProductsPage::sendToBranch(int row) {
  const auto product = rows_.levelAt(row).product;
  const OptionalText current = Branches::currentId(dovra_);
  std::vector<DropdownEntry> others;
  for (const Branch& branch : Branches::all(dovra_)) {
    if (branch.id != current) others.push_back({.label = branch.name, .value = branch.id});
  }
  // With no other branch there is nobody to send to and no dialog opens. The code below takes the
  // first entry, so the list must not be empty there.
  if (others.empty()) return;
  auto* dialog = new DialogFrame(
      {.title = "Send to another branch"_tr, .confirmLabel = "Send"_tr, .cancelLabel = "Cancel"_tr}, window());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // The choice starts at the first branch because the dropdown reports changes only; a user who
  // accepts the preset one triggers none. It is shared so that the dropdown's handler and the
  // confirm handler see the same text.
  auto chosen = std::make_shared<QString>(others.front().value.toString());
  auto* howMany = TextField{.label = "How many"_tr}.build();
  dialog->setBody(Column{Dropdown{.label = "To branch"_tr,
                                  .entries = others,
                                  .current = others.front().value,
                                  .onChange =
                                      [chosen](const QVariant& value) {
                                        if (value.isValid()) *chosen = value.toString();
                                      }},
                         howMany}
                      .gap(12)
                      .build());
  auto* edit = howMany->findChild<QLineEdit*>();
  dialog->onConfirm([this, dialog, product, chosen, edit, page = QPointer(this)] {
    // Read before the dialog is accepted, since it deletes itself on closing and takes the field
    // with it. Text that is not a whole number turns into 0, and the transfer gets that figure.
    const qint64 units = edit->text().trimmed().toLongLong();
    dialog->accept();
    if (!page) return;
    Result<> sent;
    // A transfer can refuse with a result or throw. The exception is turned into a refusal, so
    // both reach the user through the same message below.
    try {
      sent = stock_.transfer(product->clientId, units, *chosen);
    } catch (const std::exception& failure) {
      sent = refuse(QString::fromUtf8(failure.what()));
    }
    if (!isVisible()) return;
    if (!sent) return prompts_.error("Send to another branch"_tr, sent.error().message);
    prompts_.success("Sent"_tr, product->name + u" × "_s + QString::number(units));
    refresh();
  });
  dialog->open();
  edit->setFocus();
}

// Works from the stored records and not from the cached rows, so the page's filter has no say.
// Products are narrowed to the shop and movements to the current branch, and the low ones are
// worked out from those two. With no shop id, products of every shop are taken.
std::vector<StockLevel> DesktopProductsPage::lowStockHere() const {
  const QString shopId = sessionShopId();
  Records<Product> products;
  for (const auto& product : dovra_.box(boxes::products).records()) {
    if (shopId.isEmpty() || product->shopId == shopId) products.push_back(product);
  }
  Records<StockMovement> here;
  const OptionalText current = Branches::currentId(dovra_);
  for (const auto& movement : dovra_.box(boxes::stockMovements).records()) {
    if (Branches::matches(movement->branchId, current)) here.push_back(movement);
  }
  return lowStock(products, here);
}

void DesktopProductsPage::shareReorderList() {
  const auto low = lowStockHere();
  // The button appears only while something is low, but stock may have changed since it was drawn,
  // so an empty list ends here and leaves the clipboard untouched.
  if (low.empty()) return;
  const auto shop = dovra_.box(boxes::shops).get(sessionShopId());
  // If the shop's record is not found, the message carries the program's name in place of the
  // shop's.
  const QString message = reorderMessage(shop ? shop->name : u"Kelvaro"_s, low);
  // There is no share sheet on the desktop: the message goes to the clipboard, to be pasted where it is sent.
  QGuiApplication::clipboard()->setText(message);
  prompts_.success("Reorder list"_tr, "Copied — paste it into a message to your supplier."_tr);
}

QString DesktopProductsPage::figureOf(const QString& label) const {
  return figureOn(*this, label);
}

}  // namespace kelvaro
