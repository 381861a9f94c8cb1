/*
 * Turns the controller's period statistics into finished cards for the reports page. Each builder
 * lays out its chart or rows and passes them to titled, which puts the heading and the card around
 * them. An empty list still gives a card, with a note or a blank area as its body, so the page has
 * a widget to place in either case. Amounts go through one grouped formatter, and a chart shares
 * its colours with its legend or rows.
 */
#include "desktop/reports/reports_cards.h"

#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "core/format/date_formatter.h"
#include "core/format/labels.h"
#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/charts/line_chart.h"
#include "ui/charts/trend_chart.h"
#include "ui/kit/card.h"
#include "ui/kit/layout.h"
#include "ui/kit/share_bar.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::reports_cards {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

// Each of these three colours is used for both the line and its legend dot in dailyMovement, so a
// change here keeps the two matched.
constexpr QRgb salesColour = colour::success;
constexpr QRgb purchasesColour = colour::primary;
constexpr QRgb profitLineColour = colour::warning;
constexpr QRgb palette[] = {colour::primary, colour::success, colour::warning, colour::error, colour::secondary};

QRgb paletteAt(size_t index) {
  // The colours repeat once they run out: with five in the palette, index 5 gives 5 % 5 = 0 and
  // takes the first colour again.
  return palette[index % std::size(palette)];
}

QLabel* title(const QString& text) {
  return Text{.text = text, .size = 15, .weight = Weight::bold, .oneLine = true}.build();
}

QWidget* legendDot(QRgb tone, const QString& label) {
  return Row{Text{.text = u"●"_s, .size = 10, .colour = tone},
             Text{.text = label, .size = 12.5, .colour = colour::slate}}
      .gap(6)
      .build();
}

QLabel* emptyNote(const QString& text) {
  auto* note = Text{.text = text, .colour = colour::slate}.build();
  note->setAlignment(Qt::AlignCenter);
  note->setMinimumHeight(80);
  return note;
}

/// The card's title above its lines, the lines as close as the kit's rows.
QWidget* titled(const QString& heading, QWidget* body) {
  // The stretch at the end takes up spare height, so when the page gives a short card the height
  // of its taller neighbour, the content stays at the top.
  return Card{Column{title(heading), Space{12}, body, Stretch{}}.gap(0)}.build();
}

QWidget* lines(const std::vector<QWidget*>& rows, int gap) {
  auto* list = new QWidget;
  auto* column = new QVBoxLayout(list);
  column->setContentsMargins({});
  column->setSpacing(gap);
  // addWidget makes the row a child of the list, which deletes it along with itself; the vector
  // owns nothing.
  for (QWidget* row : rows) column->addWidget(row);
  return list;
}

}  // namespace

QString pkr(Rupees amount) {
  // The amount is filled in after translation, so a language may put it before or after the
  // currency.
  return "PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(amount)}});
}

QString signedProfit(Rupees profit) {
  // Zero counts as a gain here and in profitColour: it reads "+PKR 0" and is green. A loss gets
  // its minus from the formatter, so no sign is added for it.
  return profit < 0 ? pkr(profit) : "+PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(profit)}});
}

QRgb profitColour(Rupees profit) {
  return profit < 0 ? colour::error : colour::success;
}

QWidget* dailyMovement(const std::vector<DailyStat>& slots) {
  QWidget* area = nullptr;
  if (slots.empty()) {
    area = new QWidget;
    // The blank area has the chart's height of 220, so the legend stays in the same place with or
    // without slots.
    area->setFixedHeight(220);
  } else {
    QStringList labels;
    LineChart::Series sales{QColor(salesColour), {}};
    LineChart::Series purchases{QColor(purchasesColour), {}};
    LineChart::Series profit{QColor(profitLineColour), {}};
    // The labels and the three series are filled in one pass, so the same index means the same
    // slot in all four.
    for (const DailyStat& slot : slots) {
      labels << slot.label;
      sales.values.push_back(double(slot.revenue));
      purchases.values.push_back(double(slot.purchases));
      profit.values.push_back(double(slot.profit));
    }
    // A label under every k-th slot, k = ceil(n / 8).
    const int every = std::max<int>(1, (int(slots.size()) + 7) / 8);
    // For 30 slots the step is (30 + 7) / 8 = 4, which labels slots 0, 4 and so on up to 28, eight
    // in all. Up to 8 slots the step is 1 and each slot has its label.
    area =
        new LineChart(labels, {std::move(sales), std::move(purchases), std::move(profit)}, 220, {.labelEvery = every});
  }
  auto* legend = Row{legendDot(salesColour, "Sales"_tr), legendDot(purchasesColour, "Purchases"_tr),
                     legendDot(profitLineColour, "Profit"_tr), Stretch{}}
                     .gap(20)
                     .build();
  return titled("Daily movement"_tr, Column{area, Space{12}, legend}.gap(0).build());
}

