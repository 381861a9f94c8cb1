/*
 * Draws the line chart with its axis, grid, labels and tooltips, and the small sparkline. A line
 * chart works out its axis once, then lays the axis ends and the drawable values of all series end
 * to end in one list for `ChartMotion`. Painting reads the values back from there rather than from
 * `series_`, so a move between two charts needs no drawing code of its own. `movingValues`,
 * `offsetOf` and `continueFrom` must therefore agree on the order of that list. Painting and
 * pointer lookup share `plotRect`, which keeps tooltips in line with the points.
 */
#include "ui/charts/line_chart.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <algorithm>
#include <cmath>

#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// Strip at the foot kept for the bottom labels. The plot, the tooltip area and the value labels
// all stop above it.
constexpr qreal labelBand = 28;
constexpr qreal labelGap = 8;
constexpr qreal labelSize = 10.5;
constexpr qreal dotRadius = 3;
constexpr qreal lineWidth = 2;
// Room around the plot so that the dots of the highest, lowest, first and last points are drawn whole.
constexpr qreal edgeRoom = dotRadius + lineWidth;

}  // namespace

namespace {

LineChart::Axis axisFor(int points, const std::vector<LineChart::Series>& series) {
  // Both extremes start at 0, so the axis includes 0 whatever the values are.
  double highest = 0;
  double lowest = 0;
  for (const LineChart::Series& one : series) {
    // Values beyond the last label are not drawn and so must not stretch the axis either.
    for (int i = 0; i < std::min<int>(points, static_cast<int>(one.values.size())); ++i) {
      highest = std::max(highest, one.values[size_t(i)]);
      lowest = std::min(lowest, one.values[size_t(i)]);
    }
  }
  LineChart::Axis axis;
  axis.step = LineChart::niceInterval(highest);
  // Rounds the loss down to a whole step so that a grid value falls on the bottom. With a highest
  // of 1000 and a lowest of -300 the step is 500, 300 / 500 rounds up to 1, and the bottom is
  // -500.
  axis.bottom = lowest < 0 ? -std::ceil(-lowest / axis.step) * axis.step : 0;
  // With nothing above 0 the top is 0 if there is a loss, and 1 if all is 0, so the axis never has
  // zero height.
  axis.top = highest > 0 ? highest : (axis.bottom < 0 ? 0 : 1);
  return axis;
}

}  // namespace

LineChart::LineChart(QStringList labels, std::vector<Series> series, int height, QWidget* parent)
    : LineChart(std::move(labels), std::move(series), height, Options{}, parent) {}

