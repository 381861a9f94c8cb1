/*
 * Shows the desktop dashboard as a top row of controls above a body, which holds either the
 * figures or the quick links. The body is made of holders, and each refresh function puts new
 * widgets into its own ones, so a change in the data need not remake the whole page. The signals
 * connected in the constructor drive these refreshes; those for the figures and the parties do
 * nothing while the page is hidden. Showing the page posts an event that leads to fill(), which
 * starts the statistics and makes the body if needed. A null holder means that its section is not
 * on the page, so every refresh tests for it first.
 */
#include "desktop/dashboard/dashboard_page.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QResizeEvent>
#include <array>

#include <QCoro/QCoroTask>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "desktop/dashboard/dashboard_cards.h"
#include "desktop/dashboard/dashboard_service.h"
#include "desktop/dashboard/quick_links.h"
#include "desktop/dashboard/share_day_summary.h"
#include "l10n/app_trans.h"
#include "modules/dashboard/dashboard_alerts.h"
#include "modules/dashboard/day_summary.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/reports/reports_controller.h"
#include "platform/clock.h"
#include "ui/charts/chart_motion.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/khata/imei_dialogs.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/button.h"
#include "ui/kit/choice_menu.h"
#include "ui/kit/controls.h"
#include "ui/kit/date_field.h"
#include "ui/kit/layout.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/window_size.h"
#include "ui/theme/theme.h"
#include "ui/today/today_strip_view.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// Compared with the width of the top row: at 1180 its controls stand in one line, at 1179 they may
// wrap.
constexpr int oneLineFrom = 1180;
constexpr int alertGap = 16;
// The range menu lists them in this order; custom dates are added after them, below a divider.
constexpr std::array presets{DashboardRangePreset::today, DashboardRangePreset::last7Days,
                             DashboardRangePreset::last30Days, DashboardRangePreset::thisMonth};

// Asked anew on each call, so a changed permission counts from the next refresh on.
bool seeCost() {
  return Access::can(permission::khataSeeBuyPrice);
}

// An alert with the room it brings below it, or nothing.
QWidget* withGap(QWidget* alert) {
  // Null is passed through, so that an absent alert leaves no empty gap on the page.
  if (!alert) return nullptr;
  return Column{alert, Space{alertGap}}.gap(0).build();
}

// A chart made anew goes on from where the one it replaces stands, so that new figures move into place.
void replaceCharts(PartHolder& holder, QWidget* part) {
  // Must come before setPart(), while the holder still has the old charts to continue from.
  continueCharts(holder, *part);
  holder.setPart(part);
}

// Null for an empty id. The caller has to hold the shared pointer for as long as it uses the raw
// one taken from it, as refreshLinks() does with a local.
std::shared_ptr<const ShopModel> currentShop(DovraService& dovra, const QString& shopId) {
  return shopId.isEmpty() ? nullptr : dovra.box(boxes::shops).get(shopId);
}

}  // namespace

