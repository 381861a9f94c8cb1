/*
 * Shows the figures of the period selected in the controller and sends the user's choice of period
 * back to it. A chip or a date box changes only the controller; its change notice, caught by
 * RefreshOnChanges, then leads to refresh, which fills the holders set up by the constructor, as
 * does each showing of the page. shownBuild_ holds the build last drawn, so a notice without new
 * figures draws nothing. The exports take the current window and pass through one permission check
 * in exportWith.
 */
#include "desktop/reports/reports_page.h"

#include <QLabel>
#include <QShowEvent>
#include <algorithm>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "desktop/reports/reports_cards.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "ui/charts/chart_motion.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/date_field.h"
#include "ui/kit/figure_card.h"
#include "ui/kit/layout.h"
#include "ui/kit/refresh_on_changes.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using reports_cards::pkr;

namespace {

/// The side-by-side cards stand from this width of the page.
constexpr int besideFrom = 640;

// Both date boxes share these bounds, which limit what can be picked there; they do not limit the
// ranges the controller may hold.
const ui::DateBounds pickable{.first = QDate(2015, 1, 1), .last = QDate(2100, 1, 1)};

QDate dayOf(DateTime time) {
  // Converted to local time first, because the same moment can fall on another calendar day in
  // UTC.
  return time.toLocal().date();
}

DateTime startOf(QDate day) {
  return DateTime::local(day.year(), day.month(), day.day());
}

/// Two cards side by side from `besideFrom`, of one height, else one above the other.
QWidget* pair(QWidget* first, QWidget* second) {
  // The taller card sets the height of both: hints of 310 and 260 give each a minimum of 310. The
  // minimum is set on the cards themselves, so it also holds when they stand one above the other.
  const int height = std::max(first->sizeHint().height(), second->sizeHint().height());
  first->setMinimumHeight(height);
  second->setMinimumHeight(height);
  return new ui::ResponsiveRowView(first, second, besideFrom, 0);
}

// A part made anew goes on from where the charts of the one it replaces stand.
void replace(ui::PartHolder& holder, QWidget* part) {
  // This has to come before setPart, while the holder still has the old part whose charts the new
  // ones go on from.
  ui::continueCharts(holder, *part);
  holder.setPart(part);
}

}  // namespace

DesktopReportsPage::DesktopReportsPage(ReportsController& reports, UserPrompts& prompts, PeriodExports exports,
                                       QWidget* parent)
    : QWidget(parent), reports_(reports), prompts_(prompts), exports_(std::move(exports)) {
  using namespace ui;
  periods_ = new PartHolder;
  from_ =
      DateField{.date = dayOf(reports_.customFrom().value()),
                .onChange = [this](QDate day) { reports_.setCustomRange(startOf(day), reports_.customTo().value()); },
                .bounds = pickable}
          .build();
  to_ =
      DateField{.date = dayOf(reports_.customTo().value()),
                .onChange = [this](QDate day) { reports_.setCustomRange(reports_.customFrom().value(), startOf(day)); },
                .bounds = pickable}
          .build();
  // A date box is as wide as its date, so that the range stays one group beside the periods.
  for (DateInput* box : {from_, to_}) box->setFixedWidth(170);
  from_->setAccessibleName("From"_tr);
  to_->setAccessibleName("To"_tr);
  periodLabel_ = Text{.text = {}, .size = 12.5, .colour = colour::slate}.build();
  banner_ = new PartHolder;
  figures_ = new PartHolder;
  movement_ = new PartHolder;
  spending_ = new PartHolder;
  best_ = new PartHolder;

  auto* range = Row{from_, Text{.text = "to"_tr, .colour = colour::slate}, to_,
                    Button{.label = "Go"_tr,
                           .onPress = [this] { applyRange(); },
                           .background = QColor(colour::ink),
                           .text = QColor(colour::onPrimary)}}
                    .gap(8)
                    .align(Qt::AlignVCenter)
                    .build();
  // Maximum keeps the range from growing past its natural width, which would pull the two dates
  // and the button apart.
  range->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  auto* actions = Row{Button::action("Print / Download"_tr, Icon::print, [this] { printReport(); }),
                      Button::action("Summary CSV"_tr, Icon::table, [this] { summaryCsv(); }),
                      Button::action("Export for accountant"_tr, Icon::download, [this] { accountantCsv(); })}
                      .gap(8)
                      .build();
  Page{
      Flow{periods_, range, actions}.gap(16).lineGap(12), periodLabel_, banner_, figures_, movement_, spending_, best_,
  }
      .attachTo(this);

  // Registered at the end of the constructor, when the holders that refresh() fills have all been
  // made.
  new RefreshOnChanges(*this, reports_.changed(), [this] {
    // The controller tells of its figures also when this page's own reading worked them out: then there is
    // nothing new to show.
    (void)reports_.netProfit();
    // The comparison comes after the reading above, because that reading may itself work out a new
    // build. If build 4 is on the page, a notice that leaves builds() at 4 is passed over, and one
    // that brings it to 5 redraws.
    if (reports_.builds() != shownBuild_) refresh();
  });
}

void DesktopReportsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Drawn at each showing without comparing builds, so the page never comes up with what it showed
  // before it was hidden.
  refresh();
}

void DesktopReportsPage::choose(ReportPeriod period) {
  // Nothing is redrawn here: the selected chip and the figures follow from the controller's change
  // notice.
  reports_.setPeriod(period);
}

