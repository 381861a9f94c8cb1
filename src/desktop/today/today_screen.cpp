#include "desktop/today/today_screen.h"

#include <QLabel>
#include <QPointer>
#include <map>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/util/off_thread.h"
#include "desktop/dashboard/dashboard_service.h"
#include "l10n/app_trans.h"
#include "l10n/held_language.h"
#include "modules/books/shop_books.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "modules/reports/hub/hub_data.h"
#include "platform/clock.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/kpi_strip.h"
#include "ui/kit/layout.h"
#include "ui/kit/page_scaffold.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

QString money(Rupees amount) {
  return PkrFormatter::format(amount);
}

/// One line of a card: its label with a hint below it, its value at the end, and the way to its page.
struct Line {
  QString label;
  QString value;
  QString hint;
  QRgb hintColour = ui::colour::slate;
  QString link;
  QRgb valueColour = ui::colour::ink;
  /// The right that shows the figure elsewhere; without one, the right of the page `link` opens.
  QString right = {};

  bool mayBeSeen() const { return !right.isEmpty() ? Access::can(right) : link.isEmpty() || Access::canOpen(link); }
};

}  // namespace

TodayScreen::TodayScreen(TodaySources sources, QWidget* parent) : QWidget(parent), sources_(std::move(sources)) {
  using namespace ui;
  body_ = new PartHolder;
  const DateTime now = Clock::now();
  PageScaffold{.title = "Today"_tr,
               .subtitle = DateFormatter::toDisplay(now) + u" · "_s + "Everything for today"_tr,
               .icon = Icon::sun,
               .children = {body_},
               .maxWidth = 900}
      .attachTo(this, true);
  const auto follow = [this] {
    stale_ = true;
    if (isVisible()) refresh();
  };
  watching_.push_back(sources_.dashboard.moneyChanged().connect(follow));
  watching_.push_back(sources_.books.directory().changed().connect([this, follow] {
    // The figures shown already stand on this directory when the page was worked out after the change: shown
    // right after a sale, for one.
    if (isVisible() && !stale_ && sources_.books.directory().directory() == shownLedger_.lock()) return;
    follow();
  }));
  watching_.push_back(Clock::newDay().connect([this, follow] {
    daily_.reset();
    follow();
  }));
}

TodayScreen::~TodayScreen() {
  for (Connection& connection : watching_) connection.disconnect();
}

void TodayScreen::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // What changed while the page was hidden.
  refresh();
}

void TodayScreen::refresh() {
  const DateTime now = Clock::now();
  // The daily report is made on the pool while the rest is gathered here.
  runDaily(now);
  TodayFigures::prepare(sources_.books, now);
  const auto ledger = sources_.books.directory().directory();
  shownLedger_ = ledger;
  const QString shopId = sources_.books.shopId().value();
  const bool seesCost = Access::can(permission::khataSeeBuyPrice);
  figures_ = TodayFigures::gather({.dovra = sources_.books.store(),
                                   .invoices = sources_.books.invoices(),
                                   .ledger = *ledger,
                                   .warranties = sources_.books.warranty(),
                                   .sync = sources_.sync,
                                   .prompts = sources_.prompts,
                                   .shopId = shopId,
                                   .cashOnHand = sources_.dashboard.cashOnHand(),
                                   .seesCost = seesCost,
                                   .stockLevels = shopId.isEmpty() ? nullptr : &sources_.books.stock().levels(shopId)},
                                  now);
  // The figures shown before stay until the new report is there.
  if (daily_) figures_.takeDaily(*daily_, seesCost);
  stale_ = false;
  body_->setPart(build());
}