// Only the frame and the connections are made here; showEvent() starts the filling. The service
// and the prompts must outlive the page.
DesktopDashboardPage::DesktopDashboardPage(DashboardService& service, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent), service_(service), prompts_(prompts), top_(new PartHolder), body_(new PartHolder) {
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins({});
  layout->setSpacing(0);
  layout->addWidget(top_);
  layout->addSpacing(metric::sectionGap);
  layout->addWidget(body_);
  // Takes up the spare height, so a short body stays at the top instead of spreading out.
  layout->addStretch();
  // The page scrolls rather than squeeze its cards into a window shorter than they are.
  column->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
  Page{column}.attachTo(this);

  // The top row is made again even while the page is hidden, so that its switch agrees with the
  // chosen tab.
  connections_.push_back(service_.tab().changed().connect([this] {
    rebuildTop();
    if (!isVisible()) {
      // Made anew, for the tab then chosen, when the page is next shown.
      clearBody();
      return;
    }
    // The figures are followed only while their tab is shown.
    service_.stats().setShown(!onQuickLinks());
    // Needed even if setShown() has just announced new figures: coming from the quick links there
    // is no figures_ yet, so refreshFigures() returns without drawing.
    rebuildBody();
  }));
  connections_.push_back(service_.stats().changed().connect([this] { refreshFigures(); }));
  connections_.push_back(service_.directory().changed().connect([this] {
    // Dropped before the parties are drawn, or they would come from the old directory. It is
    // dropped while the page is hidden too, so the next use fetches the new one.
    directory_.reset();
    refreshParties();
    if (strip_ && isVisible()) strip_->refresh();
  }));
  // A strip closed yesterday comes back on the new day.
  connections_.push_back(Clock::newDay().connect([this] {
    if (strip_ && isVisible()) strip_->refresh();
  }));
  connections_.push_back(service_.moneyChanged().connect([this] {
    if (strip_ && isVisible()) strip_->refresh();
  }));
  // No check of the tab is needed here, as refreshLinks() returns when there is no links_.
  connections_.push_back(service_.layoutChanged().connect([this] { refreshLinks(); }));
  connections_.push_back(service_.shopId().changed().connect([this] { refreshLinks(); }));
}

DesktopDashboardPage::~DesktopDashboardPage() {
  service_.stats().setShown(false);
  // The handlers capture this page, so none may run once it is gone.
  for (Connection& connection : connections_) connection.disconnect();
}

bool DesktopDashboardPage::onQuickLinks() const {
  return service_.tab().value() == dashboard_tab::quickLinks;
}

// Fetched on first use and kept until the directory reports a change. The reference holds only
// until then, so take it anew for each use rather than store it.
const LedgerDirectory& DesktopDashboardPage::directory() {
  if (!directory_) directory_ = service_.directory().directory();
  return *directory_;
}

void DesktopDashboardPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The flag also holds back resizeEvent(), which has no top row to compare before the first show.
  if (!built_) {
    built_ = true;
    rebuildTop();
  }
  // The frame is drawn first; the figures follow once the events already waiting, the paint among them, are over.
  if (fillPending_) return;
  // Set until the event arrives, so showing, hiding and showing again in quick succession posts
  // one event, not two.
  fillPending_ = true;
  // Qt owns a posted event and deletes it after delivery, so it has to come from new. Events still
  // waiting for a destroyed page are dropped by Qt.
  QCoreApplication::postEvent(this, new QEvent(fillEvent()), Qt::LowEventPriority);
}

bool DesktopDashboardPage::event(QEvent* event) {
  if (event->type() != fillEvent()) return QWidget::event(event);
  // Cleared even if the page was hidden in the meantime; otherwise the next show would post
  // nothing and the body would not be filled.
  fillPending_ = false;
  if (isVisible()) fill();
  return true;
}

QEvent::Type DesktopDashboardPage::fillEvent() {
  // The static registers the number once, so the event posted and the one compared in event() have
  // the same type.
  static const auto type = QEvent::Type(QEvent::registerEventType());
  return type;
}

void DesktopDashboardPage::fill() {
  if (onQuickLinks()) {
    // A holder without a child widget is a body not made yet. Links that already stand are kept
    // when the page comes back.
    if (!body_->findChild<QWidget*>()) rebuildBody();
    return;
  }
  // Coming back brings the figures up to date; the body is made once they are.
  const qint64 before = service_.stats().computations();
  service_.stats().setShown(true);
  // The count tells whether setShown() worked the figures out again. If it goes from 7 to 8 with a
  // body standing, refreshFigures() is taken to have run through the changed signal, and a rebuild
  // would repeat it. If it stays at 7, nothing was redrawn, so the body is made here.
  if (!body_->findChild<QWidget*>() || service_.stats().computations() == before) rebuildBody();
}

void DesktopDashboardPage::hideEvent(QHideEvent* event) {
  // The body is kept, so coming back can show it at once while the figures are brought up to date.
  service_.stats().setShown(false);
  QWidget::hideEvent(event);
}

void DesktopDashboardPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!built_) return;
  // Rebuilds only when the limit is crossed: going from 1179 to 1180 does, going from 1200 to 1300
  // does not.
  if ((top_->width() >= oneLineFrom) != wideTop_) rebuildTop();
  // Only the profit and trend change their arrangement here, so they are made again from the
  // present figures and the alerts and other cards stay.
  if (profit_ && (top_->width() >= dashboard_cards::profitBesideTrendFrom) != profitBeside_) {
    profitBeside_ = !profitBeside_;
    replaceCharts(*profit_, dashboard_cards::profitAndTrend(service_.stats().stats(), service_.stats().range(),
                                                            dashboard_cards::Rights::ofSession(), profitBeside_));
  }
  // Measured by the window, as in refreshLinks(), and not by the top row as above; both places
  // must use the same width or the counts would not match.
  if (links_ && quick_links::columnsFor(window()->width()) != linkColumns_) refreshLinks();
}

void DesktopDashboardPage::chooseRange(const DashboardRange& range) {
  // The alerts and the strip do not depend on the range: only the figures are made again.
  rangeOnly_ = true;
  // The flag reaches only a changed signal sent during this call. refreshFigures() then leaves out
  // both the alerts and the top row.
  service_.stats().setRange(range);
  rangeOnly_ = false;
  // Gives the button the label of the new range, as refreshFigures() did not rebuild the row.
  rebuildTop();
}

void DesktopDashboardPage::showTab(const QString& tab) {
  // Nothing is redrawn here: the page follows the tab's changed signal, so a tab set elsewhere
  // through the service has the same effect.
  service_.setTab(tab);
}

void DesktopDashboardPage::shareDaySummary() {
  // The qualified name is needed, as the plain one would find this method first.
  kelvaro::shareDaySummary(service_, prompts_);
}

QString DesktopDashboardPage::figureOf(const QString& label) const {
  return figureOn(*this, label);
}

// Makes the whole row anew from the present tab, range and width, so it may be called whenever one
// of them changes.
void DesktopDashboardPage::rebuildTop() {
  const bool links = onQuickLinks();
  auto* tabs = new SegmentedChoice({"Dashboard"_tr, "Quick Links"_tr}, links ? 1 : 0, [this](int index) {
    const QString tab = index == 1 ? dashboard_tab::quickLinks : dashboard_tab::dashboard;
    // The switch is still running its press: the page changes once that is over.
    QMetaObject::invokeMethod(this, [this, tab] { showTab(tab); }, Qt::QueuedConnection);
  });
  // In the order of the labels above; index 1 is the quick links in the handler too.
  tabs->setIcons({Icon::dashboard, Icon::grid});
  tabs->setLook(SegmentedChoice::Look::filled);
  QWidget* period = nullptr;
  if (links) {
    auto* customize =
        Button{.label = "Customize"_tr,
               .icon = Icon::edit,
               .onPress =
                   [this] {
                     quick_links::showCustomizeDialog(
                         this, service_, currentShop(service_.store(), service_.shopId().value()).get(), prompts_);
                   },
               .type = ButtonType::text}
            .build();
    auto* allActions = Button{.label = "allActionsTitle"_tr,
                              .icon = Icon::grid,
                              .onPress = [] { AppNavigator::current().push(route::dashboardAllActions); },
                              .type = ButtonType::text}
                           .build();
    period = Row{customize, allActions}.gap(4).build();
  } else {
    period = rangeButton();
  }
  auto* share = Button::action("Share day summary"_tr, Icon::share, [this] { shareDaySummary(); }).build();
  auto* sale = Button{.label = "New Sale (POS)"_tr,
                      .icon = Icon::cart,
                      .onPress = [] { AppNavigator::current().push(route::pos); },
                      .height = metric::controlHeight}
                   .build();
  // Remembered so that resizeEvent() can tell when the other arrangement is due.
  wideTop_ = top_->width() >= oneLineFrom;
  if (wideTop_) {
    top_->setPart(Row{tabs, Space{12}, period, Stretch{}, share, Space{10}, sale}.gap(0).build());
  } else {
    top_->setPart(Flow{tabs, period, share, sale}.gap(12).lineGap(10).build());
  }
}