void DesktopReportsPage::applyRange() {
  // The dates come from the controller and not from the boxes, whose onChange has already stored
  // what was picked there.
  reports_.setCustomRange(reports_.customFrom().value(), reports_.customTo().value());
}

void DesktopReportsPage::refresh() {
  using namespace ui;
  ++refreshes_;
  const ReportPeriod period = reports_.selectedPeriod().value();
  auto* chips = new QWidget;
  auto* row = new QHBoxLayout(chips);
  row->setContentsMargins({});
  row->setSpacing(8);
  const std::pair<QString, ReportPeriod> buttons[] = {{"Today"_tr, ReportPeriod::today},
                                                      {"Last 7 days"_tr, ReportPeriod::week},
                                                      {"This month"_tr, ReportPeriod::month},
                                                      {"This year"_tr, ReportPeriod::year}};
  for (const auto& [label, value] : buttons) {
    row->addWidget(
        Chip{.label = label, .selected = period == value, .onTap = [this, value] { choose(value); }}.build());
  }
  periods_->setPart(chips);
  // The boxes are set back to the controller's range at each refresh, so they follow a range that
  // was changed elsewhere.
  from_->setDate(dayOf(reports_.customFrom().value()));
  to_->setDate(dayOf(reports_.customTo().value()));
  periodLabel_->setText(reports_.periodLabel());

  // Only a net below 0 is red. Zero keeps the ink colour, and a gain has no plus sign, unlike the
  // profits written by signedProfit.
  const Rupees net = reports_.netProfit().value();
  banner_->setPart(
      Card{Column{Text{.text = "NET PROFIT"_tr, .size = 11.5, .weight = Weight::bold, .colour = colour::slate},
                  Text{.text = pkr(net),
                       .size = 30,
                       .weight = Weight::extraBold,
                       .colour = net < 0 ? colour::error : colour::ink},
                  Text{.text = "PKR @p gross profit on sales, less PKR @e of expenses."_tr.trParams(
                           {{"p", PkrFormatter::grouped(reports_.totalProfit().value())},
                            {"e", PkrFormatter::grouped(reports_.totalExpenses().value())}}),
                       .colour = colour::slate}}
               .gap(4)}
          .build());

  // trCount picks the singular or plural text by the count, so 1 reads "1 phone" and 0 or 2 take
  // the form that the language's rule gives.
  const auto phones = [](qint64 count) { return trCount(count, "@n phone"_tr, "@n phones"_tr); };
  figures_->setPart(FigureCardRow{{{.label = "SALES"_tr,
                                    .value = pkr(reports_.totalRevenue().value()),
                                    .subLine = phones(reports_.unitsSold().value()),
                                    .icon = Icon::cart,
                                    .colour = colour::success},
                                   {.label = "PURCHASES"_tr,
                                    .value = pkr(reports_.totalPurchaseAmount().value()),
                                    .subLine = phones(reports_.unitsBought().value()),
                                    .icon = Icon::shipping,
                                    .colour = colour::primary},
                                   {.label = "EXPENSES"_tr,
                                    .value = pkr(reports_.totalExpenses().value()),
                                    .subLine = "in period"_tr,
                                    .icon = Icon::receipt,
                                    .colour = colour::error},
                                   {.label = "STOCK ON HAND"_tr,
                                    .value = pkr(reports_.stockOnHandValue().value()),
                                    .subLine = phones(reports_.inStock().value()),
                                    .icon = Icon::inbox,
                                    .colour = colour::warning}}}
                        .build());

  // These two parts hold the line chart and the ring, so they go through replace, and a redraw
  // carries on from where the old charts stand.
  replace(*movement_, reports_cards::dailyMovement(reports_.chartData().value()));
  replace(*spending_,
          pair(reports_cards::expenseDonut(reports_.expenseCategories().value(), reports_.totalExpenses().value()),
               reports_cards::profitByPhone(reports_.topProfitablePhones().value())));
  // A plain setPart is enough here, as neither of these cards builds a line chart or a ring.
  best_->setPart(pair(reports_cards::mostProfitable(reports_.topProfitablePhones().value()),
                      reports_cards::expensesByCategory(reports_.expenseCategories().value())));
  // Noted last, because any of the readings above may have made the controller work out a new
  // build. Noted earlier, it could be behind what is shown, and the next notice would draw the
  // same figures again.
  shownBuild_ = reports_.builds();
}

ExportWindow DesktopReportsPage::exportWindow() const {
  // Worked out at each call from the clock, so a page left open exports up to the moment of the
  // press, not of the last refresh.
  return reports_.exportWindow(reports_.selectedPeriod().value(), Clock::now());
}

void DesktopReportsPage::exportWith(const PeriodExports::Make& make) {
  // deny() is given the prompts so that it can tell the user, and a true result ends the export
  // before the window is worked out or make is called.
  if (Access::deny(permission::reportsExport, prompts_)) return;
  // Calling an empty std::function throws, so an export that was not supplied does nothing
  // instead.
  if (make) make(*this, reports_, exportWindow());
}

void DesktopReportsPage::printReport() {
  exportWith(exports_.printReport);
}

void DesktopReportsPage::summaryCsv() {
  exportWith(exports_.summaryCsv);
}

void DesktopReportsPage::accountantCsv() {
  exportWith(exports_.accountantCsv);
}

}  // namespace kelvaro
