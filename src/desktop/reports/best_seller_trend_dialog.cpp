/*
 * Shows how one best seller did month by month, in a modal dialog with summary figures, a line
 * chart and a table. bestSellerTrendOffUiThread gathers the months on a worker thread, and
 * showBestSellerTrend opens the dialog on the result. The view builds its parts once, in its
 * constructor, from the trend it keeps; the dialog then calls fitWithin so that a long table
 * scrolls inside the space left over. The chart, its tooltips and the table read the same list of
 * months, which the table shows in reverse.
 */
#include "desktop/reports/best_seller_trend_dialog.h"

#include <QDialog>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "core/access/access.h"
#include "core/util/off_thread.h"
#include "l10n/app_trans.h"
#include "l10n/held_language.h"
#include "ui/charts/line_chart.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/capped_scroll.h"
#include "ui/kit/figure_box.h"
#include "ui/kit/layout.h"
#include "ui/kit/legend_dot.h"
#include "ui/kit/table.h"
#include "ui/kit/table_rows.h"
#include "ui/kit/text.h"
#include "ui/kit/window_size.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// The three colours tie the summary boxes, the chart's lines and the legend together, so change
// them here and not at one use.
constexpr QRgb salesColour = colour::success;
constexpr QRgb profitColour = colour::caution;
constexpr QRgb purchasesColour = colour::primary;
constexpr int chartHeight = 220;
constexpr int widest = 720;
constexpr int tallest = 700;
constexpr int windowEdge = 16;
constexpr QMargins margins{24, 20, 24, 20};

QString pkr(qint64 amount) {
  return u"PKR "_s + hubNumber(amount);
}

/// The months, newest first.
class MonthRows final : public TableRows<BestSellerMonth> {
public:
  // The 5 has to match the cases in data and the headings given to the TableView below.
  MonthRows() : TableRows(5) {}

  QVariant data(const QModelIndex& index, int role) const override {
    // Roles other than the display text, and indexes outside the rows, get an empty value.
    if (!holds(index) || role != Qt::DisplayRole) return {};
    const BestSellerMonth& month = rowAt(index.row());
    switch (index.column()) {
      case 0:
        return BestSellerTrend::monthName(month.month);
      case 1:
        return QString::number(month.sold);
      case 2:
        return hubNumber(month.sales);
      case 3:
        return hubNumber(month.profit);
      default:
        // Units bought, not money. The chart's purchases line uses boughtAmount instead.
        return QString::number(month.bought);
    }
  }
};

// A part with wrapping text has a height that depends on its width, and its size hint alone could
// be wrong for the width it will get.
int heightAt(QWidget* part, int width) {
  return part->hasHeightForWidth() ? part->heightForWidth(width) : part->sizeHint().height();
}

}  // namespace

BestSellerTrendView::BestSellerTrendView(BestSellerTrend trend, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), trend_(std::move(trend)) {
  close_ = Button{.icon = Icon::close, .onPress = std::move(onClose), .type = ButtonType::text}.build();
  close_->setToolTip("Close"_tr);
  close_->setAccessibleName("Close"_tr);

  std::vector<FigureBox> figures{
      {"Units sold"_tr, QString::number(trend_.unitsSold()), salesColour},
      {"Sale amount"_tr, pkr(trend_.saleAmount()), salesColour},
      {"Profit"_tr, pkr(trend_.profit()), profitColour},
      {"Units bought"_tr, QString::number(trend_.unitsBought()), purchasesColour},
  };
  // A month can be in the list through purchases alone, so a best month with 0 sold is left out.
  // Otherwise the box shows the month's name with its units in brackets, such as "(12)".
  if (const auto best = trend_.bestMonth(); best && best->sold > 0) {
    figures.push_back({"Best month"_tr,
                       BestSellerTrend::monthName(best->month) + u" ("_s + QString::number(best->sold) + u')',
                       purchasesColour});
  }
  QWidget* head = Row{Text{.text = trend_.title, .size = 18, .weight = Weight::bold}, Stretch{}, close_}.build();
  std::vector<Item> above{
      head,
      Text{.text = "Monthly trend"_tr, .size = 12, .colour = colour::slate},
      Space{4},
      FigureBoxes{std::move(figures)},
  };

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(margins);
  layout->setSpacing(12);
  // With nothing to plot, a short message takes the place of the chart, legend and table.
  // tableScroll_ is not created on this path, and fitWithin checks for that.
  if (trend_.isEmpty()) {
    auto* nothing = Text{.text = "Nothing bought or sold in these months."_tr, .colour = colour::slate}.build();
    nothing->setAlignment(Qt::AlignCenter);
    above.push_back(Space{24});
    above.push_back(nothing);
    top_ = Column{std::move(above)}.gap(8).build();
    layout->addWidget(top_);
    layout->addStretch(1);
    return;
  }
  above.push_back(Space{8});
  above.push_back(chartPart());
  above.push_back(Legend{{{salesColour, "Sales"_tr}, {profitColour, "Profit"_tr}, {purchasesColour, "Purchases"_tr}}});
  top_ = Column{std::move(above)}.gap(8).build();

  // The month column is 1.2 times as wide as each of the others.
  table_ = new TableView({{.title = "Month"_tr, .flex = 6, .sortable = false},
                          {.title = "Sold"_tr, .flex = 5, .kind = CellKind::amount, .sortable = false},
                          {.title = "Sales"_tr, .flex = 5, .kind = CellKind::amount, .sortable = false},
                          {.title = "Profit"_tr, .flex = 5, .kind = CellKind::amount, .sortable = false},
                          {.title = "Bought"_tr, .flex = 5, .kind = CellKind::amount, .sortable = false}});
  auto* rows = new MonthRows;
  // Setting a model on a Qt view doesn't hand over ownership, so the table is made the parent and
  // deletes the rows with itself.
  rows->setParent(table_);
  // The trend runs from oldest to newest, as the chart needs it from left to right; the reverse
  // iterators put the newest month on top of the table.
  rows->showRows({trend_.months.rbegin(), trend_.months.rend()});
  table_->setModel(rows);
  tableScroll_ = new CappedScroll(table_);
  layout->addWidget(top_);
  layout->addWidget(tableScroll_, 1);
}

