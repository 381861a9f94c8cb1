#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <vector>

#include "ui/charts/chart_motion.h"

namespace kelvaro::ui {

/// Several series over the same points as straight lines with a dot on every point and a shaded area below each,
/// over dashed horizontal grid lines, with labels along the bottom only. The value axis starts at 0 and reaches
/// below it when a value is negative, so a loss shows under the line of nothing. It does not react to the pointer.
/// Made to follow another chart (`continueFrom`), it moves from what that one showed to its own figures.
class LineChart : public QWidget {
public:
  struct Series {
    QColor colour;
    std::vector<double> values;  ///< One per label; values beyond the labels are not drawn.
  };

  /// The chart `height` px high, its bottom labels included.
  LineChart(QStringList labels, std::vector<Series> series, int height = 220, QWidget* parent = nullptr);

  /// The spacing of grid lines under a highest value `top`: 1, 2 or 5 times a power of ten, about four lines; 1 when
  /// `top` is below 1.
  static double niceInterval(double top);
  /// Whether the label of point `index` of `count` is drawn: the first, the last and every k-th between, with k
  /// the least whole number that keeps them to about seven.
  static bool showsLabel(int index, int count);
  /// Whether the label of point `index` of `count` is drawn when labels stand at every k-th point alone, with
  /// k = ceil(count / 8): every point up to eight of them.
  static bool showsEveryKthLabel(int index, int count);
  /// Draws the labels at every k-th point alone (`showsEveryKthLabel`) rather than the first, the last and a few
  /// between.
  void setEveryKthLabel(bool every) {
    everyKth_ = every;
    update();
  }

  /// The value axis: from `bottom` (0, or a multiple of `step` below it) to `top`, the highest value.
  struct Axis {
    double bottom = 0;
    double top = 1;
    double step = 1;
  };
  Axis axis() const { return axis_; }

  /// Moves, in 150 ms, from what `before` draws now to this chart's figures, axis included.
  void continueFrom(const LineChart& before);
  /// The values of series `index` drawn now: its own once any move is over.
  std::vector<double> drawn(int index) const;
  bool moving() const { return motion_.moving(); }

  QSize sizeHint() const override { return {480, height_}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  int points() const { return static_cast<int>(labels_.size()); }
  /// The values of each series that lie under a label, and where in the moving values each series begins.
  int drawnCount(int index) const;
  std::size_t offsetOf(int index) const;
  std::vector<double> movingValues() const;

  QStringList labels_;
  std::vector<Series> series_;
  int height_;
  bool everyKth_ = false;
  Axis axis_;
  // The axis's bottom and top, then each series' values.
  ChartMotion motion_;
};

/// A bare line of values from left to right in one colour, scaled from 0 to the largest value: the small trend of a
/// figure card. Draws nothing unless a value is above 0. Made to follow another, it moves from that one's line.
class Sparkline : public QWidget {
public:
  Sparkline(std::vector<double> values, QColor colour, QWidget* parent = nullptr);

  /// Whether the line is drawn at all, once any move is over.
  bool drawsLine() const;
  /// Moves, in 150 ms, from what `before` draws now to this line's values.
  void continueFrom(const Sparkline& before);
  /// The values drawn now.
  const std::vector<double>& drawn() const { return motion_.drawn(); }
  bool moving() const { return motion_.moving(); }
  QSize sizeHint() const override { return {160, 24}; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QColor colour_;
  ChartMotion motion_;
};

}  // namespace kelvaro::ui
