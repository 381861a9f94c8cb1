/*
 * Turns a period's profit slots and ranked phone models into the widgets of the metric trends, and
 * into the rows of the printed report. The free functions pick a metric's value and units out of a
 * slot, and both the growth chips and the card build on them, so that they read a slot the same
 * way. The card keeps the chosen metric, the "Show all" state and the last data it was given. Each
 * setter stores its change and then builds the whole body anew from that state, so no widget is
 * updated in place. Model rows, totals and averages are worked out on demand from the same state,
 * which lets the screen and the report share them.
 */
#include "desktop/reports/profit_trends.h"

#include <QFont>
#include <cmath>

#include "core/format/pkr_formatter.h"
#include "documents/lists/list_document.h"
#include "l10n/app_trans.h"
#include "platform/stable_sort.h"
#include "ui/kit/button.h"
#include "ui/kit/card.h"
#include "ui/kit/chip.h"
#include "ui/kit/filter_sheet.h"
#include "ui/kit/layout.h"
#include "ui/kit/pill.h"
#include "ui/kit/table.h"
#include "ui/kit/table_rows.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// How many models the table lists while "Show all" is off; the totals row comes on top of these
// and still sums every model.
constexpr int modelsShown = 5;
constexpr ProfitMetric metrics[] = {ProfitMetric::sales, ProfitMetric::profit, ProfitMetric::purchases};

// Average per unit, rounded half away from zero: 1001 over 2 units gives 501, and -1001 over 2
// gives -501. Zero units give 0, which avoids the division by zero.
qint64 roundedShare(qint64 amount, qint64 units) {
  return units == 0 ? 0 : std::llround(double(amount) / double(units));
}

QString unitsWord(ProfitMetric metric) {
  return metric == ProfitMetric::purchases ? "bought"_tr : "sold"_tr;
}

Icon iconOf(ProfitMetric metric) {
  switch (metric) {
    case ProfitMetric::sales:
      return Icon::money;
    case ProfitMetric::profit:
      return Icon::trendingUp;
    case ProfitMetric::purchases:
      return Icon::cart;
  }
  return Icon::money;
}

// A negative amount is drawn in the error colour whatever `colour` the caller asks for.
QLabel* amountText(const QString& text, qint64 amount, QRgb colour, qreal size = 13.5,
                   Weight weight = Weight::semiBold) {
  QLabel* label =
      Text{.text = text, .size = size, .weight = weight, .colour = amount < 0 ? colour::error : colour}.build();
  // Keeps the sign, the currency prefix and the digits in their order when the app's layout runs
  // right to left.
  label->setLayoutDirection(Qt::LeftToRight);
  return label;
}

/// The models of the metric, with the totals row under them.
class ModelRows final : public TableRows<MetricModelRow> {
public:
  enum Column { model, amount, sold, bought, average, columnCount_ };

  // With `lastIsTotal` the final row is styled as the total, so the caller must put the totals row
  // last.
  ModelRows(QRgb colour, bool lastIsTotal) : TableRows(columnCount_), colour_(colour), lastIsTotal_(lastIsTotal) {}

  QVariant data(const QModelIndex& index, int role) const override {
    if (!holds(index)) return {};
    const MetricModelRow& row = rowAt(index.row());
    const bool total = lastIsTotal_ && index.row() == rowCount() - 1;
    // The total row's tint is answered for its first column only; the other columns fall through
    // to the empty value below.
    if (role == Qt::BackgroundRole && total && index.column() == 0) return colour::withOpacity(colour_, 0.08);
    // The total row is bold in all its cells, the model rows in their amount alone.
    if (role == Qt::FontRole && (total || index.column() == Column::amount)) {
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    if (role == Qt::ForegroundRole && index.column() == Column::amount) {
      return QColor(row.amount < 0 ? colour::error : colour_);
    }
    // The styling roles are dealt with above, so only the cell's text is left from here on.
    if (role != Qt::DisplayRole) return {};
    switch (index.column()) {
      case Column::model:
        return row.label;
      case Column::amount:
        return PkrFormatter::formatNoPrefix(row.amount);
      case Column::sold:
        return QString::number(row.sold);
      case Column::bought:
        return QString::number(row.bought);
      // The average is the one column left for the default branch; a new column needs a case of
      // its own or it would show the average.
      default:
        return PkrFormatter::formatNoPrefix(row.avg);
    }
  }

private:
  QRgb colour_;
  bool lastIsTotal_;
};

}  // namespace