QWidget* BestSellerTrendView::chartPart() {
  QStringList labels;
  LineChart::Series sales{QColor(salesColour), {}};
  LineChart::Series profit{QColor(profitColour), {}};
  LineChart::Series purchases{QColor(purchasesColour), {}};
  // Labels and values are added in the same pass, so position i means the same month in the
  // labels, in the three series and in tooltipFor.
  for (const BestSellerMonth& month : trend_.months) {
    labels << BestSellerTrend::monthName(month.month);
    sales.values.push_back(double(month.sales));
    profit.values.push_back(double(month.profit));
    purchases.values.push_back(double(month.boughtAmount));
  }
  chart_ = new LineChart(labels, {std::move(sales), std::move(profit), std::move(purchases)}, chartHeight,
                         {.valueLabel = [](double value) { return BestSellerTrend::shortAmount(value); },
                          .labelEvery = BestSellerTrend::labelEvery(static_cast<int>(trend_.months.size())),
                          .tooltip = [this](int index) { return tooltipFor(index); }});
  return chart_;
}

QString BestSellerTrendView::tooltipFor(int index) const {
  // An index outside the months gives an empty text instead of reading past the list.
  if (index < 0 || index >= static_cast<int>(trend_.months.size())) return {};
  const BestSellerMonth& month = trend_.months[size_t(index)];
  const auto line = [](const QString& name, qint64 value) { return name + u": "_s + pkr(value); };
  return QStringList{line("Sales"_tr, month.sales), line("Profit"_tr, month.profit),
                     line("Purchases"_tr, month.boughtAmount)}
      .join(u'\n');
}

// Gives the table the height that the margins, the spacing and the top part leave. For 720 by 700
// the inner width is 672; with a top part 400 high the table gets 700 - 20 - 20 - 12 - 400 = 248.
// It keeps at least its header and one row, even if the whole then exceeds the given height.
void BestSellerTrendView::fitWithin(int width, int height) {
  if (!tableScroll_) return;
  const int inner = width - margins.left() - margins.right();
  const int room = height - margins.top() - margins.bottom() - layout()->spacing() - heightAt(top_, inner);
  tableScroll_->setCap(std::max(TableView::headerHeight + table_->rowHeight(), room));
}

namespace {

// The parameters are taken by value so that they live in the coroutine across the wait. The
// QPointer turns null if the context widget is destroyed, and it is tested before each use.
QCoro::Task<> trendDialog(QPointer<QWidget> context, BestSellerTrend trend) {
  QWidget* window = context ? context->window() : nullptr;
  auto* dialog = new QDialog(window);
  dialog->setModal(true);
  // Reads the title before the trend is moved into the view further down.
  dialog->setWindowTitle(trend.title);
  QSize room(widest, tallest);
  if (window) {
    // Leaves 16 free on each side of the window: one of 600 by 500 allows a dialog of 568 by 468.
    room = room.boundedTo(QSize(window->width() - 2 * windowEdge, window->height() - 2 * windowEdge));
  }
  auto* view = new BestSellerTrendView(std::move(trend), [dialog] { dialog->reject(); });
  auto* layout = new QVBoxLayout(dialog);
  layout->setContentsMargins({});
  layout->addWidget(view);
  // Must come before the height is measured below, because the cap on the table changes how high
  // the view wants to be.
  view->fitWithin(room.width(), room.height());
  dialog->setMaximumSize(room);
  dialog->resize(room.width(), std::min(room.height(), heightAt(view, room.width())));
  dialog->open();
  if (context) window_size::centreInWindow(*dialog, context);
  view->closeButton()->setFocus();
  co_await untilFinished(dialog);
}

}  // namespace

QCoro::Task<BestSellerTrend> bestSellerTrendOffUiThread(std::shared_ptr<const HubData> data, HubQuery query,
                                                        BestSellerRef ref) {
  // Access and the shown language are read before the work leaves this thread, and travel with it
  // as plain values. A query that already carries seeCost keeps it.
  if (!query.seeCost) query.seeCost = Access::canSeeCost();
  const Language language = AppLocalizer::shownLanguage();
  // Copied first, because ref is moved into the worker's function below.
  QString title = ref.label;
  std::vector<BestSellerMonth> months =
      co_await offUiThread([data = std::move(data), query = std::move(query), ref = std::move(ref), language] {
        // Stays in scope while the trend is computed, so the work runs under the language that was
        // shown when it was asked for.
        const HeldLanguage held(language);
        return BestSellers::trend(*data, query, ref);
      });
  co_return BestSellerTrend{.title = std::move(title), .months = std::move(months)};
}

QCoro::Task<> showBestSellerTrend(QWidget* context, BestSellerTrend trend) {
  // The raw pointer becomes a QPointer at this call, before the dialog's coroutine starts.
  return trendDialog(context, std::move(trend));
}

}  // namespace kelvaro
