/*
 * Shows which phone models sold best in a chosen period and which phones have stood in stock past
 * a chosen number of days. Both tables and the four figures above them come from one StockInsights
 * result, worked out in refresh(). The dropdowns go through setPeriod() and setThreshold(), which
 * store the choice and refresh; showing the page, changed phones and a new day lead there too. The
 * table models hold the rows and answer the view's questions about text, sort keys, fonts and
 * colours.
 */
#include "desktop/reports/stock_insights_page.h"

#include <QFont>
#include <cmath>

#include "core/format/pkr_formatter.h"
#include "core/services/dovra_service.h"
#include "data/records.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/report_view.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// In days. These are the dropdown's choices, and the page's starting threshold of 30 has to be
// among them to appear as the current one.
constexpr std::array<qint64, 4> thresholds = {15, 30, 60, 90};

/// The page's amounts, to the rupee.
QString money(Rupees amount) {
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

QFont boldFont() {
  QFont bold;
  bold.setBold(true);
  return bold;
}

/// "Good" of "good": the first letter in capitals, the rest as stored.
QString capitalised(const QString& text) {
  // Empty text is returned as it is. Text after the first letter is untouched, so "likeNew" would
  // become "LikeNew".
  return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

}  // namespace

// Cells give formatted text for display and the raw number as sort key, because as text "100"
// would come before "20". A role a column does not handle breaks out of the switch to the empty
// QVariant, which leaves the view its default.
QVariant BestSellerTable::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const BestSellerRow& row = rowAt(index.row());
  switch (index.column()) {
    case 0:
      if (role == Qt::DisplayRole) return row.brand + u' ' + row.model;
      if (role == Qt::FontRole) return boldFont();
      break;
    case 1:
      if (role == Qt::DisplayRole) return QString::number(row.units);
      if (role == ui::TableRole::sortKey) return row.units;
      if (role == Qt::FontRole) return boldFont();
      if (role == Qt::ForegroundRole) return QColor(ui::colour::primary);
      break;
    case 2:
      // Shown as a whole number, with halves rounded away from zero, while the sort key keeps the
      // fraction. Averages of 4.6 and 5.2 days both read 5 but still sort in their true order.
      if (role == Qt::DisplayRole) return QString::number(std::llround(row.avgDays));
      if (role == ui::TableRole::sortKey) return row.avgDays;
      break;
    case 3:
      if (role == Qt::DisplayRole) return money(row.revenue);
      if (role == ui::TableRole::sortKey) return row.revenue;
      break;
    case 4:
      if (role == Qt::DisplayRole) return money(row.profit);
      if (role == ui::TableRole::sortKey) return row.profit;
      if (role == Qt::FontRole) return boldFont();
      if (role == Qt::ForegroundRole) return QColor(ui::colour::success);
      break;
    default:
      break;
  }
  return {};
}

QVariant SlowMoverTable::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const SlowMoverRow& row = rowAt(index.row());
  // Dereferenced before the column or role is looked at, so a row without a phone must not be put
  // into this table.
  const PhoneRecord& phone = *row.phone;
  switch (index.column()) {
    case 0:
      if (role == Qt::DisplayRole) return phone.brand + u' ' + phone.model;
      if (role == Qt::FontRole) return boldFont();
      break;
    case 1:
      if (role == Qt::DisplayRole) return capitalised(phone.condition);
      break;
    case 2:
      if (role == Qt::DisplayRole) return phone.buyDate.date().toString(u"yyyy-MM-dd"_s);
      // The full time of purchase, finer than the day on display, so phones bought on the same day
      // still sort by the hour.
      if (role == ui::TableRole::sortKey) return phone.buyDate.microsecondsSinceEpoch();
      break;
    case 3:
      if (role == Qt::DisplayRole) return QString::number(row.days);
      if (role == ui::TableRole::sortKey) return row.days;
      if (role == Qt::FontRole) return boldFont();
      if (role == Qt::ForegroundRole) return QColor(ui::colour::error);
      break;
    case 4:
      if (role == Qt::DisplayRole) return money(phone.buyPrice);
      if (role == ui::TableRole::sortKey) return phone.buyPrice;
      break;
    default:
      break;
  }
  return {};
}