QWidget* DesktopDashboardPage::rangeButton() {
  // Built without a press handler, because the menu opens below the finished button and so needs
  // its pointer. The click is connected afterwards with the button as context, and that connection
  // ends with the button when the row is replaced.
  Button look = Button::action(service_.stats().range().label(), Icon::calendar, {});
  look.trailingIcon = Icon::arrowDropDown;
  PushButton* button = look.build();
  button->setToolTip("Change the period these figures cover"_tr);
  QObject::connect(button, &QAbstractButton::clicked, button, [this, button] { openRangeMenu(button); });
  return Row{button}.gap(0).build();
}

QWidget* DesktopDashboardPage::openRangeMenu(QWidget* button) {
  const DashboardRange& current = service_.stats().range();
  ChoiceMenu menu;
  for (const DashboardRangePreset preset : presets) {
    // The range is worked out once for the label and again when chosen, so a menu left open past
    // midnight still gives the days as they are at the click.
    menu.entries.push_back({.label = DashboardRange::preset(preset, Clock::now()).label(),
                            .chosen = current.kind() == preset,
                            .onChoose = [this, preset] { chooseRange(DashboardRange::preset(preset, Clock::now())); }});
  }
  menu.entries.push_back(ChoiceMenu::divider());
  menu.entries.push_back(
      {.label = "Custom dates…"_tr, .chosen = current.isCustom(), .onChoose = [this] { pickCustomRange(); }});
  return menu.openBelow(*button);
}

void DesktopDashboardPage::pickCustomRange() {
  const DashboardRange& current = service_.stats().range();
  auto* dialog = new DialogFrame(
      {.title = "Select a date range"_tr, .confirmLabel = "Apply"_tr, .cancelLabel = "Cancel"_tr}, window());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  // Starts with the present range, so Apply without a change sends the same days again. The pair
  // is shared because open() does not wait: both handlers below run after this function has
  // returned, one writing the days and the other reading them.
  auto days =
      std::make_shared<std::pair<QDate, QDate>>(current.start().toLocal().date(), current.end().toLocal().date());
  dialog->setBody(new DateRangeInput("From"_tr, "To"_tr, days->first, days->second, DateBounds{},
                                     [days](QDate from, QDate to) { *days = {from, to}; }));
  dialog->setMaximumSize(540, 640);
  // Only Apply gets here; Cancel leaves the range as it was.
  QObject::connect(dialog, &QDialog::accepted, this, [this, days] {
    chooseRange(DashboardRange::custom(DateTime::fromDate(days->first), DateTime::fromDate(days->second)));
  });
  dialog->open();
  window_size::centreInWindow(*dialog, this);
}

void DesktopDashboardPage::clearBody() {
  // All the pointers into the body are emptied together with it, so no later refresh can reach a
  // widget that was removed.
  imei_ = lowStock_ = deadStock_ = figures_ = profit_ = charts_ = parties_ = recent_ = links_ = nullptr;
  strip_ = nullptr;
  body_->setPart(nullptr);
}

