/*
 * Builds the dashboard's cards as widgets from figures already computed. The callers pass in the
 * statistics, the range and the rights, and the builders choose what to show, replace a hidden
 * figure with a dash or leave its line out. `Rights::ofSession` takes the rights from the session
 * once, so cards built from the same value agree with each other. `profitAndTrend` arranges two of
 * the cards, and `recentlyAddedCard` feeds its table from the row model defined above it. The
 * widgets don't follow later changes: new figures or rights need new cards.
 */
#include "desktop/dashboard/dashboard_cards.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/format/pkr_formatter.h"
#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "l10n/app_localizer.h"
#include "l10n/app_trans.h"
#include "modules/dashboard/dashboard_lists.h"
#include "ui/charts/line_chart.h"
#include "ui/charts/trend_chart.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/figure_card.h"
#include "ui/kit/layout.h"
#include "ui/kit/legend_dot.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/share_bar.h"
#include "ui/kit/table.h"
#include "ui/kit/table_rows.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::dashboard_cards {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// Stands for a figure the user may not see or that has no value, so that it can't be mistaken for
// a real zero.
const QString dash = u"—"_s;
// Shared by the figure cards and the trend chart, so that sales and purchases keep one colour
// across the dashboard.
constexpr QRgb salesColour = colour::success;
constexpr QRgb purchasesColour = colour::primary;
constexpr QRgb profitColour = colour::caution;
constexpr int brandsShown = 6;

QString pkr(Rupees amount) {
  return "PKR @v1"_tr.trParams({{"v1", fullAmount(amount)}});
}

// Goes by the kind of the range, not by comparing dates here; it decides between wording such as
// "SOLD TODAY" and "SOLD".
bool isToday(const DashboardRange& range) {
  return range.kind() == DashboardRangePreset::today;
}

QLabel* title(const QString& text) {
  return Text{.text = text, .size = 16, .weight = Weight::bold, .oneLine = true}.build();
}

QLabel* note(const QString& text) {
  auto* label = Text{.text = text, .size = 12, .colour = colour::slate}.build();
  // Keeps the note on a single line, since it stands beside a title or closes a list.
  label->setWordWrap(false);
  return label;
}

// Half away from zero, each share on its own.
qint64 percentOf(qint64 part, qint64 total) {
  // A zero total gives 0 instead of a division by zero. Because shares are rounded separately,
  // they need not add up to 100: 1 and 7 out of 8 are 12.5 and 87.5, shown as 13 and 88.
  return total == 0 ? 0 : std::llround(double(part) * 100.0 / double(total));
}

/// The profit card's lines; the expenses, and the net profit that would tell them, only with their right.
QWidget* heroLines(const DashboardStats& stats, const Rights& rights) {
  // Spend is shown for information and isn't subtracted. With a profit of 9000, a spend of 50000
  // and expenses of 2000, the net profit line reads 7000.
  std::vector<HeroLine> lines;
  if (rights.sales) lines.push_back({u"Sales"_s, pkr(stats.rangeRevenue)});
  lines.push_back({u"Spend"_s, pkr(stats.rangeBoughtCost)});
  if (rights.expenses) {
    lines.push_back({u"Expenses"_s, pkr(stats.rangeExpenses)});
    lines.push_back({u"Net profit"_s, pkr(stats.rangeProfit - stats.rangeExpenses)});
  }
  auto* column = new QWidget;
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins({});
  layout->setSpacing(10);
  for (const HeroLine& line : lines) layout->addWidget(line.build());
  return column;
}

}  // namespace

QString fullAmount(Rupees amount) {
  // Gives the number without the currency; callers put "PKR" before it themselves.
  return PkrFormatter::grouped(amount);
}

Rights Rights::ofSession() {
  // A snapshot: a right granted or withdrawn later has no effect on cards already built from it.
  return {.cost = Access::canSeeCost(),
          .sales = Access::can(permission::salesView),
          .qist = Access::can(permission::installmentsView),
          .expenses = Access::can(permission::expensesView),
          .stock = Access::can(permission::khataView)};
}