QCoro::Task<> TodayScreen::runDaily(DateTime now) {
  const QPointer<TodayScreen> self(this);
  const quint64 run = ++dailyRun_;
  const bool seesCost = Access::can(permission::khataSeeBuyPrice);
  const Language language = AppLocalizer::shownLanguage();
  DailyFigures daily = co_await offUiThread([hub = sources_.books.hub().load(), now, seesCost, language] {
    const HeldLanguage held(language);
    return TodayFigures::daily(*hub, now, seesCost);
  });
  if (!self || run != dailyRun_) co_return;
  daily_ = daily;
  figures_.takeDaily(daily, seesCost);
  if (!strip_ || !ui::KpiStrip{.items = tiles()}.showOn(strip_)) body_->setPart(build());
}

std::vector<ui::KpiItem> TodayScreen::tiles() const {
  using namespace ui;
  const TodayFigures& f = figures_;
  const bool seesCost = Access::can(permission::khataSeeBuyPrice);
  // Until today's daily report is first made, its tiles say that it is being made.
  const auto daily = [this](Rupees amount) { return daily_ ? money(amount) : QString(u"…"_s); };

  // Each tile only for who may see the same figure on its own page.
  std::vector<KpiItem> tiles;
  if (Access::can(permission::salesView)) {
    tiles.push_back({.label = "Sales today"_tr, .value = daily(f.sales), .icon = Icon::trendingUp});
  }
  if (seesCost) {
    tiles.push_back({.label = "Purchases today"_tr,
                     .value = daily(f.purchases),
                     .icon = Icon::shipping,
                     .colour = QColor(colour::secondary)});
  }
  if (seesCost) {
    tiles.push_back({.label = "Profit today"_tr,
                     .value = daily(f.profit),
                     .icon = Icon::money,
                     .colour = QColor(f.profit < 0 ? colour::error : colour::success)});
  }
  if (Access::can(permission::expensesView)) {
    tiles.push_back({.label = "Expenses today"_tr,
                     .value = daily(f.expenses),
                     .icon = Icon::wallet,
                     .colour = QColor(colour::warning)});
  }
  if (!Access::can(permission::installmentsView)) return tiles;
  tiles.push_back({.label = "Qist to collect today"_tr,
                   .value = money(f.qist.dueToday + f.qist.overdue),
                   .icon = Icon::event,
                   .colour = QColor(f.qist.overdue >= 1 ? colour::error : colour::primary),
                   .hint = f.qist.plansDue == 0 ? QString("Nobody to collect from"_tr)
                                                : QString::number(f.qist.plansDue) + u' ' + "plans"_tr});
  tiles.push_back({.label = "Qist collected today"_tr,
                   .value = money(f.qist.collected),
                   .icon = Icon::checkCircle,
                   .colour = QColor(colour::success),
                   .hint = QString::number(f.qist.payments) + u' ' + "payments"_tr});
  return tiles;
}