void DesktopDashboardPage::rebuildBody() {
  clearBody();
  if (onQuickLinks()) {
    links_ = new PartHolder;
    // Placed first and filled after, since refreshLinks() writes into links_.
    body_->setPart(links_);
    refreshLinks();
    return;
  }
  // Closing an alert lasts as long as this tab; the stored day keeps it closed when the tab comes back.
  lowStockClosed_ = deadStockClosed_ = false;
  imei_ = new PartHolder;
  // What is safe to spend is worked out from the cash book, for who may open it.
  if (Access::can(permission::accountingView)) {
    strip_ = new TodayStripView(service_.store(), prompts_, [this] {
      // Shop, cash and time are read when this is called, not when the strip is made, so a later
      // refresh works with the present ones.
      return TodaySummary::gatherMoney(service_.store(), service_.shopId().value(), directory(), service_.cashOnHand(),
                                       Clock::now());
    });
  }
  lowStock_ = new PartHolder;
  deadStock_ = new PartHolder;
  figures_ = new PartHolder;
  profit_ = new PartHolder;
  charts_ = new PartHolder;
  parties_ = new PartHolder;
  recent_ = new PartHolder;
  // The order here is the order on the page. An empty widget stands in for the strip when the user
  // may not see it.
  body_->setPart(Column{imei_, strip_ ? static_cast<QWidget*>(strip_) : new QWidget, Space{alertGap}, lowStock_,
                        deadStock_, figures_, Space{metric::sectionGap}, profit_, Space{metric::sectionGap}, charts_,
                        Space{metric::sectionGap}, parties_, Space{metric::sectionGap}, recent_}
                     .gap(0)
                     .build());
  // Fills the alerts and makes the top row again as well, since rangeOnly_ is not set here. The
  // parties come from the directory, not the statistics, and need their own call.
  refreshFigures();
  refreshParties();
}

void DesktopDashboardPage::refreshAlerts() {
  // Stands for all three alert holders, which rebuildBody() makes and clearBody() drops together.
  if (!imei_) return;
  // The copies of an IMEI, the phones running low and those unsold for long are the khata's own.
  if (!Access::can(permission::khataView)) {
    // Emptied rather than left alone, so alerts already shown go away once the right is lost.
    imei_->setPart(nullptr);
    lowStock_->setPart(nullptr);
    deadStock_->setPart(nullptr);
    return;
  }
  DovraService& dovra = service_.store();
  const QString& shopId = service_.shopId().value();
  const DateTime now = Clock::now();
  // The inner coroutine captures nothing and takes all it needs as parameters: those are copied
  // into its frame, while captures would die with the lambda at the first suspension. The QPointer
  // turns null if the page is destroyed while the dialog is open.
  imei_->setPart(withGap(buildImeiConflictAlert(dovra, shopId, [this, &dovra, shopId] {
    [](QPointer<DesktopDashboardPage> page, DovraService* store, UserPrompts* prompts, QString shop) -> QCoro::Task<> {
      co_await showImeiConflictsDialog(page, *store, *prompts, shop);
      // A copy removed changes the phones, and with them the figures; the banner follows them.
      if (page) page->refreshAlerts();
    }(this, &dovra, &prompts_, shopId);
  })));

  QWidget* low = nullptr;
  // The flag covers this body and the stored day covers later ones. The stock is searched only if
  // neither has closed the alert.
  if (!lowStockClosed_ && !DashboardAlerts::dismissedToday(dovra, DashboardAlerts::lowStockKey, now)) {
    if (const auto alert = DashboardAlerts::lowStockAlert(DashboardAlerts::lowStock(dovra, shopId))) {
      low =
          AlertCard{{.colour = QColor(colour::error),
                     .icon = Icon::store,
                     .title = alert->title,
                     .message = alert->message,
                     .actionLabel = QString("Restock"_tr),
                     .onAction = [] { AppNavigator::current().push(route::khataAccessories); },
                     .onDismiss =
                         [this] {
                           // An alert whose closing was not stored stays, to be closed again.
                           if (!tellingFailure(prompts_, [&] {
                                 DashboardAlerts::dismiss(service_.store(), DashboardAlerts::lowStockKey, Clock::now());
                               }))
                             return;
                           lowStockClosed_ = true;
                           lowStock_->setPart(nullptr);
                         }}}
              .build();
    }
  }
  // With no alert this empties the holder, so an earlier one disappears when the stock no longer
  // calls for it.
  lowStock_->setPart(withGap(low));

  QWidget* dead = nullptr;
  if (!deadStockClosed_ && !DashboardAlerts::dismissedToday(dovra, DashboardAlerts::deadStockKey, now)) {
    // Unlike low stock, this depends on the time as well as on the phones.
    if (const auto alert = DashboardAlerts::deadStockAlert(DashboardAlerts::deadStock(dovra, shopId, now), seeCost())) {
      dead = AlertCard{{.colour = QColor(colour::warning),
                        .icon = Icon::hourglass,
                        .title = alert->title,
                        .message = alert->message,
                        .actionLabel = QString("Review"_tr),
                        .onAction = [] { AppNavigator::current().push(route::reportsStockInsights); },
                        .onDismiss =
                            [this] {
                              // An alert whose closing was not stored stays, to be closed again.
                              if (!tellingFailure(prompts_, [&] {
                                    DashboardAlerts::dismiss(service_.store(), DashboardAlerts::deadStockKey,
                                                             Clock::now());
                                  }))
                                return;
                              deadStockClosed_ = true;
                              deadStock_->setPart(nullptr);
                            }}}
                 .build();
    }
  }
  deadStock_->setPart(withGap(dead));
}

