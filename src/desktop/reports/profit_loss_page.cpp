/*
 * Shows income, costs and profit for a chosen period and keeps them current. refresh() is the one
 * path to new figures: the chips, the range, store changes, a new day and showing the page lead to
 * it. It takes its inputs on the UI thread, has them worked out on another, and comes back to hand
 * the result to the controller and then to showFigures. Since several runs can overlap, run_
 * numbers them and only the latest may draw.
 */
#include "desktop/reports/profit_loss_page.h"

#include <QLabel>
#include <QPointer>
#include <QShowEvent>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "core/util/off_thread.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/reports/profit_trends.h"
#include "l10n/app_trans.h"
#include "l10n/held_language.h"
#include "modules/books/shop_books.h"
#include "modules/reports/hub/hub_data.h"
#include "platform/clock.h"
#include "ui/charts/trend_chart.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/date_field.h"
#include "ui/kit/empty_state.h"
#include "ui/kit/filter_sheet.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/table.h"
#include "ui/kit/text.h"
#include "ui/products/product_label_options.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// Used for the scaffold and for the page's registration alike, so that both give the same width.
constexpr int pageWidth = 1100;

struct PeriodChip {
  ProfitLossPeriod period;
  QString label;
  Icon icon;
};

std::vector<PeriodChip> periodChips() {
  return {{ProfitLossPeriod::week, "weekly"_tr, Icon::event},
          {ProfitLossPeriod::month, "monthly"_tr, Icon::calendar},
          {ProfitLossPeriod::year, "yearly"_tr, Icon::calendar},
          {ProfitLossPeriod::all, "All time"_tr, Icon::repeat},
          {ProfitLossPeriod::custom, "customLabel"_tr, Icon::tune}};
}

// The calendar day in local time, which can differ from the UTC one: at UTC+5, 20:30 UTC on 31 May
// falls on 1 June.
QDate dayOf(DateTime time) {
  return time.toLocal().date();
}

}  // namespace

QVariant SoldPhoneRows::data(const QModelIndex& index, int role) const {
  if (!holds(index)) return {};
  const PhoneRecord& shown = *rowAt(index.row());
  const Rupees profit = ProfitLossController::profitOf(shown);
  switch (index.column()) {
    case Column::phone:
      if (role == Qt::DisplayRole) return (shown.brand + u' ' + shown.model).trimmed();
      break;
    case Column::sold:
      if (role == Qt::DisplayRole) return shown.sellDate ? DateFormatter::toDisplay(*shown.sellDate) : QString();
      // Sorts by the moment of sale and not by the written date. A phone without a sale date has
      // the key 0, the epoch, and so comes before any later date in ascending order.
      if (role == TableRole::sortKey) return shown.sellDate ? shown.sellDate->microsecondsSinceEpoch() : 0;
      break;
    case Column::profit:
      if (role == Qt::DisplayRole) return (profit >= 0 ? u"▲ "_s : u"▼ "_s) + PkrFormatter::format(profit);
      if (role == Qt::ForegroundRole) return QColor(profit < 0 ? colour::error : colour::success);
      if (role == TableRole::sortKey) return profit;
      break;
    default:
      break;
  }
  return {};
}

// controller_ is set up before the body runs, since range_ takes its first days from it. No
// figures are made here; the first showing of the page asks for them.
DesktopProfitLossPage::DesktopProfitLossPage(ShopBooks& books, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent),
      books_(books),
      prompts_(prompts),
      controller_(books.store(), books.expenseList(), books.shopId()) {
  chips_ = new PartHolder;
  range_ = new DateRangeInput("FROM"_tr, "TO"_tr, dayOf(controller_.customFrom()), dayOf(controller_.customTo()),
                              {.first = QDate(2015, 1, 1)}, [this](QDate from, QDate to) {
                                controller_.chooseCustomRange(from, to);
                                refresh();
                              });
  totals_ = new PartHolder;
  moves_ = new PartHolder;
  chart_ = new PartHolder;
  trends_ = new MetricTrendsView([this](const MetricTrendsView& trends) { print(trends); });
  phonesHeading_ = Text{.text = "profitLossByPhone"_tr, .size = 16, .weight = Weight::bold}.build();
  table_ = TableCard{.columns = {{.title = "Phone"_tr, .flex = 4},
                                 {.title = "Sold on"_tr, .flex = 2},
                                 {.title = "Profit"_tr, .flex = 2, .kind = CellKind::amount}},
                     .model = &rows_,
                     .minimumWidth = 520}
               .build();
  empty_ = new PartHolder;
  making_ = Text{.text = "Making the report…"_tr, .colour = colour::slate}.build();
  making_->setAlignment(Qt::AlignCenter);

  PageScaffold{.title = "pageProfitLoss"_tr,
               .icon = Icon::trendingUp,
               .children = {Card{Column{chips_, range_}.gap(12), 14}, making_, totals_, moves_, chart_, trends_,
                            phonesHeading_, table_, empty_},
               .maxWidth = pageWidth}
      .attachTo(this, true);

  new RefreshOnChanges(*this,
                       {&books.store().box(boxes::phones), &books.store().box(boxes::stockMovements),
                        &books.store().box(boxes::expenses), &books.store().box(boxes::shopExtras)},
                       [this] { refresh(); });
  new RefreshOnChanges(*this, books.branches().changed(), [this] { refresh(); });
  // A hidden page needs no work when the day changes, as showEvent refreshes it when it is next
  // shown.
  newDay_ = Clock::newDay().connect([this] {
    if (isVisible()) refresh();
  });
}