// The order of the members matters: `axis_` is worked out from `labels_` and `series_`, and
// `motion_` from all three, so they must stay declared in this order.
LineChart::LineChart(QStringList labels, std::vector<Series> series, int height, Options options, QWidget* parent)
    : QWidget(parent),
      labels_(std::move(labels)),
      series_(std::move(series)),
      height_(height),
      options_(std::move(options)),
      axis_(axisFor(points(), series_)),
      motion_(*this, movingValues()) {
  // Time runs left to right in Urdu too, as in the documents.
  setLayoutDirection(Qt::LeftToRight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(height_);
  // Without tooltips the chart has no use for the pointer, so mouse events go to what lies
  // beneath.
  if (!options_.tooltip) setAttribute(Qt::WA_TransparentForMouseEvents);
}

int LineChart::drawnCount(int index) const {
  return std::min<int>(points(), static_cast<int>(series_[size_t(index)].values.size()));
}

std::size_t LineChart::offsetOf(int index) const {
  // The first two places belong to the axis's bottom and top. After series with 7 and 5 drawn
  // values, the third begins at 2 + 7 + 5 = 14.
  std::size_t offset = 2;
  for (int i = 0; i < index; ++i) offset += size_t(drawnCount(i));
  return offset;
}

std::vector<double> LineChart::movingValues() const {
  std::vector<double> values{axis_.bottom, axis_.top};
  for (int i = 0; i < static_cast<int>(series_.size()); ++i) {
    const auto& own = series_[size_t(i)].values;
    values.insert(values.end(), own.begin(), own.begin() + drawnCount(i));
  }
  return values;
}

std::vector<double> LineChart::drawn(int index) const {
  // An unknown series gives an empty list, which `continueFrom` relies on when the earlier chart
  // had fewer series.
  if (index < 0 || index >= static_cast<int>(series_.size())) return {};
  const auto begin = motion_.drawn().begin() + std::ptrdiff_t(offsetOf(index));
  return {begin, begin + drawnCount(index)};
}

void LineChart::continueFrom(const LineChart& before) {
  // Each point starts where the point of the same series and place stood; a point that is new rises from 0.
  std::vector<double> from{before.motion_.drawn()[0], before.motion_.drawn()[1]};
  for (int i = 0; i < static_cast<int>(series_.size()); ++i) {
    std::vector<double> old = before.drawn(i);
    // Cut or filled to this chart's own count. Otherwise a series that was longer or shorter
    // before would shift every later series in the list.
    old.resize(size_t(drawnCount(i)), 0);
    from.insert(from.end(), old.begin(), old.end());
  }
  motion_.startFrom(from);
}

// Takes a quarter of `top` and rounds it up to 1, 2, 5 or 10 times its power of ten. For 800 the
// quarter is 200, the power 100 and the ratio 2, giving 200; for 3000 the ratio is 7.5, giving
// 1000.
double LineChart::niceInterval(double top) {
  // Written as a negation so that a NaN also ends up here.
  if (!(top >= 1)) return 1;
  const double quarter = top / 4;
  const double power = std::pow(10.0, std::floor(std::log10(quarter)));
  const double ratio = quarter / power;
  if (ratio <= 1) return power;
  if (ratio <= 2) return power * 2;
  if (ratio <= 5) return power * 5;
  return power * 10;
}

bool LineChart::showsLabel(int index, int count) {
  if (index < 0 || index >= count) return false;
  // Whole-number division rounded up. For 30 points `every` is 36 / 7 = 5, which labels 0, 5, 10,
  // 15, 20 and 25, and the last point, 29, is added below.
  const int every = std::max(1, (count + 6) / 7);
  return index % every == 0 || index == count - 1;
}

bool LineChart::drawsLabel(int index) const {
  // A set spacing replaces the usual rule entirely, so the last point gets no label of its own:
  // every 5th of 12 points labels 0, 5 and 10.
  if (options_.labelEvery <= 0) return showsLabel(index, points());
  return index >= 0 && index < points() && index % options_.labelEvery == 0;
}

std::vector<double> LineChart::gridValues(double bottom, double top) const {
  std::vector<double> values;
  const double step = axis_.step;
  // Starts at the multiple of the step at or below `bottom`, since a moving axis can stand between
  // multiples. From -130 with a step of 200 it begins at -200, which is skipped, then gives 0, 200
  // and so on, leaving out `top` itself. The step must be above 0 or the loop would not end.
  for (double value = std::floor(bottom / step) * step; value < top; value += step) {
    if (value >= bottom) values.push_back(value);
  }
  return values;
}

QStringList LineChart::valueLabels() const {
  QStringList labels;
  if (!options_.valueLabel || points() == 0) return labels;
  for (const double value : gridValues(axis_.bottom, axis_.top)) labels << options_.valueLabel(value);
  return labels;
}

// Measured from the labels of the final axis, not the moving one, so the plot's left edge stays
// still during a move.
qreal LineChart::valueRoom() const {
  const QStringList labels = valueLabels();
  if (labels.isEmpty()) return 0;
  const QFontMetricsF metrics(textFont(labelSize));
  qreal widest = 0;
  for (const QString& label : labels) widest = std::max(widest, metrics.horizontalAdvance(label));
  return widest + labelGap;
}

QRectF LineChart::plotRect() const {
  const qreal room = valueRoom();
  return {edgeRoom + room, edgeRoom, width() - 2 * edgeRoom - room, height() - labelBand - 2 * edgeRoom};
}

int LineChart::pointAt(qreal x) const {
  const int n = points();
  if (n == 0) return -1;
  const QRectF plot = plotRect();
  // A single point owns the whole width; the spacing below would divide by zero for it.
  if (n == 1) return std::abs(x - plot.center().x()) <= plot.width() / 2 ? 0 : -1;
  const qreal slot = plot.width() / (n - 1);
  // Rounds to the nearest point. With points 100 px apart, 140 px from the left gives 1 and 160 px
  // gives 2. The end columns reach half a spacing past the plot.
  const int index = static_cast<int>(std::lround((x - plot.left()) / slot));
  return index >= 0 && index < n ? index : -1;
}

bool LineChart::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && options_.tooltip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = pointAt(help->pos().x());
    // Over the bottom labels, or away from every point, a tooltip still open is hidden.
    if (index >= 0 && help->pos().y() < height() - labelBand)
      QToolTip::showText(help->globalPos(), options_.tooltip(index), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

void LineChart::paintEvent(QPaintEvent* /*event*/) {
  const int n = points();
  if (n == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A loss's "-" stays before its figure in Urdu too.
  painter.setLayoutDirection(Qt::LeftToRight);

  const QRectF plot = plotRect();
  // While the chart moves, its axis moves with it; the grid keeps the spacing of the figures it moves to.
  const Axis axis{.bottom = motion_.drawn()[0], .top = motion_.drawn()[1], .step = axis_.step};
  // Never 0, as `y` divides by it.
  const double span = axis.top > axis.bottom ? axis.top - axis.bottom : 1;
  // Screen y grows downwards, so values are measured up from the plot's bottom. On an axis from
  // -500 to 1000 in a plot 150 px high, 0 lies 500 / 1500 * 150 = 50 px above it.
  const auto y = [&](double value) { return plot.bottom() - (value - axis.bottom) / span * plot.height(); };
  const auto x = [&](int index) {
    return n == 1 ? plot.center().x() : plot.left() + plot.width() * index / double(n - 1);
  };

  QPen grid(QColor(colour::inputBorder), 1, Qt::CustomDashLine);
  grid.setDashPattern({4, 4});
  painter.setPen(grid);
  // Lines at the multiples of the step strictly inside the axis, and the line of nothing when a loss reaches below.
  const std::vector<double> gridLines = gridValues(axis.bottom, axis.top);
  for (const double value : gridLines) {
    // No line is drawn along the bottom edge, but the value stays in `gridLines` because its label
    // is still written below.
    if (value <= axis.bottom) continue;
    painter.drawLine(QPointF(plot.left(), y(value)), QPointF(plot.right(), y(value)));
  }

  for (int s = 0; s < static_cast<int>(series_.size()); ++s) {
    const Series& one = series_[size_t(s)];
    const std::vector<double> values = drawn(s);
    const int count = static_cast<int>(values.size());
    if (count == 0) continue;
    QPainterPath line;
    for (int i = 0; i < count; ++i) {
      const QPointF point(x(i), y(values[size_t(i)]));
      i == 0 ? line.moveTo(point) : line.lineTo(point);
    }
    QPainterPath area = line;
    // Closed along the value 0 and not along the plot's foot, so a loss is shaded between its
    // points and the line of nothing.
    area.lineTo(x(count - 1), y(std::max(0.0, axis.bottom)));
    area.lineTo(x(0), y(std::max(0.0, axis.bottom)));
    area.closeSubpath();
    // Spans the whole plot rather than one series, so equal heights have equal strength in every
    // series.
    QLinearGradient shade(0, plot.top(), 0, plot.bottom());
    shade.setColorAt(0, colour::withOpacity(one.colour.rgb(), 0.12));
    shade.setColorAt(1, colour::withOpacity(one.colour.rgb(), 0));
    painter.fillPath(area, shade);
    painter.setPen(QPen(one.colour, lineWidth));
    // Unfilled: the dots' white of the series before would otherwise cover what lies under this line.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(line);
    // The dots keep the line's pen for their rim and come after the line, so their fill hides the
    // line inside them.
    painter.setBrush(QColor(colour::surface));
    for (int i = 0; i < count; ++i) painter.drawEllipse(QPointF(x(i), y(values[size_t(i)])), dotRadius, dotRadius);
  }

  painter.setFont(textFont(labelSize));
  painter.setPen(QColor(colour::slate));
  const QFontMetricsF metrics(painter.font());
  if (options_.valueLabel) {
    for (const double value : gridLines) {
      const QString label = options_.valueLabel(value);
      // Keeps the text inside the chart and above the bottom labels. `std::clamp` needs its bounds
      // in order, so the chart must be at least as high as `labelBand` plus one line of text.
      const qreal top = std::clamp(y(value) - metrics.height() / 2, 0.0, height() - labelBand - metrics.height());
      painter.drawText(QRectF(0, top, plot.left() - labelGap, metrics.height()), Qt::AlignRight | Qt::AlignVCenter,
                       label);
    }
  }
  // Text drawn at a point stands on its baseline, so the ascent is added to put the top of the
  // text 5 + 8 - 4 = 9 px below the plot.
  const qreal baseline = plot.bottom() + edgeRoom + labelGap - 4 + metrics.ascent();
  for (int i = 0; i < n; ++i) {
    if (!drawsLabel(i)) continue;
    // Centred under its point, but kept inside the chart: the first and last labels stand at its edges.
    const qreal wide = metrics.horizontalAdvance(labels_[i]);
    // The inner maximum keeps the bounds in order when a label is wider than the chart; it then
    // starts at 0.
    const qreal left = std::clamp(x(i) - wide / 2, 0.0, std::max(0.0, width() - wide));
    painter.drawText(QPointF(left, baseline), labels_[i]);
  }
}

Sparkline::Sparkline(std::vector<double> values, QColor colour, QWidget* parent)
    : QWidget(parent), colour_(colour), motion_(*this, std::move(values)) {
  setLayoutDirection(Qt::LeftToRight);
  setFixedHeight(24);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

namespace {

bool anyAboveNothing(const std::vector<double>& values) {
  return std::ranges::any_of(values, [](double value) { return value > 0; });
}

}  // namespace

bool Sparkline::drawsLine() const {
  // Asks about the final values, so the answer does not change during a move.
  return anyAboveNothing(motion_.values());
}

void Sparkline::continueFrom(const Sparkline& before) {
  motion_.startFrom(before.drawn());
}

void Sparkline::paintEvent(QPaintEvent* /*event*/) {
  const std::vector<double>& values = drawn();
  // Also covers an empty list, and ensures that `highest` is above 0 before it is divided by.
  if (!anyAboveNothing(values)) return;
  // Taken from the values drawn now, so the tallest point touches the top during a move too.
  const double highest = *std::ranges::max_element(values);
  // Half of the 2 px pen falls outside the path, so 1 px is kept free on each side.
  const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
  const auto n = static_cast<int>(values.size());
  QPainterPath line;
  for (int i = 0; i < n; ++i) {
    // Negative values lie on the bottom edge: 50, 200 and -10 give shares of 0.25, 1 and 0.
    const double share = std::clamp(values[size_t(i)] / highest, 0.0, 1.0);
    const QPointF point(n == 1 ? box.center().x() : box.left() + box.width() * i / double(n - 1),
                        box.bottom() - share * box.height());
    i == 0 ? line.moveTo(point) : line.lineTo(point);
  }
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour_, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.drawPath(line);
}

}  // namespace kelvaro::ui