QWidget* TodayScreen::build() {
  using namespace ui;
  const TodayFigures& f = figures_;
  const TodaySummary& s = f.summary;

  const auto lines = [this](const std::vector<Line>& shown) {
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setContentsMargins({});
    stack->setSpacing(10);
    for (const Line& line : shown) {
      if (!line.mayBeSeen()) continue;
      QLabel* value = Text{.text = line.value, .size = 15, .weight = Weight::bold, .colour = line.valueColour}.build();
      value->setAccessibleName(line.label + u": "_s + line.value);
      std::vector<Item> parts{Column{Text{.text = line.label, .weight = Weight::semiBold}.build(),
                                     Text{.text = line.hint, .size = 12, .colour = line.hintColour}.build()}
                                  .gap(2)
                                  .build(),
                              Stretch{}, value};
      auto* row = new QWidget;
      auto* box = new QHBoxLayout(row);
      box->setContentsMargins({});
      box->setSpacing(12);
      for (const Item& part : parts) part.addTo(*box);
      if (!line.link.isEmpty()) {
        auto* go = Button{.label = {},
                          .icon = Icon::chevronRight,
                          .onPress = [this, link = line.link] { sources_.open(link); },
                          .type = ButtonType::text,
                          .text = QColor(colour::slate)}
                       .build();
        go->setFixedSize(32, 32);
        go->setToolTip(line.label);
        go->setAccessibleName(line.label);
        box->addWidget(go);
      }
      stack->addWidget(row);
    }
    return column;
  };

  // What is safe to spend this week.
  const Rupees safe = s.safeToSpend();
  auto* safeColumn = new QWidget;
  auto* safeLines = new QVBoxLayout(safeColumn);
  safeLines->setContentsMargins({});
  safeLines->setSpacing(6);
  safeLines->addWidget(Text{.text = "Safe to spend this week"_tr, .weight = Weight::semiBold}.build());
  QLabel* safeValue = Text{.text = money(safe),
                           .size = 26,
                           .weight = Weight::extraBold,
                           .colour = safe < 0 ? colour::error : colour::primary}
                          .build();
  safeValue->setAccessibleName(QString("Safe to spend this week"_tr) + u": "_s + money(safe));
  safeLines->addWidget(safeValue);
  QLabel* breakdown =
      Text{.text = QString("Cash & bank"_tr) + u' ' + money(s.cashOnHand) + u"  +  "_s + "cheques to bank"_tr + u' ' +
                   money(s.chequesToBank) + u"\n−  "_s + "supplier payments due"_tr + u' ' + money(s.payablesThisWeek) +
                   u"  −  "_s + "cheques to pay"_tr + u' ' + money(s.chequesToPay),
           .size = 12.5,
           .colour = colour::slate}
          .build();
  breakdown->setObjectName(u"safeBreakdown"_s);
  safeLines->addWidget(breakdown);
  if (safe < 0) {
    QLabel* warning = Text{.text = "You are short for this week’s bills. Collect before you buy stock."_tr,
                           .size = 12.5,
                           .colour = colour::error}
                          .build();
    warning->setWordWrap(true);
    safeLines->addWidget(warning);
  }
  auto* safeCard = Card{safeColumn, 18}.build();

  auto* qist = SectionCard{"Qist"_tr,
                           lines({{"To collect today"_tr, money(f.qist.dueToday), "Falls due today"_tr, colour::slate,
                                   route::khata, colour::ink, permission::installmentsView},
                                  {"Late (overdue)"_tr, money(f.qist.overdue),
                                   f.qist.overdue < 1 ? QString("Nothing late"_tr) : QString("Collect these first"_tr),
                                   f.qist.overdue < 1 ? colour::hint : colour::error, route::khata, colour::ink,
                                   permission::installmentsView},
                                  {"Collected today"_tr, money(f.qist.collected),
                                   QString::number(f.qist.payments) + u' ' + "payments"_tr, colour::slate, route::khata,
                                   colour::ink, permission::installmentsView},
                                  {"Qist still pending"_tr, money(f.qistPending), "All plans together"_tr,
                                   colour::slate, route::khata, colour::ink, permission::installmentsView}})}
                   .build();
  auto* week =
      SectionCard{
          "This week"_tr,
          lines(
              {{"Payments to suppliers"_tr, money(s.payablesThisWeek),
                s.payablesOverdue < 1 ? QString("Nothing overdue"_tr) : money(s.payablesOverdue) + u' ' + "overdue"_tr,
                s.payablesOverdue < 1 ? colour::slate : colour::error, route::accountsPayables},
               {"Cheques"_tr, money(s.chequesToBank) + u" / "_s + money(s.chequesToPay),
                s.chequesOverdue < 1 ? QString("To bank / to pay"_tr)
                                     : QString::number(s.chequesOverdue) + u' ' + "past their date"_tr,
                s.chequesOverdue < 1 ? colour::slate : colour::error, route::accountsCheques},
               {"Loans"_tr, money(f.loansGiven) + u" / "_s + money(f.loansTaken),
                f.loansOverdue < 1 ? QString("Owed to you / you owe"_tr)
                                   : QString::number(f.loansOverdue) + u' ' + "past their date"_tr,
                f.loansOverdue < 1 ? colour::slate : colour::error, route::accountsLoans},
               {"Customers owe you"_tr, money(s.customersOwe),
                s.receivablesThisWeek < 1 ? QString() : money(s.receivablesThisWeek) + u' ' + "scheduled to collect"_tr,
                colour::slate, route::reportsAging}})}
          .build();
  const auto count = [](qint64 n) { return n == 0 ? colour::hint : colour::warning; };
  auto* attention = SectionCard{"Needs attention"_tr, lines({{.label = "Low or out of stock"_tr,
                                                              .value = QString::number(s.lowStockCount),
                                                              .link = route::reportsStockInsights,
                                                              .valueColour = count(s.lowStockCount),
                                                              .right = permission::khataView},
                                                             {.label = "Warranties ending soon"_tr,
                                                              .value = QString::number(s.warrantiesEndingSoon),
                                                              .link = route::salesWarranty,
                                                              .valueColour = count(s.warrantiesEndingSoon)}})}
                        .build();

  auto* alerts = new QWidget;
  auto* alertLines = new QVBoxLayout(alerts);
  alertLines->setContentsMargins({});
  alertLines->setSpacing(10);
  if (s.alerts.empty()) {
    QLabel* none =
        Text{.text = "Nothing risky — no below-cost sales, cancellations or deletions."_tr, .colour = colour::slate}
            .build();
    none->setWordWrap(true);
    alertLines->addWidget(none);
  } else {
    for (size_t i = 0; i < s.alerts.size() && i < 8; ++i) {
      const TodayAlert& alert = s.alerts[i];
      QLabel* summary = Text{.text = alert.summary}.build();
      summary->setWordWrap(true);
      QString when = DateFormatter::toDisplay(alert.at);
      if (alert.userName && !alert.userName->isEmpty()) when += u" · "_s + *alert.userName;
      alertLines->addWidget(
          Row{iconLabel(alert.action == u"sale.below_cost" ? Icon::trendingDown : Icon::warning, 18, colour::warning),
              Column{summary, Text{.text = when, .size = 12, .colour = colour::slate}.build()}.gap(2)}
              .align(Qt::AlignTop)
              .stretch(1, 1)
              .build());
    }
    alertLines->addWidget(Button{.label = "Open the activity log"_tr,
                                 .icon = Icon::arrowForward,
                                 .onPress = [this] { sources_.open(route::accountsAuditLog); },
                                 .type = ButtonType::text}
                              .build(),
                          0, Qt::AlignLeading);
  }
  auto* look = SectionCard{"Worth a look (last 7 days)"_tr, alerts}.build();

  // The money at hand is the cash book's, the risky actions the activity log's: each for who may open them.
  std::vector<Item> main;
  if (Access::can(permission::accountingView)) {
    main.push_back(safeCard);
  } else {
    delete safeCard;
  }
  if (Access::can(permission::installmentsView)) {
    main.push_back(qist);
  } else {
    delete qist;
  }
  // Its lines are the cash book's and the aging report's.
  if (Access::canOpen(route::accountsPayables) || Access::canOpen(route::reportsAging)) {
    main.push_back(week);
  } else {
    delete week;
  }
  std::vector<Item> side{attention};
  if (Access::canOpen(route::accountsAuditLog)) {
    side.push_back(look);
  } else {
    delete look;
  }
  auto* columns = TwoCol{.main = std::move(main), .side = std::move(side), .sideWidth = 0}.build();
  columns->setShares(11, 9);
  strip_ = KpiStrip{.items = tiles()}.build();
  return Column{strip_, columns}.gap(metric::sectionGap).build();
}

QString TodayScreen::valueOf(const QString& label) const {
  for (const QLabel* value : findChildren<QLabel*>()) {
    if (value->accessibleName() == label + u": "_s + value->text()) return value->text();
  }
  return {};
}

}  // namespace kelvaro