// The four cards are always present, whatever the rights, so that the row keeps its shape. Each
// figure is masked by its own right, and a count can show while the cost under it is a dash.
QWidget* statCards(const DashboardStats& stats, const DashboardRange& range, const Rights& rights) {
  // What the stock cost is shown where the stock itself is.
  const bool seeCost = rights.cost && rights.stock;
  // One value per trend point goes into both lists, with zeros where the right is missing, so that
  // the strip's shape gives nothing away.
  std::vector<double> sales;
  std::vector<double> purchases;
  for (const TrendPoint& point : stats.trend) {
    // A hidden figure keeps its card's empty strip, so that the cards side by side stay one height.
    sales.push_back(rights.sales ? double(point.sales) : 0.0);
    purchases.push_back(seeCost ? double(point.purchases) : 0.0);
  }
  const bool today = isToday(range);
  // Where the line must break, it breaks at the dot: each half stays whole.
  const auto whole = [](QString text) { return text.replace(u' ', QChar::Nbsp); };
  // What is late is collected along with what is due: 5000 due today and 7000 late show as 12000
  // to collect. Without the right to instalments the line is empty, as the number of plans would
  // tell something too.
  const QString toCollect =
      !rights.qist ? QString()
                   : whole(QString::number(stats.pendingQistPlans) + u' ' + "plans"_tr) + u"  ·  "_s +
                         whole("To collect today"_tr + u" PKR "_s + fullAmount(stats.qistDueToday + stats.qistLate));
  // For lines that are an amount by themselves; counts are masked with the bare dash.
  const QString hidden = u"PKR "_s + dash;
  return FigureCardRow{
      {
          {.label = "IN STOCK"_tr,
           .value = rights.stock ? QString::number(stats.inStockCount) : dash,
           .subLine = "PKR @v1 at cost"_tr.trParams({{"v1", seeCost ? fullAmount(stats.inStockCost) : dash}}),
           .icon = Icon::store,
           .colour = colour::primary,
           .tint = QColor(colour::lightBlue)},
          {.label = today ? u"SOLD TODAY"_s : u"SOLD"_s,
           .value = rights.sales ? QString::number(stats.rangeSoldCount) : dash,
           .subLine = rights.sales ? pkr(stats.rangeRevenue) : hidden,
           .icon = Icon::cart,
           .colour = salesColour,
           .trend = std::move(sales)},
          {.label = today ? u"BOUGHT TODAY"_s : u"BOUGHT"_s,
           .value = rights.stock ? QString::number(stats.rangeBoughtCount) : dash,
           .subLine = seeCost ? pkr(stats.rangeBoughtCost) : hidden,
           .icon = Icon::shipping,
           .colour = purchasesColour,
           .trend = std::move(purchases)},
          {.label = "PENDING QIST"_tr,
           .value = rights.qist ? u"PKR "_s + fullAmount(stats.pendingQistAmount) : hidden,
           .subLine = toCollect,
           .icon = Icon::event,
           .colour = colour::warning},
      }}
      .build();
}

// The profit isn't masked here, so the caller must check the right to cost first, as
// `profitAndTrend` does. `rights` only settles the lines under the figure.
QWidget* profitCard(const DashboardStats& stats, const DashboardRange& range, const Rights& rights) {
  QFont spaced = textFont(11.5, Weight::bold);
  spaced.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
  auto* heading = Text{.text = isToday(range) ? u"TODAY'S PROFIT"_s : u"PROFIT"_s,
                       .size = 11.5,
                       .weight = Weight::bold,
                       .colour = colour::onPrimaryMuted}
                      .build();
  heading->setFont(spaced);
  atLineStart(heading);
  // A profit of zero also gets the plus. For a loss nothing is added here, and the sign comes from
  // the formatted amount.
  const QString profit = (stats.rangeProfit >= 0 ? u"+"_s : QString()) + pkr(stats.rangeProfit);
  auto* figure =
      atLineStart(Text{.text = profit, .size = 30, .weight = Weight::extraBold, .colour = colour::onPrimary}.build());
  // The figure is a label apart from its heading, so a screen reader is given both together.
  figure->setAccessibleName(heading->text() + u": "_s + profit);
  // A bar with a share of zero shows only its track, which serves here as a thin, half-clear line.
  auto* divider = new ShareBar(0, colour::onPrimaryMuted, 1, 0x40FFFFFF);
  return HeroCard{
      Column{heading, Space{8}, figure, Space{6},
             Text{.text = "Sale price minus cost, on phones sold @v1."_tr.trParams({{"v1", range.lowerLabel()}}),
                  .size = 13,
                  .colour = colour::onPrimaryMuted},
             Space{18}, divider, Space{14}, heroLines(stats, rights), Stretch{}}
          .gap(0)}
      .build();
}