// Order matters here: the tables are made first, then the dropdowns, and then the view that takes
// them all in. No figures are worked out yet; that waits for showEvent().
StockInsightsPage::StockInsightsPage(DovraService& dovra, QString shopId, QWidget* parent)
    : QWidget(parent),
      dovra_(dovra),
      shopId_(std::move(shopId)),
      best_(new BestSellerTable),
      slow_(new SlowMoverTable) {
  using namespace ui;
  // Parenting the models to the page ties their lifetime to it, so the plain pointers need no
  // delete.
  best_->setParent(this);
  slow_->setParent(this);

  std::vector<DropdownEntry> periods;
  // The entries carry the period as an int, and the handler below casts it back. An invalid choice
  // is ignored and leaves the period as it was.
  for (const Period period : {Period::week, Period::month, Period::year, Period::all})
    periods.push_back({labelOf(period), int(period)});
  auto* periodChoice = Dropdown{
      .entries = std::move(periods), .current = int(period_), .onChange = [this](const QVariant& chosen) {
        if (chosen.isValid()) setPeriod(Period(chosen.toInt()));
      }}.build();
  periodChoice->setFixedWidth(180);
  std::vector<DropdownEntry> days;
  for (const qint64 threshold : thresholds) days.push_back({"@v1 days"_tr.trParams({{"v1", threshold}}), threshold});
  auto* thresholdChoice = Dropdown{
      .label = "THRESHOLD"_tr,
      .entries = std::move(days),
      .current = threshold_,
      .onChange = [this](const QVariant& chosen) {
        if (chosen.isValid()) setThreshold(chosen.toLongLong());
      }}.build();
  thresholdChoice->setFixedWidth(180);

  // The order of the panels matters: best sellers are panel 0 and slow movers panel 1, and the
  // calls that set empty texts, heading line and footer address them by that number. The five
  // columns of a table must also follow the column numbers in its model's data().
  view_ = ReportView::fill(
      *this, {.title = "Stock insights"_tr,
              .subtitle = "What sells fast, and what is sitting on the shelf."_tr,
              .icon = Icon::insights,
              .colour = QColor(colour::primary),
              .panels = {{.heading = "Best sellers"_tr,
                          .controls = {periodChoice},
                          .table = {.columns = {{.title = "MODEL"_tr, .flex = 3},
                                                {.title = "UNITS SOLD"_tr, .flex = 2, .kind = CellKind::amount},
                                                {.title = "AVG. DAYS TO SELL"_tr, .flex = 2, .kind = CellKind::amount},
                                                {.title = "REVENUE"_tr, .flex = 2, .kind = CellKind::amount},
                                                {.title = "PROFIT"_tr, .flex = 2, .kind = CellKind::amount}},
                                    .model = best_,
                                    .minimumWidth = 640}},
                         {.heading = "Slow-moving stock"_tr,
                          .controls = {thresholdChoice},
                          .table = {.columns = {{.title = "PHONE"_tr, .flex = 3},
                                                {.title = "CONDITION"_tr, .flex = 2},
                                                {.title = "BOUGHT"_tr, .flex = 2},
                                                {.title = "DAYS IN STOCK"_tr, .flex = 2, .kind = CellKind::amount},
                                                {.title = "VALUE TIED UP"_tr, .flex = 2, .kind = CellKind::amount}},
                                    .model = slow_,
                                    .minimumWidth = 640}}}});
  view_->setEmptyText("Nothing sold in this period"_tr, 0);
  view_->setEmptyText("Nothing sitting past the threshold"_tr, 1);

  // The phones are the one box watched, so changes to other records do not redraw this page.
  new RefreshOnChanges(*this, {&dovra_.box(boxes::phones)}, [this] { refresh(); });
  newDay_ = Clock::newDay().connect([this] {
    if (isVisible()) refresh();
  });
}

StockInsightsPage::~StockInsightsPage() = default;

QString StockInsightsPage::labelOf(Period period) {
  switch (period) {
    case Period::week:
      return "This week"_tr;
    case Period::month:
      return "This month"_tr;
    case Period::year:
      return "This year"_tr;
    case Period::all:
      return "All time"_tr;
  }
  // Reached when the value is none of the enumerators, which a cast from an int can produce; the
  // label then matches the page's starting period.
  return "This month"_tr;
}

void StockInsightsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refresh();
}

// Works the figures out even when the same period is chosen again or the page is hidden.
void StockInsightsPage::setPeriod(Period period) {
  period_ = period;
  refresh();
}

void StockInsightsPage::setThreshold(qint64 days) {
  threshold_ = days;
  refresh();
}

// Everything is taken from a single result for a single moment, so the figures, the footer and the
// rows agree with each other.
void StockInsightsPage::refresh() {
  using namespace ui;
  StockInsights insights = StockInsights::of(dovra_, shopId_, period_, threshold_, Clock::now());
  const QString period = labelOf(period_);
  view_->setFigures({
      {.label = "Units sold"_tr,
       .value = QString::number(insights.unitsSold),
       .icon = Icon::cart,
       .colour = QColor(colour::primary),
       .hint = period},
      {.label = "Profit on those"_tr,
       .value = u"PKR "_s + PkrFormatter::formatNoPrefix(insights.profit),
       .icon = Icon::trendingUp,
       .colour = QColor(colour::success),
       .hint = period},
      {.label = "Slow-moving phones"_tr,
       .value = QString::number(insights.slowMovers.size()),
       .icon = Icon::hourglass,
       .colour = QColor(insights.slowMovers.empty() ? colour::success : colour::warning),
       .hint = "In stock @v1+ days"_tr.trParams({{"v1", threshold_}})},
      {.label = "Cash tied up"_tr,
       .value = u"PKR "_s + PkrFormatter::formatNoPrefix(insights.tiedUp),
       .icon = Icon::wallet,
       .colour = QColor(insights.tiedUp == 0 ? colour::success : colour::error),
       .hint = "At cost"_tr},
  });
  view_->setHeadingLine("In stock for @v1+ days — cash tied up on the shelf."_tr.trParams({{"v1", threshold_}}), 1);
  // Five cells, one for each column: the label stands under PHONE and the sum under VALUE TIED UP.
  // With no slow movers the footer is empty, so no zero total appears beneath the empty text.
  view_->setFooter(insights.slowMovers.empty()
                       ? std::vector<QString>{}
                       : std::vector<QString>{"Total value tied up"_tr, {}, {}, {}, money(insights.tiedUp)},
                   1);
  // The rows are moved out last, because the figures and the footer above still read slowMovers
  // for its size and whether it is empty.
  best_->showRows(std::move(insights.bestSellers));
  slow_->showRows(std::move(insights.slowMovers));
}

}  // namespace kelvaro
