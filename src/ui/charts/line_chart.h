#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>
#include <functional>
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

  /// What a chart may add to its plain look.
  struct Options {
    /// The text of each grid line's value, written on the left; no values and no room for them without it.
    std::function<QString(double value)> valueLabel;
    /// Above 0: a bottom label under every `labelEvery`-th point from the first, and no other; else `showsLabel`.
    int labelEvery = 0;
    /// The tooltip of point `index` under the pointer; without it the chart lets the pointer pass through.
    std::function<QString(int index)> tooltip;
  };

  /// The chart `height` px high, its bottom labels included.
  LineChart(QStringList labels, std::vector<Series> series, int height = 220, QWidget* parent = nullptr);
  LineChart(QStringList labels, std::vector<Series> series, int height, Options options, QWidget* parent = nullptr);

  /// The spacing of grid lines under a highest value `top`: 1, 2 or 5 times a power of ten, about four lines; 1 when
  /// `top` is below 1.
  static double niceInterval(double top);
  /// Whether the label of point `index` of `count` is drawn: the first, the last and every k-th between, with k
  /// the least whole number that keeps them to about seven.
  static bool showsLabel(int index, int count);
  /// Whether this chart draws the bottom label of point `index`.
  bool drawsLabel(int index) const;
  /// The values written on the left, from the lowest up; none without `Options::valueLabel`.
  QStringList valueLabels() const;
  /// The point whose column holds `x`, or -1 outside the plot.
  int pointAt(qreal x) const;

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
  bool event(QEvent* event) override;

private:
  /// The grid lines' values between `bottom` and `top`, lowest first.
  std::vector<double> gridValues(double bottom, double top) const;
  /// The room taken on the left by the written values.
  qreal valueRoom() const;
  QRectF plotRect() const;
  int points() const { return static_cast<int>(labels_.size()); }
  /// The values of each series that lie under a label, and where in the moving values each series begins.
  int drawnCount(int index) const;
  std::size_t offsetOf(int index) const;
  std::vector<double> movingValues() const;

  QStringList labels_;
  std::vector<Series> series_;
  int height_;
  Options options_;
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