QWidget* expenseDonut(const std::vector<ExpenseCategoryStat>& categories, Rupees totalExpenses) {
  std::vector<RingChart::Part> parts;
  for (size_t i = 0; i < categories.size(); ++i) {
    // A negative amount counts as 0 in the ring, as a band cannot be shorter than nothing; its row
    // beside the ring still shows the amount as it is.
    parts.push_back({.label = expenseCategoryLabel(categories[i].category),
                     .colour = QColor(paletteAt(i)),
                     .value = std::max<Rupees>(categories[i].amount, 0)});
  }
  // Without expenses the ring is one light band.
  if (parts.empty()) parts.push_back({.colour = QColor(colour::chip), .value = 1});
  auto* ring = new RingChart(std::move(parts), "total expenses"_tr, pkr(totalExpenses));
  // The hole is wide enough for the total and its caption in the kit's face.
  ring->setShape({.band = 17, .hole = 56, .gap = categories.size() > 1 ? 2.0 : 0.0, .valueFirst = true});
  ring->setFixedSize(150, 150);

  QWidget* side = nullptr;
  if (categories.empty()) {
    side = emptyNote("No expenses in this period"_tr);
  } else {
    std::vector<QWidget*> rows;
    for (size_t i = 0; i < categories.size(); ++i) {
      const ExpenseCategoryStat& category = categories[i];
      auto* share = Text{.text = QString::number(category.percent) + u'%', .colour = colour::slate}.build();
      // A fixed width with trailing alignment keeps the percentages in one column, whatever the
      // length of the amounts before them.
      share->setFixedWidth(34);
      share->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
      // The amount keeps its line; the name takes what is left, cut short where it must.
      auto* amount = Text{.text = pkr(category.amount), .weight = Weight::bold}.build();
      amount->setWordWrap(false);
      // The dot takes its colour by the same index as the ring's part, so both loops must go
      // through the categories in the same order.
      rows.push_back(Row{Text{.text = u"●"_s, .size = 11, .colour = paletteAt(i)},
                         Text{.text = expenseCategoryLabel(category.category), .oneLine = true}, amount, share}
                         .gap(8)
                         .stretch(1, 1)
                         .build());
    }
    side = lines(rows, 8);
  }
  return titled("Where the money went"_tr, Row{ring, side}.gap(20).stretch(1, 1).build());
}

QWidget* profitByPhone(const std::vector<ProfitablePhoneStat>& phones) {
  if (phones.empty()) return titled("Profit contribution by phone"_tr, emptyNote("No sales in this period"_tr));
  // Starting at 1 keeps the division below from meeting 0 or a negative number when no phone made
  // a profit. With profits of 8,000, 2,000 and -500, top is 8,000 and the bars are 1.0, 0.25 and,
  // after the clamp, 0.0.
  Rupees top = 1;
  for (const ProfitablePhoneStat& phone : phones) top = std::max(top, phone.profit);
  std::vector<QWidget*> rows;
  for (const ProfitablePhoneStat& phone : phones) {
    rows.push_back(new RankedLine({.rank = 0,
                                   .name = phone.label,
                                   .share = std::clamp(double(phone.profit) / double(top), 0.0, 1.0),
                                   .barColour = colour::success,
                                   .figure = pkr(phone.profit),
                                   .figureColour = profitColour(phone.profit),
                                   .note = DateFormatter::toDayMonthYear(phone.sellDate),
                                   .noteColour = colour::slate}));
  }
  return titled("Profit contribution by phone"_tr, lines(rows, 4));
}

QWidget* mostProfitable(const std::vector<ProfitablePhoneStat>& phones) {
  if (phones.empty()) return titled("Most profitable sales"_tr, emptyNote("No sales in this period"_tr));
  std::vector<QWidget*> rows;
  for (const ProfitablePhoneStat& phone : phones) {
    const QString day = DateFormatter::toDayMonthYear(phone.sellDate);
    const QString how =
        phone.onQist ? "@v1 · Qist sale"_tr.trParams({{"v1", day}}) : "@v1 · Cash sale"_tr.trParams({{"v1", day}});
    // The stretch gives the spare width to the name and day, which are cut to one line, so the
    // profit keeps its place at the row's end.
    rows.push_back(
        Row{Column{Text{.text = phone.label, .weight = Weight::bold, .oneLine = true},
                   Text{.text = how, .size = 12, .colour = colour::slate, .oneLine = true}}
                .gap(2),
            Text{.text = signedProfit(phone.profit), .weight = Weight::bold, .colour = profitColour(phone.profit)}}
            .gap(12)
            .stretch(0, 1)
            .build());
  }
  return titled("Most profitable sales"_tr, lines(rows, 12));
}

QWidget* expensesByCategory(const std::vector<ExpenseCategoryStat>& categories) {
  if (categories.empty()) return titled("Expenses by category"_tr, emptyNote("No expenses in this period"_tr));
  std::vector<QWidget*> rows;
  for (const ExpenseCategoryStat& category : categories) {
    rows.push_back(
        new RankedLine({.rank = 0,
                        .name = expenseCategoryLabel(category.category),
                        .share = double(category.percent) / 100.0,
                        .barColour = colour::error,
                        .figure = "PKR @v1 (@v2%)"_tr.trParams({{"v1", PkrFormatter::grouped(category.amount)},
                                                                {"v2", static_cast<qint64>(category.percent)}})}));
  }
  return titled("Expenses by category"_tr, lines(rows, 4));
}

}  // namespace kelvaro::reports_cards