QWidget* trendCard(const DashboardStats& stats, const DashboardRange& range, const Rights& rights) {
  const bool seeCost = rights.cost;
  QStringList labels;
  LineChart::Series sales{QColor(salesColour), {}};
  LineChart::Series purchases{QColor(purchasesColour), {}};
  LineChart::Series profit{QColor(profitColour), {}};
  // Each point adds one label and one value to every series, so a value's position always matches
  // its label. Series the user may not see are filled as well and simply not handed to the chart.
  for (const TrendPoint& point : stats.trend) {
    labels << point.label;
    sales.values.push_back(double(point.sales));
    purchases.values.push_back(double(point.purchases));
    profit.values.push_back(double(point.profit));
  }
  // What was spent on stock is a cost: without that right the trend shows the sales alone.
  std::vector<LineChart::Series> series;
  std::vector<LegendDot> dots;
  // A series and its legend dot are added under the same condition, so the legend names just the
  // lines that are drawn.
  if (rights.sales) {
    series.push_back(std::move(sales));
    dots.push_back({salesColour, "Sales"_tr});
  }
  if (seeCost) {
    series.push_back(std::move(purchases));
    series.push_back(std::move(profit));
    dots.push_back({purchasesColour, "Purchases"_tr});
    dots.push_back({profitColour, "Profit"_tr});
  }
  // With neither right there is nothing to draw. An empty widget is returned instead of null, so
  // that the caller can put it in a layout without a check.
  if (series.empty()) return new QWidget;
  auto* chart = new LineChart(labels, std::move(series), 220);
  // A repaint of the chart stays inside it.
  chart->setAttribute(Qt::WA_OpaquePaintEvent, false);

  QWidget* legend = Legend{std::move(dots)}.build();

  auto* period = note(range.lowerLabel());
  period->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
  return Card{Column{Row{title(seeCost ? "Sales, purchases & profit"_tr : "Sales"_tr), period}.stretch(0, 1), Space{16},
                     chart, Space{12}, legend, Stretch{}}
                  .gap(0)}
      .build();
}

QWidget* profitAndTrend(const DashboardStats& stats, const DashboardRange& range, const Rights& rights,
                        bool sideBySide) {
  // Without the right to cost the profit card isn't built at all, and the trend takes the whole
  // width whatever `sideBySide` says.
  if (!rights.cost) return trendCard(stats, range, rights);
  QWidget* profit = profitCard(stats, range, rights);
  QWidget* trend = trendCard(stats, range, rights);
  if (!sideBySide) return Column{profit, trend}.gap(metric::sectionGap).build();
  // Both cards get the same fixed height, so that their lower edges meet though their contents
  // differ. Stacked cards keep their natural heights.
  profit->setFixedHeight(profitRowHeight);
  trend->setFixedHeight(profitRowHeight);
  // Divides the width 2 to 3: of 1000 px left after the gap, the profit card takes 400 and the
  // trend 600.
  return Row{profit, trend}.gap(metric::sectionGap).stretch(0, 2).stretch(1, 3).build();
}

