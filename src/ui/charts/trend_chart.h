#pragma once

#include <QColor>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>
#include <vector>

#include "ui/charts/chart_motion.h"

namespace kelvaro::ui {

/// One series of a trend: a label (the program's text, translated by the caller), its colour, one value per period.
struct TrendSeries {
  QString label;
  QColor colour;
  std::vector<qint64> values;
};

/// A period trend: grouped bars per period, one series over them as a smooth line with dots, value badges and
/// growth chips while there are at most 8 periods, axis labels in K, L and Cr, a legend below and a tooltip per
/// period under the mouse. Each series must hold a value for every x label; values beyond them are not drawn.
class TrendChart : public QWidget {
public:
  TrendChart(QStringList xLabels, std::vector<TrendSeries> bars, std::optional<TrendSeries> line, int height = 280,
             QColor lineColour = QColor(0xFFD4A72C), QWidget* parent = nullptr);

  /// The least of 1, 1.5, 2, 2.5, 3, 4, 5, 6, 8 and 10 times a power of ten that is at least `x`; 250 for x ≤ 0.
  static double niceStep(double x);
  /// "3K", "2.5L", "3Cr", "750", "-1.2K": one decimal, a trailing ".0" dropped.
  static QString axisLabel(double value);

  /// The value axis: from `bottom` to `top` in steps of `step`.
  struct Axis {
    double bottom = 0;
    double top = 0;
    double step = 0;
  };
  Axis axis() const { return axis_; }
  /// The text of the tooltip of period `index`.
  QString tooltipFor(int index) const;
  /// The growth chip's text between period `index` − 1 and `index`, if there is one.
  std::optional<QString> growthChip(int index) const;
  /// Whether the badges and chips are drawn: at most 8 periods.
  bool showsBadges() const { return periods() <= 8; }
  /// The x labels drawn: all up to 16 periods, else every ceil(n ÷ 12)-th.
  bool showsXLabel(int index) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

private:
  int periods() const { return static_cast<int>(xLabels_.size()); }
  qint64 lineValue(int index) const;
  qreal centreX(int index) const;
  qreal valueY(double value) const;
  int legendHeight(int width) const;
  void paintLegend(QPainter& painter, qreal top);

  QStringList xLabels_;
  std::vector<TrendSeries> bars_;
  std::optional<TrendSeries> line_;
  int chartHeight_;
  QColor lineColour_;
  Axis axis_;
};

/// Parts of a whole as a ring, with the total in the middle and each part's share in a tooltip. Made to follow
/// another ring, it moves from that one's parts to its own.
class RingChart : public QWidget {
public:
  struct Part {
    QString label;
    QColor colour;
    qint64 value = 0;
  };

  /// How the ring is drawn; left empty, the band and the hole follow the chart's size.
  struct Shape {
    qreal band = 0;  ///< The ring's thickness in px.
    qreal hole = 0;  ///< The radius of the hole in px.
    qreal gap = 0;   ///< The room between two parts, in px along the ring.
    /// The value over its caption, rather than under it.
    bool valueFirst = false;
  };

  RingChart(std::vector<Part> parts, QString centreCaption, QString centreValue, QWidget* parent = nullptr);

  void setShape(Shape shape);

  /// The part under `point`, or −1.
  int partAt(QPointF point) const;
  /// Moves, in 150 ms, from the parts `before` draws now to this ring's.
  void continueFrom(const RingChart& before);
  /// The size of each part drawn now.
  const std::vector<double>& drawn() const { return motion_.drawn(); }
  bool moving() const { return motion_.moving(); }
  QSize sizeHint() const override { return {220, 220}; }

protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

private:
  QRectF ring() const;

  std::vector<Part> parts_;
  QString caption_;
  QString value_;
  Shape shape_;
  ChartMotion motion_;
};

}  // namespace kelvaro::ui