std::optional<QString> GrowthChip::text() const {
  // Besides hiding moves that mean little as a percentage, this keeps `previous` positive, so the
  // division is defined and the arrow follows the sign of the difference. No change gives "▲ 0%",
  // while 1000 to 999 gives "▼ 0%", as the arrow is chosen before rounding.
  if (previous < 1 || current < 1) return std::nullopt;
  const double growth = double(current - previous) * 100.0 / double(previous);
  const bool up = growth >= 0;
  return (up ? u"▲ "_s : u"▼ "_s) + QString::number(std::llround(std::abs(growth))) + u'%';
}

// The pill comes back without a parent, so the caller has to place it in a layout. Its tone is
// chosen by `current >= previous`, which agrees with the arrow because text() has already ruled
// out a `previous` below 1.
QWidget* GrowthChip::build() const {
  const std::optional<QString> shown = text();
  if (!shown) return nullptr;
  auto* chip = new PillView(*shown, current >= previous ? PillTone::success : PillTone::danger);
  chip->setLayoutDirection(Qt::LeftToRight);
  return chip;
}

qint64 metricValue(ProfitMetric metric, const ProfitBucket& slot) {
  switch (metric) {
    case ProfitMetric::sales:
      return slot.sales;
    case ProfitMetric::profit:
      return slot.profit();
    case ProfitMetric::purchases:
      return slot.purchases;
  }
  return 0;
}

qint64 metricUnits(ProfitMetric metric, const ProfitBucket& slot) {
  return metric == ProfitMetric::purchases ? slot.unitsBought : slot.unitsSold;
}

// Walks back from the newest slot and stops at index 1, since slot 0 has nothing before it; with
// no slots or one the loop never runs. Values 100, 150, 0 skip the trailing 0 and give (100, 150).
// The earlier value may itself be 0, as 0, 100 gives (0, 100), for which GrowthChip shows nothing.
std::pair<qint64, qint64> lastMove(const std::vector<ProfitBucket>& slots, ProfitMetric metric) {
  for (std::size_t i = slots.size(); i-- > 1;) {
    const qint64 value = metricValue(metric, slots[i]);
    if (value != 0) return {metricValue(metric, slots[i - 1]), value};
  }
  return {0, 0};
}

QWidget* TrendChips::build() const {
  auto* chips = new QWidget;
  auto* flow = new FlowLayout(chips);
  flow->setContentsMargins({});
  flow->setGap(10);
  const struct {
    ProfitMetric metric;
    QString name;
    QRgb colour;
  } shown[] = {{ProfitMetric::sales, "Sales"_tr, colour::success},
               {ProfitMetric::profit, "Profit"_tr, colour::success},
               {ProfitMetric::purchases, "Purchases"_tr, colour::primary}};
  for (const auto& one : shown) {
    const auto [previous, current] = lastMove(buckets, one.metric);
    QWidget* growth = GrowthChip{previous, current}.build();
    // A metric with no percentage to show loses its whole card, name included.
    if (!growth) continue;
    QWidget* chip =
        Card{Row{Text{.text = one.name, .size = 12.5, .weight = Weight::semiBold, .colour = one.colour}, growth}.gap(6),
             8}
            .build();
    // text() can be dereferenced here because build() returns null exactly when it is empty, and
    // that case has been skipped above.
    chip->setAccessibleName(one.name + u' ' + *GrowthChip{previous, current}.text());
    flow->addWidget(chip);
  }
  return chips;
}