QWidget* inventorySplitCard(const DashboardStats& stats) {
  const qint64 inStock = stats.inStockCount;
  const qint64 sold = stats.phonesSold;
  const qint64 total = inStock + sold;
  // A shop without phones shows the bare track.
  const auto part = [](qint64 count) { return std::max<qint64>(count, 0); };
  // The slices pass through `part`, so a negative count draws nothing, while the number in the
  // middle is the plain sum of the two counts.
  auto* ring = new RingChart({{.label = "In stock"_tr, .colour = QColor(colour::primary), .value = part(inStock)},
                              {.label = "Sold"_tr, .colour = QColor(colour::success), .value = part(sold)}},
                             u"phones"_s, QString::number(total));
  ring->setFixedSize(130, 130);
  ring->setShape({.band = 20, .hole = 42, .gap = 2, .valueFirst = true});
  // The card shows the shares beside the ring; the ring itself answers no pointer.
  ring->setAttribute(Qt::WA_TransparentForMouseEvents);
  // Builds a legend line with count and share: 30 in stock and 10 sold give 75% and 25%. The
  // share's fixed width keeps the figures of both lines in one column.
  const auto splitRow = [total](QRgb tone, const QString& label, qint64 count) {
    auto* share = Text{.text = QString::number(percentOf(count, total)) + u'%', .colour = colour::slate}.build();
    share->setFixedWidth(36);
    share->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    auto* line =
        Row{Text{.text = u"●"_s, .size = 10, .colour = tone}, Space{10}, Text{.text = label, .oneLine = true}.build(),
            // The room after the count shared with the label's side, so that a narrow card keeps the two
            // apart.
            Space{6}, Text{.text = QString::number(count), .weight = Weight::bold}, Space{6}, share}
            .gap(0)
            .stretch(2, 1)
            .build();
    // The dot, label and count are separate labels, so the line carries a name that joins what
    // belongs together.
    line->setAccessibleName(label + u": "_s + QString::number(count));
    return line;
  };
  return Card{
      Column{
          title("Inventory split"_tr), Space{20},
          Row{ring, Space{28},
              Column{splitRow(colour::primary, "In stock"_tr, inStock), splitRow(colour::success, "Sold"_tr, sold)}.gap(
                  14)}
              .gap(0)
              .stretch(2, 1),
          Stretch{}}
          .gap(0)}
      .build();
}