DesktopProfitLossPage::~DesktopProfitLossPage() = default;

void DesktopProfitLossPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Spontaneous events come from the window system, for instance when a minimised window is
  // restored, and do not start the work again.
  if (!event->spontaneous()) refresh();
}

// Runs on the UI thread up to co_await and again after it. In between the page can be closed or
// refreshed anew, so everything the work needs goes along by value or as a shared pointer, and
// nothing of the page is touched until `self` and `run` have been checked.
QCoro::Task<> DesktopProfitLossPage::refresh() {
  showChoice();
  const QPointer<DesktopProfitLossPage> self(this);
  const quint64 run = ++run_;
  running_ = true;
  // Only the runs before the first figures show the waiting text; later ones leave the old figures
  // up until the new ones are ready.
  making_->setVisible(!shownOnce_);
  // What the work reads is taken here; it touches neither the store nor the page.
  ProfitLossInputs inputs = controller_.inputs();
  // The shared pointer keeps this set of hub data alive for the work even if the books take up
  // another in the meantime.
  const std::shared_ptr<const HubData> hub = books_.hub().load();
  const bool seeCost = Access::canSeeCost();
  const Language language = AppLocalizer::shownLanguage();
  struct Worked {
    ProfitLossFigures figures;
    std::vector<BestSellerRank> ranked;
  };
  Worked worked = co_await offUiThread([inputs = std::move(inputs), hub, seeCost, language] {
    const HeldLanguage held(language);
    Worked made{.figures = ProfitLossController::work(inputs)};
    // The best sellers of the same window, worked out once for this set of slots.
    const std::vector<ProfitBucket>& buckets = made.figures.buckets;
    // front() and back() need at least one slot. One millisecond is taken off the end, so a last
    // slot ending at 00:00 on 1 June gives a window up to 23:59:59.999 on 31 May.
    if (!buckets.empty()) {
      made.ranked = BestSellers::ranked(*hub, {.from = buckets.front().start,
                                               .to = buckets.back().end - std::chrono::milliseconds(1),
                                               .inStockOnly = false,
                                               .grouping = u"model"_s,
                                               .seeCost = seeCost});
    }
    return made;
  });
  // `self` comes first, since run_ cannot be read once the page is gone. If run 1 is still working
  // when the user picks another period, run_ becomes 2 and the result of run 1 is dropped here;
  // running_ stays true for run 2.
  if (!self || run != run_) co_return;
  running_ = false;
  controller_.show(std::move(worked.figures));
  showFigures(std::move(worked.ranked));
}

void DesktopProfitLossPage::choose(ProfitLossPeriod period) {
  if (period == ProfitLossPeriod::custom) {
    // Custom takes the days shown in the range, picked or not, and works them out again.
    controller_.chooseCustomRange(range_->from(), range_->to());
  } else {
    if (period == controller_.period()) return;
    controller_.choose(period);
  }
  refresh();
}