void DesktopDashboardPage::refreshFigures() {
  // Nothing is drawn while hidden; fill() brings the page up to date when it is shown again.
  if (!figures_ || !isVisible()) return;
  const DashboardStats& stats = service_.stats().stats();
  const DashboardRange& range = service_.stats().range();
  const dashboard_cards::Rights rights = dashboard_cards::Rights::ofSession();
  const bool costs = rights.cost;
  if (!rangeOnly_) refreshAlerts();
  replaceCharts(*figures_, dashboard_cards::statCards(stats, range, rights));
  // Kept for resizeEvent(), which compares it with the new width to see whether the cards must
  // change places.
  profitBeside_ = top_->width() >= dashboard_cards::profitBesideTrendFrom;
  replaceCharts(*profit_, dashboard_cards::profitAndTrend(stats, range, rights, profitBeside_));
  // The stock's split, its brands and the newest phones only for who may open the khata.
  if (rights.stock) {
    replaceCharts(*charts_, new ResponsiveRowView(dashboard_cards::inventorySplitCard(stats),
                                                  dashboard_cards::stockByBrandCard(stats, costs), 640, 0));
    recent_->setPart(dashboard_cards::recentlyAddedCard(stats, costs));
  } else {
    // Clears cards drawn earlier, in case the user has lost the right to the stock since.
    charts_->setPart(nullptr);
    recent_->setPart(nullptr);
  }
  // A range renewed at midnight shows its new label.
  if (!rangeOnly_) rebuildTop();
}

void DesktopDashboardPage::refreshParties() {
  if (!parties_ || !isVisible()) return;
  // The best customers and suppliers are the parties' own figures.
  if (!Access::can(permission::customersView)) {
    parties_->setPart(nullptr);
    return;
  }
  const auto open = [this](const LedgerPerson& person) {
    // Chosen before the move, so the page opens with this person already set. Without a reports
    // controller the page still opens, but nobody is selected.
    if (ReportsController* reports = service_.reports()) reports->setSelectedPerson(person);
    AppNavigator::current().push(route::reportsLedgerPerson);
  };
  const LedgerDirectory& people = directory();
  // The flag picks the list, true for customers and false for suppliers; both cards open a person
  // in the same way.
  parties_->setPart(new ResponsiveRowView(dashboard_cards::topPartiesCard(people, true, open),
                                          dashboard_cards::topPartiesCard(people, false, open), 640, 0));
}

void DesktopDashboardPage::refreshLinks() {
  if (!links_) return;
  // Held in a local until the grid is made, as candidates() gets only a raw pointer. That pointer
  // is null while no shop is chosen.
  const auto shop = currentShop(service_.store(), service_.shopId().value());
  const auto leaves = quick_links::shown(quick_links::candidates(shop.get()), service_.layout().quickLinks());
  // Stored for resizeEvent(), which makes the grid again only when the number of columns changes.
  linkColumns_ = quick_links::columnsFor(window()->width());
  links_->setPart(quick_links::grid(leaves, linkColumns_, prompts_));
}

}  // namespace kelvaro