// The body stays empty until the first call that rebuilds it. `print` must hold a callable, as the
// print button calls it without a check.
MetricTrendsView::MetricTrendsView(std::function<void(const MetricTrendsView&)> print, QWidget* parent)
    : QWidget(parent), print_(std::move(print)), body_(new PartHolder) {
  Column{Card{body_, 18}}.gap(0).attachTo(this);
}

// All three values are stored before the one rebuild, so the card never shows the slots of one
// period beside the models of another. The chosen metric and "Show all" are left as they were.
void MetricTrendsView::showSlots(std::vector<ProfitBucket> buckets, QString periodLabel,
                                 std::vector<BestSellerRank> ranked) {
  buckets_ = std::move(buckets);
  periodLabel_ = std::move(periodLabel);
  ranked_ = std::move(ranked);
  rebuild();
}

void MetricTrendsView::choose(ProfitMetric metric) {
  metric_ = metric;
  rebuild();
}

void MetricTrendsView::setShowAll(bool all) {
  showAll_ = all;
  rebuild();
}

QString MetricTrendsView::nameOf(ProfitMetric metric) {
  switch (metric) {
    case ProfitMetric::sales:
      return "Trend sales"_tr;
    case ProfitMetric::profit:
      return "Trend profit"_tr;
    case ProfitMetric::purchases:
      return "Trend purchases"_tr;
  }
  return {};
}

QString MetricTrendsView::rankTitle(ProfitMetric metric) {
  switch (metric) {
    case ProfitMetric::sales:
      return "Mobiles with the most sales"_tr;
    case ProfitMetric::profit:
      return "Mobiles with the most profit"_tr;
    case ProfitMetric::purchases:
      return "Mobiles bought the most"_tr;
  }
  return {};
}

QString MetricTrendsView::totalHeader(ProfitMetric metric) {
  switch (metric) {
    case ProfitMetric::sales:
      return "Total sales (PKR)"_tr;
    case ProfitMetric::profit:
      return "Total profit (PKR)"_tr;
    case ProfitMetric::purchases:
      return "Total purchases (PKR)"_tr;
  }
  return {};
}

QString MetricTrendsView::averageHeader(ProfitMetric metric) {
  return metric == ProfitMetric::purchases ? "Avg / bought unit"_tr : "Avg / sold unit"_tr;
}

QRgb MetricTrendsView::colourOf(ProfitMetric metric) {
  return metric == ProfitMetric::purchases ? colour::primary : colour::success;
}

std::vector<MetricModelRow> MetricTrendsView::models() const {
  std::vector<MetricModelRow> rows;
  // Without slots there are no models either, even if a ranking was handed in.
  if (buckets_.empty()) return rows;
  for (const BestSellerRank& rank : ranked_) {
    const qint64 amount = metric_ == ProfitMetric::sales    ? rank.sales
                          : metric_ == ProfitMetric::profit ? rank.profit
                                                            : rank.boughtAmount;
    const qint64 units = metric_ == ProfitMetric::purchases ? rank.bought : rank.sold;
    // A model is dropped only when it has neither amount nor units. One that sold 2 at no profit
    // stays with amount 0, and one that was sold but not bought stays under purchases with amount
    // 0 and average 0.
    if (amount == 0 && rank.sold == 0 && rank.bought == 0) continue;
    rows.push_back({.label = rank.label,
                    .amount = amount,
                    .avg = roundedShare(amount, units),
                    .sold = rank.sold,
                    .bought = rank.bought});
  }
  // Models with equal amounts keep the order of the ranking.
  stableSort(rows, [](const MetricModelRow& a, const MetricModelRow& b) { return a.amount > b.amount; });
  return rows;
}

// Unlike GrowthChip this accepts negative figures, as profit can be a loss. Dividing by the
// absolute earlier value keeps the sign true to the direction: -200 to 100 is 300 / 200, so +150,
// and 100 to -50 is -150.
std::optional<qint64> MetricTrendsView::growth() const {
  for (std::size_t i = buckets_.size(); i-- > 1;) {
    const qint64 current = metricValue(metric_, buckets_[i]);
    if (current == 0) continue;
    const qint64 previous = metricValue(metric_, buckets_[i - 1]);
    // The search ends at the last slot with a value; it does not go further back for a pair that
    // can be compared.
    if (previous == 0) return std::nullopt;
    return std::llround(double(current - previous) / double(std::abs(previous)) * 100.0);
  }
  return std::nullopt;
}

