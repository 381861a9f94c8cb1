/*
 * Opens the twelve-month trend of a best seller over a host window and checks its figures, chart,
 * table and closing. Three phones of one model are recorded first; a coroutine then works out the
 * months from the shop's snapshot and shows the dialog, and sets a flag once the dialog has
 * finished. Both steps go on while the event loop runs, so the tests wait for the dialog to appear
 * and for the flag to turn true.
 */
#include "desktop/reports/best_seller_trend_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include "support/hub_shop.h"
#include "support/widget_search.h"
#include "ui/charts/line_chart.h"
#include "ui/kit/button.h"
#include "ui/kit/table.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// The fixture's clock stands at Monday 9 March 2026: the trend runs from April 2025 to March 2026.
class BestSellerTrendDialog : public test::HubShop {
protected:
  BestSellerTrendDialog() {
    // Each call records one phone of the same brand and model, bought and sold, so the three count
    // as one best seller.
    const auto redmi = [&](Rupees buy, DateTime bought, DateTime sold, Rupees price) {
      records.phone({.buyPrice = buy,
                     .buyDate = bought,
                     .sellDate = sold,
                     .sellPrice = price,
                     .brand = u"Redmi"_s,
                     .model = u"13"_s});
    };
    // Purchases and sales count in their own months: this phone is bought in January and sold in
    // March, with a profit of 4,000.
    redmi(25'000, DateTime::local(2026, 1, 5), DateTime::local(2026, 3, 6), 29'000);
    // Sold for 3,000 less than it cost, which gives February a loss.
    redmi(25'000, DateTime::local(2026, 2, 1), DateTime::local(2026, 2, 10), 22'000);
    redmi(30'000, DateTime::local(2026, 3, 2), DateTime::local(2026, 3, 4), 31'000);
    host.resize(1366, 768);
    host.show();
  }

  /// Opens the trend of `ref` over the host, once its months are worked out beside the UI thread, and gives its
  /// dialog; `closed` turns true once it has finished.
  QDialog* open(BestSellerRef ref) {
    // The lambda captures nothing and takes what it needs as parameters: the lambda itself is gone
    // after this statement, while the parameters live on in the suspended coroutine.
    [](QWidget* over, std::shared_ptr<const HubData> snapshot, HubQuery query, BestSellerRef row,
       bool* finished) -> QCoro::Task<> {
      co_await showBestSellerTrend(over, co_await bestSellerTrendOffUiThread(snapshot, query, row));
      *finished = true;
    }(&host, data(), march, std::move(ref), &closed);
    // The dialog comes after the months are worked out, so it cannot be there yet; if it never
    // comes, null is returned and the tests stop on it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return host.findChild<QDialog*>() != nullptr; }));
    return host.findChild<QDialog*>();
  }

  // Figures are told from other widgets by an accessible name of the form "label: value".
  static QStringList figuresOf(const QWidget& view) {
    QStringList figures;
    for (auto* child : view.findChildren<QWidget*>()) {
      if (child->accessibleName().contains(u": "_s)) figures << child->accessibleName();
    }
    return figures;
  }

  static QStringList rowOf(const ui::TableView& table, int row) {
    QStringList cells;
    for (int column = 0; column < 5; ++column) cells << table.model()->index(row, column).data().toString();
    return cells;
  }

  // The query covers March alone, yet the trend reaches back over twelve months.
  const HubQuery march{.from = DateTime::local(2026, 3, 1), .to = DateTime::local(2026, 3, 31)};
  QWidget host;
  bool closed = false;
};

TEST_F(BestSellerTrendDialog, ShowsTheModelsFiguresChartAndMonthsNewestFirstUntilClosed) {
  QDialog* dialog = open({u"model"_s, u"Redmi 13"_s, u"redmi 13"_s});
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isModal());
  EXPECT_LE(dialog->width(), 720);
  EXPECT_LE(dialog->height(), 700);
  const auto views = test::widgetsOf<BestSellerTrendView>(dialog);
  ASSERT_EQ(views.size(), 1u);
  const BestSellerTrendView& view = *views.front();
  EXPECT_EQ(view.trend().title, u"Redmi 13"_s);
  // Sales are 29,000 + 22,000 + 31,000 = 82,000 and profit is 4,000 - 3,000 + 1,000 = 2,000; March
  // leads with two of the three sales.
  EXPECT_EQ(figuresOf(view), (QStringList{u"Units sold: 3"_s, u"Sale amount: PKR 82,000"_s, u"Profit: PKR 2,000"_s,
                                          u"Units bought: 3"_s, u"Best month: Mar 26 (2)"_s}));

  ASSERT_NE(view.chart(), nullptr);
  // February's loss takes the axis below nothing; twelve months are labelled every other one.
  EXPECT_EQ(view.chart()->valueLabels().front(), u"-20K"_s);
  EXPECT_TRUE(view.chart()->drawsLabel(0));
  EXPECT_FALSE(view.chart()->drawsLabel(1));
  // The chart runs oldest first, so with April 2025 at 0, index 10 is February 2026; the table
  // below runs the other way.
  EXPECT_EQ(view.tooltipFor(10), u"Sales: PKR 22,000\nProfit: PKR -3,000\nPurchases: PKR 25,000"_s);

  ASSERT_NE(view.table(), nullptr);
  ASSERT_EQ(view.table()->rowCount(), 12);
  // March holds two sales, 29,000 + 31,000, with profits of 4,000 and 1,000, and the one phone
  // bought on the 2nd.
  EXPECT_EQ(rowOf(*view.table(), 0), (QStringList{u"Mar 26"_s, u"2"_s, u"60,000"_s, u"5,000"_s, u"1"_s}));
  EXPECT_EQ(rowOf(*view.table(), 1), (QStringList{u"Feb 26"_s, u"1"_s, u"22,000"_s, u"-3,000"_s, u"1"_s}));
  EXPECT_EQ(rowOf(*view.table(), 11).front(), u"Apr 25"_s);

  EXPECT_FALSE(closed);
  QTest::mouseClick(view.closeButton(), Qt::LeftButton);
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }));
}

TEST_F(BestSellerTrendDialog, SaysSoWhenNothingWasBoughtOrSoldInItsMonths) {
  QDialog* dialog = open({u"brand"_s, u"Nokia"_s, u"nokia"_s});
  ASSERT_NE(dialog, nullptr);
  const BestSellerTrendView& view = *test::widgetsOf<BestSellerTrendView>(dialog).front();
  EXPECT_EQ(view.chart(), nullptr);
  EXPECT_EQ(view.table(), nullptr);
  // With no sale there is no best month, so that figure is left out rather than shown empty.
  EXPECT_EQ(figuresOf(view),
            (QStringList{u"Units sold: 0"_s, u"Sale amount: PKR 0"_s, u"Profit: PKR 0"_s, u"Units bought: 0"_s}));
  bool said = false;
  for (auto* label : view.findChildren<QLabel*>())
    said |= label->text() == u"Nothing bought or sold in these months."_s;
  EXPECT_TRUE(said);

  // Escape must end the awaited dialog just as the close button does, or the coroutine would never
  // finish.
  QTest::keyClick(dialog, Qt::Key_Escape);
  EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }));
}

}  // namespace
}  // namespace kelvaro