// Called at the start of a refresh, so the pressed chip is marked and the range appears before the
// figures are ready.
void DesktopProfitLossPage::showChoice() {
  std::vector<QWidget*> chips;
  for (const PeriodChip& chip : periodChips()) {
    chips.push_back(iconFilterChip(chip.label, chip.icon, QColor(colour::primary), chip.period == controller_.period(),
                                   [this, period = chip.period] { choose(period); }));
  }
  chips_->setPart(chipRow(chips));
  range_->setVisible(controller_.period() == ProfitLossPeriod::custom);
  // Until the first figures are there, nothing but the choice and the word that they are being made.
  for (QWidget* part : std::initializer_list<QWidget*>{totals_, moves_, chart_, trends_, empty_})
    part->setVisible(shownOnce_);
  // Hidden only before the first figures. Afterwards the heading and the table depend on whether
  // phones were sold, which showFigures settles.
  if (!shownOnce_) {
    phonesHeading_->setVisible(false);
    table_->setVisible(false);
  }
}

void DesktopProfitLossPage::showFigures(std::vector<BestSellerRank> ranked) {
  const std::vector<ProfitBucket>& buckets = controller_.buckets();
  const QString label = controller_.periodLabel();
  shownOnce_ = true;
  making_->setVisible(false);
  for (QWidget* part : std::initializer_list<QWidget*>{totals_, moves_, chart_, trends_, empty_})
    part->setVisible(true);

  // Two slots with sales of 100,000 and 50,000, goods of 70,000 and 45,000 and expenses of 10,000
  // and 15,000 give income 150,000, costs 140,000 and a net of 10,000.
  Rupees income = 0;
  Rupees costs = 0;
  for (const ProfitBucket& slot : buckets) {
    income += slot.sales;
    costs += slot.costOfSales + slot.expenses;
  }
  const Rupees net = income - costs;
  totals_->setPart(KpiStrip{{{.label = "Income"_tr,
                              .value = PkrFormatter::formatCompact(income),
                              .icon = Icon::trendingUp,
                              .colour = QColor(colour::success)},
                             {.label = "Costs (Goods + Expenses)"_tr,
                              .value = PkrFormatter::formatCompact(costs),
                              .icon = Icon::trendingDown,
                              .colour = QColor(colour::error)},
                             {.label = "Net profit"_tr,
                              .value = PkrFormatter::formatCompact(net),
                              .icon = Icon::wallet,
                              .colour = QColor(net < 0 ? colour::error : colour::success)}}}
                       .build());
  moves_->setPart(TrendChips{buckets}.build());

  QStringList labels;
  TrendSeries incomeSeries{"Income"_tr, QColor(colour::success), {}};
  TrendSeries costSeries{"Costs (Goods + Expenses)"_tr, QColor(colour::error), {}};
  TrendSeries profitSeries{"Profit"_tr, QColor(colour::caution), {}};
  for (const ProfitBucket& slot : buckets) {
    labels << slot.label;
    incomeSeries.values.push_back(slot.sales);
    costSeries.values.push_back(slot.costOfSales + slot.expenses);
    profitSeries.values.push_back(slot.profit());
  }
  auto* chart = new TrendChart(labels, {std::move(incomeSeries), std::move(costSeries)}, std::move(profitSeries), 280,
                               QColor(colour::caution));
  chart_->setPart(Card{Column{Row{Text{.text = "Profit & loss — @v1"_tr.trParams({{"v1", label}}),
                                       .size = 16,
                                       .weight = Weight::bold,
                                       .oneLine = true},
                                  Text{.text = "PKR"_tr, .size = 12, .colour = colour::slate}}
                                  .stretch(0, 1),
                              chart}
                           .gap(12)}
                      .build());

  trends_->showSlots(buckets, label, std::move(ranked));

  // The table with its heading and the empty state exclude each other: without sold phones the
  // empty state names the period instead.
  const bool sold = !controller_.soldPhones().empty();
  rows_.showRows(controller_.soldPhones());
  phonesHeading_->setVisible(sold);
  table_->setVisible(sold);
  empty_->setPart(sold ? nullptr
                       : EmptyState{.icon = Icon::dashboard, .title = "noSalesInPeriod"_tr, .message = label}.build());
}

void DesktopProfitLossPage::print(const MetricTrendsView& trends) {
  // Checked before the report is made, so a user without the export permission gets no PDF.
  if (Access::deny(permission::reportsExport, prompts_)) return;
  documents::openMetricPdf(documentOpenerAt(documentPlace(this, prompts_)), trends.report());
}

void registerProfitLossPages(DesktopPages& pages) {
  // Hands over a function rather than a page, so each call makes a page of its own on the shop's
  // books.
  pages.add(
      route::reportsProfitLoss,
      {.make = [](const Location&) { return std::make_unique<DesktopProfitLossPage>(ShopBooks::get(), appPrompts()); },
       .maxWidth = pageWidth});
}

}  // namespace kelvaro
