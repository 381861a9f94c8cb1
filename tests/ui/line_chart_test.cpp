/*
 * Checks the charts mostly through the figures they report, with one look at drawn pixels. The
 * axis tests build a LineChart and read its step, its range and the labels it keeps. The motion
 * tests fill one window with old charts and another with new ones, pass both to continueCharts,
 * and compare what the new charts draw before and after the movement. A last test fixes the
 * colours that link tiles get for their paths.
 */
#include "ui/charts/line_chart.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/charts/chart_motion.h"
#include "ui/charts/trend_chart.h"
#include "ui/kit/layout.h"
#include "ui/kit/link_tile.h"

namespace kelvaro::ui {
namespace {

using namespace Qt::StringLiterals;

TEST(LineChart, GridLinesFallOnOneTwoOrFiveTimesAPowerOfTen) {
  // The cases fit a quarter of the top rounded up to 1, 2 or 5 times a power of ten: 8,001 / 4 is
  // 2,000.25, just past 2,000, so the interval is 5,000. Tops below 1 stand apart: 0.9 gives 1
  // although 1 gives 0.5.
  const struct {
    double top;
    double interval;
  } cases[] = {{0, 1}, {0.9, 1}, {1, 0.5}, {37'000, 10'000}, {120'000, 50'000}, {4'000, 1'000}, {8'001, 5'000}};
  for (const auto& one : cases) EXPECT_DOUBLE_EQ(LineChart::niceInterval(one.top), one.interval) << one.top;
}

TEST(LineChart, TheValueAxisStartsAtNothingAndReachesBelowItForALoss) {
  const QStringList days{u"1 Mar"_s, u"2 Mar"_s, u"3 Mar"_s};
  const LineChart gains(days, {{Qt::green, {1'000, 37'000, 0}}});
  EXPECT_EQ(gains.axis().bottom, 0);
  EXPECT_EQ(gains.axis().top, 37'000);

  const LineChart loss(days, {{Qt::green, {20'000, 37'000, 0}}, {Qt::red, {3'000, -12'000, 500}}});
  // The step fits the highest value and not the whole span: 37,000 / 4 is 9,250, which goes up to
  // 10,000, while the span of 49,000 would give 20,000. The bottom is the next multiple of the
  // step below -12,000.
  EXPECT_EQ(loss.axis().step, 10'000);
  EXPECT_EQ(loss.axis().bottom, -20'000) << "the loss of 12,000 lies inside the axis, on a grid line's step";
  EXPECT_EQ(loss.axis().top, 37'000);

  const LineChart onlyLosses(days, {{Qt::red, {-300, -50, 0}}});
  EXPECT_EQ(onlyLosses.axis().bottom, -300);
  EXPECT_EQ(onlyLosses.axis().top, 0);

  const LineChart nothing(days, {{Qt::green, {0, 0, 0}}});
  EXPECT_EQ(nothing.axis().bottom, 0);
  EXPECT_EQ(nothing.axis().top, 1);
}

TEST(LineChart, TheBottomLabelsAreThinnedToAboutSevenKeepingTheFirstAndLast) {
  const auto shown = [](int count) {
    std::vector<int> indices;
    // Runs from -1 to count, one past each end, so indices outside the labels must be refused as
    // well.
    for (int i = -1; i <= count; ++i) {
      if (LineChart::showsLabel(i, count)) indices.push_back(i);
    }
    return indices;
  };
  EXPECT_EQ(shown(7), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  // Eight labels keep every second one, and the last, 7, is added though it is no multiple of 2.
  // With 31 the stride is 5 and the last, 30, falls on it.
  EXPECT_EQ(shown(8), (std::vector<int>{0, 2, 4, 6, 7}));
  EXPECT_EQ(shown(31), (std::vector<int>{0, 5, 10, 15, 20, 25, 30}));
  EXPECT_EQ(shown(1), (std::vector<int>{0}));
  EXPECT_TRUE(shown(0).empty());
}

TEST(LineChart, ALaterSeriesDoesNotHideTheLineOfAnEarlierOne) {
  // Purchases dip to nothing in the middle day; the sales at 75 run through the V their line makes.
  LineChart chart({u"1 Mar"_s, u"2 Mar"_s, u"3 Mar"_s}, {{Qt::green, {75, 75, 75}}, {Qt::blue, {100, 0, 100}}}, 220);
  chart.resize(400, 220);
  const QImage drawn = chart.grab().toImage();
  // The highest value is 100, so 75 lies at 187 - int(136.5) = 51; the loop below allows two
  // pixels either way.
  const int salesY = 187 - int(0.75 * 182);  // the plot's bottom less three quarters of its height
  bool seen = false;
  // Green above 100 rules out plain blue, and red below 100 rules out a white ground.
  for (int y = salesY - 2; y <= salesY + 2; ++y)
    seen |= drawn.pixelColor(100, y).green() > 100 && drawn.pixelColor(100, y).red() < 100;
  EXPECT_TRUE(seen) << "the sales line shows a quarter of the way across";
}

TEST(Sparkline, DrawsOnlyWhenAValueIsAboveNothing) {
  EXPECT_FALSE(Sparkline({0, 0, 0}, Qt::green).drawsLine());
  EXPECT_FALSE(Sparkline({-5, 0}, Qt::green).drawsLine());
  EXPECT_TRUE(Sparkline({0, 3, 0}, Qt::green).drawsLine());
}

TEST(ChartMotion, ChartsMadeAnewMoveFromWhatTheOldOnesShowedAndEndAtTheirOwnFigures) {
  const QStringList week{u"1 Mar"_s, u"2 Mar"_s};
  QWidget before;
  new LineChart(week, {{Qt::green, {10'000, 40'000}}}, 220, &before);
  new Sparkline({1, 4}, Qt::green, &before);
  new RingChart({{u"In stock"_s, Qt::blue, 3}, {u"Sold"_s, Qt::green, 1}}, {}, u"4"_s, &before);

  QWidget after;
  // A range of three days now, with a loss on the last one, and a third series.
  auto* chart = new LineChart(week + QStringList{u"3 Mar"_s},
                              {{Qt::green, {20'000, 0, 8'000}}, {Qt::red, {1'000, 2'000, -3'000}}}, 220, &after);
  auto* line = new Sparkline({5, 0, 2}, Qt::green, &after);
  auto* ring = new RingChart({{u"In stock"_s, Qt::blue, 1}, {u"Sold"_s, Qt::green, 5}}, {}, u"6"_s, &after);
  continueCharts(before, after);

  // The event loop has not run here since continueCharts, so the charts still stand at the old
  // figures, carried over by position. The third point has no forerunner and starts at 0.
  EXPECT_EQ(chart->drawn(0), (std::vector<double>{10'000, 40'000, 0})) << "a new point rises from nothing";
  EXPECT_EQ(chart->drawn(1), (std::vector<double>{0, 0, 0})) << "so does a new series";
  EXPECT_EQ(line->drawn(), (std::vector<double>{1, 4, 0}));
  EXPECT_EQ(ring->drawn(), (std::vector<double>{3, 1}));
  ASSERT_TRUE(chart->moving());

  ASSERT_TRUE(QTest::qWaitFor([&] { return !chart->moving() && !line->moving() && !ring->moving(); }));
  EXPECT_EQ(chart->drawn(0), (std::vector<double>{20'000, 0, 8'000}));
  EXPECT_EQ(chart->drawn(1), (std::vector<double>{1'000, 2'000, -3'000}));
  EXPECT_EQ(line->drawn(), (std::vector<double>{5, 0, 2}));
  EXPECT_EQ(ring->drawn(), (std::vector<double>{1, 5}));
}

TEST(ChartMotion, AChartThatShowsTheSameFiguresAgainDoesNotMove) {
  const QStringList days{u"1 Mar"_s, u"2 Mar"_s};
  QWidget before;
  new LineChart(days, {{Qt::green, {10, 40}}}, 220, &before);
  QWidget after;
  auto* chart = new LineChart(days, {{Qt::green, {10, 40}}}, 220, &after);
  continueCharts(before, after);
  EXPECT_FALSE(chart->moving());
}

TEST(LinkTile, APageKeepsItsColoursOnEveryRunAndMachine) {
  // Fixed expectations: a hash seeded anew in each run would move them between starts.
  EXPECT_EQ(linkColoursFor(u"/pos"_s), (LinkColours{0xFFE8F5E9, 0xFF2E7D32}));
  EXPECT_EQ(linkColoursFor(u"/reports"_s), (LinkColours{0xFFFCE4EC, 0xFFAD1457}));
  EXPECT_EQ(linkColoursFor(u"/khata"_s), (LinkColours{0xFFFFF3E0, 0xFFE65100}));
}

}  // namespace
}  // namespace kelvaro::ui