// Divides the summed amounts by the summed units, so it is not the mean of the rows' averages: 100
// for 1 unit and 600 for 3 units give 700 / 4 = 175, not 150.
qint64 MetricTrendsView::averageOf(const std::vector<MetricModelRow>& rows) const {
  qint64 amount = 0;
  qint64 units = 0;
  for (const MetricModelRow& row : rows) {
    amount += row.amount;
    units += metric_ == ProfitMetric::purchases ? row.bought : row.sold;
  }
  return roundedShare(amount, units);
}

documents::MetricReport MetricTrendsView::report() const {
  documents::MetricReport printed{
      .accent = colourOf(metric_),
      .countLabel = metric_ == ProfitMetric::purchases ? "Bought"_tr : "Sold"_tr,
      .subtitle = periodLabel_,
      .columns = {"Mobile"_tr, totalHeader(metric_), "Units sold"_tr, "Units bought"_tr, averageHeader(metric_)},
      .title = nameOf(metric_)};
  // Takes every model, whether or not the card is showing them all.
  const std::vector<MetricModelRow> all = models();
  MetricModelRow totals{.label = "Total"_tr, .avg = averageOf(all)};
  const auto cells = [](const MetricModelRow& row) {
    return documents::MetricPhoneRow{{row.label, documents::pdfMoney(row.amount), QString::number(row.sold),
                                      QString::number(row.bought), documents::pdfMoney(row.avg)}};
  };
  for (const MetricModelRow& row : all) {
    printed.phoneRows.push_back(cells(row));
    totals.amount += row.amount;
    totals.sold += row.sold;
    totals.bought += row.bought;
  }
  // The totals row is set only when there are models to total.
  if (!all.empty()) printed.phoneTotals = cells(totals);
  // The slots are filled in beside the models, and slots with no figures are kept here, while the
  // card leaves them out.
  for (const ProfitBucket& slot : buckets_) {
    const qint64 value = metricValue(metric_, slot);
    const qint64 units = metricUnits(metric_, slot);
    printed.metricRows.push_back({.label = slot.label, .count = units, .amount = value});
    printed.totalAmount += value;
    printed.totalCount += units;
  }
  return printed;
}