QWidget* stockByBrandCard(const DashboardStats& stats, bool seeCost) {
  const auto& brands = stats.stockByBrand;
  // Takes the first brands in the order given; nothing is sorted here, so the order of
  // `stockByBrand` decides which ones appear.
  const size_t shown = std::min<size_t>(brands.size(), brandsShown);
  // The largest value shown becomes the full bar: beside a brand worth 300000, one worth 150000
  // fills half. Starting from 1 keeps the division below valid when there are no brands or their
  // values are all zero.
  Rupees scale = 1;
  for (size_t i = 0; i < shown; ++i) scale = std::max(scale, brands[i].value);
  scale = std::clamp<Rupees>(scale, 1, 1'073'741'824);

  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins({});
  column->setSpacing(0);
  column->addWidget(
      Row{title("Stock value by brand"_tr), Button{.label = "View stock"_tr,
                                                   .onPress = [] { AppNavigator::current().push(route::khata); },
                                                   .type = ButtonType::text}}
          .stretch(0, 1)
          .build());
  column->addSpacing(8);
  for (size_t i = 0; i < shown; ++i) {
    const BrandStock& brand = brands[i];
    // Without the right to cost the amount becomes a dash and the bar below is drawn empty,
    // because its length would otherwise reveal how the brands compare. The phone count stays
    // visible.
    const QString value = "PKR @v1"_tr.trParams({{"v1", seeCost ? fullAmount(brand.value) : dash}});
    auto* amount = Text{.text = value, .weight = Weight::bold}.build();
    amount->setWordWrap(false);
    // Keeps the currency before the number when the interface runs from right to left.
    amount->setLayoutDirection(Qt::LeftToRight);
    const QString count = (brand.count == 1 ? "@n phone"_tr : "@n phones"_tr).trParams({{"n", brand.count}});
    auto* entry =
        Column{Row{Text{.text = brand.brand, .size = 14, .weight = Weight::semiBold, .oneLine = true}.build(), amount}
                   .stretch(0, 1),
               Space{4},
               new ShareBar(seeCost ? double(brand.value) / double(scale) : 0, colour::primary, 6, colour::lightBlue),
               Space{2}, Text{.text = count, .size = 12, .colour = colour::slate}}
            .gap(0)
            .build();
    entry->setAccessibleName(brand.brand + u": "_s + value);
    column->addSpacing(10);
    column->addWidget(entry);
  }
  // Nine brands end with "+3 more brands" and seven with the singular "+1 more brand"; six or
  // fewer get no such line.
  if (brands.size() > brandsShown) {
    const auto more = qint64(brands.size() - brandsShown);
    column->addSpacing(12);
    column->addWidget(note(more == 1 ? u"+1 more brand"_s : "+@v1 more brands"_tr.trParams({{"v1", more}})));
  }
  column->addStretch();
  return Card{list}.build();
}

QWidget* topPartiesCard(const LedgerDirectory& directory, bool customers,
                        std::function<void(const LedgerPerson&)> open) {
  const auto top = DashboardLists::topParties(customers ? directory.customers() : directory.suppliers());
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins({});
  column->setSpacing(0);
  // Customers and suppliers differ only in texts, colours and this route. The button's handler
  // keeps a copy of the route, since it runs long after this function has returned.
  const QString& ledger = customers ? route::reportsLedgerCustomers : route::reportsLedgerSuppliers;
  column->addWidget(Row{title(customers ? "Top customers"_tr : "Top suppliers"_tr),
                        Button{.label = "View all"_tr,
                               .onPress = [ledger] { AppNavigator::current().push(ledger); },
                               .type = ButtonType::text}}
                        .stretch(0, 1)
                        .build());
  column->addSpacing(4);
  // An empty list gets a sentence instead of rows; the heading and its button stay.
  if (top.empty()) {
    auto* none = Text{.text = customers ? "No sales to customers yet."_tr : "No purchases from suppliers yet."_tr,
                      .colour = colour::slate}
                     .build();
    none->setAlignment(Qt::AlignCenter);
    column->addSpacing(24);
    column->addWidget(none);
    column->addSpacing(24);
  }
  int rank = 0;
  for (const TopParty& party : top) {
    // The row's tap handler keeps this reference, not a copy, so the person must stay in memory
    // for as long as the row can be tapped.
    const LedgerPerson& person = *party.person;
    std::optional<QString> owes;
    // Only a positive balance gets a note; a settled or overpaid account shows none.
    if (person.outstanding() > 0)
      owes = (customers ? "owes"_tr : "you owe"_tr) + u" PKR "_s + PkrFormatter::formatNoPrefix(person.outstanding());
    // Ranks follow the order returned by `topParties`, counting from 1; equal parties still get
    // different numbers.
    column->addWidget(new RankedLine({.rank = ++rank,
                                      .name = person.name(),
                                      .share = party.share,
                                      .barColour = customers ? colour::success : colour::secondary,
                                      .figure = u"PKR "_s + PkrFormatter::formatNoPrefix(person.totalAmount()),
                                      .note = owes,
                                      .onTap = [open, &person] { open(person); }}));
  }
  column->addStretch();
  return Card{list}.build();
}

namespace {

/// The newest phones as table rows.
class RecentPhoneRows final : public TableRows<Shared<PhoneRecord>> {
public:
  // These are column positions and must match the order of the columns in `recentlyAddedCard`.
  // `columnCount_` must stay last, since its value is the number of columns passed to the base.
  enum Column { phone, bought, status, value, columnCount_ };

  RecentPhoneRows(std::vector<Shared<PhoneRecord>> phones, bool seeCost, QObject* owner)
      : TableRows(columnCount_), seeCost_(seeCost) {
    // The owner deletes the model along with the card, so nobody else has to.
    setParent(owner);
    showRows(std::move(phones));
  }

  QVariant data(const QModelIndex& index, int role) const override {
    // An index outside the rows gives an empty value; without this test `rowAt` would be asked for
    // a row that isn't there.
    if (!holds(index)) return {};
    const PhoneRecord& record = *rowAt(index.row());
    const DashboardLists::PhoneStatus state = DashboardLists::statusOf(record);
    switch (index.column()) {
      case Column::phone:
        if (role == Qt::DisplayRole) return (record.brand + u' ' + record.model).trimmed();
        if (role == TableRole::secondLine) return record.imei.isEmpty() ? u"No IMEI"_s : record.imei;
        // Only the phone's name column asks for a bold font; the other columns fall through to the
        // empty value at the end and keep the view's own font.
        if (role == Qt::FontRole) {
          QFont bold;
          bold.setBold(true);
          return bold;
        }
        break;
      case Column::bought:
        if (role == Qt::DisplayRole) {
          // Converted before the day is taken, as the date can differ: 20:00 UTC on the 4th is
          // already the 5th at UTC+5.
          const DateTime day = record.buyDate.toLocal();
          return QString::number(day.day()) + u' ' + AppLocalizer::monthShort(day.month()) + u' ' +
                 QString::number(day.year());
        }
        break;
      case Column::status:
        if (role == Qt::DisplayRole) return statusText(state);
        // Sent as a plain integer, which a `QVariant` holds without the enum being registered.
        if (role == TableRole::pillTone) return static_cast<int>(toneOf(state));
        break;
      case Column::value:
        if (role == Qt::DisplayRole) {
          // `valueOf` is told whether cost may be seen and can return nothing; the cell then shows
          // a dash after the currency.
          const auto worth = DashboardLists::valueOf(record, seeCost_);
          return "PKR @v1"_tr.trParams({{"v1", worth ? fullAmount(*worth) : dash}});
        }
        break;
      default:
        break;
    }
    return {};
  }

private:
  static QString statusText(DashboardLists::PhoneStatus state) {
    // There is no default case, so a compiler that checks enum switches can point out a status
    // added later. In stock leaves the switch and takes the final return.
    switch (state) {
      case DashboardLists::PhoneStatus::returned:
        return "Returned"_tr;
      case DashboardLists::PhoneStatus::qist:
        return "Qist"_tr;
      case DashboardLists::PhoneStatus::sold:
        return "Sold"_tr;
      case DashboardLists::PhoneStatus::inStock:
        break;
    }
    return "In stock"_tr;
  }
  static PillTone toneOf(DashboardLists::PhoneStatus state) {
    // Must be kept in step with `statusText`, as the two together make up one pill.
    switch (state) {
      case DashboardLists::PhoneStatus::returned:
        return PillTone::danger;
      case DashboardLists::PhoneStatus::qist:
        return PillTone::warning;
      case DashboardLists::PhoneStatus::sold:
        return PillTone::neutral;
      case DashboardLists::PhoneStatus::inStock:
        break;
    }
    return PillTone::success;
  }

  // Fixed when the model is made; a change of rights needs a new card.
  bool seeCost_;
};

}  // namespace

QWidget* recentlyAddedCard(const DashboardStats& stats, bool seeCost) {
  auto* header = Row{title("Recently Added"_tr), Button{.label = "View khata"_tr,
                                                        .icon = Icon::arrowForward,
                                                        .onPress = [] { AppNavigator::current().push(route::khata); },
                                                        .type = ButtonType::text}}
                     .stretch(0, 1)
                     .build();
  auto* empty = Text{.text = "No phones yet"_tr, .colour = colour::slate}.build();
  // Centred with 32 px above and below, so that a table without phones still looks like a filled
  // area.
  empty->setAlignment(Qt::AlignCenter);
  empty->setContentsMargins(0, 32, 0, 32);
  // Made before the table because the row model needs it as its owner; the table itself joins its
  // layout afterwards.
  auto* holder = new QWidget;
  // Sorting is off in every column, so the rows stay in the order of `recentPhones`. Activating a
  // row opens the khata as a whole, not that phone, which is why the row number is ignored.
  auto* card = TableCard{.columns = {{.title = "PHONE"_tr, .flex = 3, .kind = CellKind::twoLines, .sortable = false},
                                     {.title = "BOUGHT"_tr, .flex = 2, .sortable = false},
                                     {.title = "STATUS"_tr, .flex = 2, .kind = CellKind::pill, .sortable = false},
                                     {.title = "VALUE"_tr, .flex = 2, .kind = CellKind::amount, .sortable = false}},
                         .model = new RecentPhoneRows(stats.recentPhones, seeCost, holder),
                         .minimumWidth = 640,
                         .onActivate = [](int) { AppNavigator::current().push(route::khata); },
                         .emptyState = empty,
                         .toolbar = header}
                   .build();
  auto* layout = new QVBoxLayout(holder);
  layout->setContentsMargins({});
  layout->addWidget(card);
  return holder;
}

}  // namespace kelvaro::dashboard_cards