void MetricTrendsView::rebuild() {
  const QRgb colour = colourOf(metric_);
  const QString name = nameOf(metric_);

  std::vector<QWidget*> chips;
  for (const ProfitMetric one : metrics) {
    chips.push_back(
        iconFilterChip(nameOf(one), iconOf(one), QColor(colourOf(one)), one == metric_, [this, one] { choose(one); }));
  }

  qint64 total = 0;
  std::size_t best = 0;
  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    const qint64 value = metricValue(metric_, buckets_[i]);
    total += value;
    // The strict comparison gives a tie to the earliest slot: 50, 80, 80 picks the second.
    if (value > metricValue(metric_, buckets_[best])) best = i;
  }

  auto* headline = new QWidget;
  auto* line = new QHBoxLayout(headline);
  line->setContentsMargins({});
  line->setSpacing(10);
  line->addWidget(amountText(PkrFormatter::format(total), total, colour::ink, 22, Weight::bold));
  // The badge uses growth(), so it can appear for a move from or to a loss, where the slot rows
  // below show no chip.
  if (const std::optional<qint64> moved = growth()) {
    const bool down = *moved < 0;
    auto* badge = new PillView((down ? u"▼ "_s : u"▲ "_s) + QString::number(std::abs(*moved)) + u'%',
                               down ? PillTone::danger : PillTone::success);
    badge->setLayoutDirection(Qt::LeftToRight);
    line->addWidget(badge);
  }
  line->addStretch(1);
  // Hands over the card itself, so the report is made from what it holds when the button is
  // pressed.
  auto* print = Button{.icon = Icon::print, .onPress = [this] { print_(*this); }, .type = ButtonType::outlined}.build();
  print->setToolTip("Print or share"_tr);
  print->setAccessibleName("Print or share"_tr);
  line->addWidget(print);

  std::vector<Item> items{chipRow(chips), Space{4},
                          Text{.text = name + u" · "_s + periodLabel_, .size = 12.5, .colour = colour::slate},
                          headline};

  for (std::size_t i = 0; i < buckets_.size(); ++i) {
    const ProfitBucket& slot = buckets_[i];
    const qint64 value = metricValue(metric_, slot);
    const qint64 units = metricUnits(metric_, slot);
    if (value == 0 && units == 0) continue;
    // Compares with the slot directly before, even if that one was skipped for having no figures;
    // its 0 then means no chip.
    QWidget* growth = i > 0 ? GrowthChip{metricValue(metric_, buckets_[i - 1]), value}.build() : nullptr;
    QWidget* row =
        Row{Text{.text = slot.label, .weight = Weight::semiBold},
            Text{.text = QString::number(units) + u' ' + unitsWord(metric_), .size = 12.5, .colour = colour::slate},
            growth ? Item(growth) : Item(Space{0}), Stretch{},
            amountText(u"PKR "_s + PkrFormatter::formatNoPrefix(value), value, colour::ink)}
            .gap(10)
            .build();
    items.push_back(row);
  }
  // Also guards the lookup below: with no slots `best` is still 0 and points at nothing, but the
  // total is 0 too.
  if (total != 0) {
    items.push_back(
        Text{.text = "Best: @v1 · @v2"_tr.trParams(
                 {{"v1", buckets_[best].label}, {"v2", PkrFormatter::format(metricValue(metric_, buckets_[best]))}}),
             .size = 12.5,
             .weight = Weight::semiBold,
             .colour = colour});
  }

  const std::vector<MetricModelRow> all = models();
  if (!all.empty()) {
    items.push_back(Divider{});
    items.push_back(Text{.text = rankTitle(metric_), .size = 15, .weight = Weight::bold});
    // With 7 models and "Show all" off this keeps the first 5, and the totals row then covers all
    // 7. The size test also keeps the cut within the list.
    const bool cut = !showAll_ && all.size() > modelsShown;
    std::vector<MetricModelRow> shown(all.begin(), cut ? all.begin() + modelsShown : all.end());
    MetricModelRow totals{.label = "Total"_tr, .avg = averageOf(all)};
    for (const MetricModelRow& row : all) {
      totals.amount += row.amount;
      totals.sold += row.sold;
      totals.bought += row.bought;
    }
    shown.push_back(totals);
    // The columns must stand in the order of ModelRows::Column. Sorting is off, since the styling
    // relies on the total being the last row.
    auto* table =
        new TableView({{.title = "Mobile"_tr, .flex = 4, .sortable = false},
                       {.title = totalHeader(metric_), .flex = 3, .kind = CellKind::amount, .sortable = false},
                       {.title = "Units sold"_tr, .flex = 2, .kind = CellKind::amount, .sortable = false},
                       {.title = "Units bought"_tr, .flex = 2, .kind = CellKind::amount, .sortable = false},
                       {.title = averageHeader(metric_), .flex = 3, .kind = CellKind::amount, .sortable = false}});
    auto* rows = new ModelRows(colour, true);
    // Ties the rows' lifetime to the table, as each rebuild makes a new pair.
    rows->setParent(table);
    rows->showRows(std::move(shown));
    table->setModel(rows);
    items.push_back(table);
    if (all.size() > modelsShown) {
      items.push_back(
          Button{.label = showAll_ ? "Show less"_tr : "Show all @v1"_tr.trParams({{"v1", qint64(all.size())}}),
                 .onPress = [this] { setShowAll(!showAll_); },
                 .type = ButtonType::text}
              .build());
    }
  }
  body_->setPart(Column{std::move(items)}.gap(10).build());
}

}  // namespace kelvaro
