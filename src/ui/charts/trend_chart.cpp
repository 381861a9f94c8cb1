/*
 * Two hover-aware chart widgets are painted here by hand with QPainter: a period trend of bars
 * with an optional line, and a ring of parts. The trend fixes its value axis and height once, in
 * the constructor; painting and tooltips then share centreX's geometry, and valueY turns values
 * into heights. The ring keeps two sets of numbers: its own parts, used for hit testing and
 * tooltips, and the sizes `drawn()` reports, used for painting, so that it can move from another
 * ring's shares to its own. In both, tooltips are worked out from the mouse position when Qt sends
 * the event, with no stored hit areas.
 */
#include "ui/charts/trend_chart.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <cmath>

#include "core/format/pkr_formatter.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

// The plot's insets in px: value labels stand in the left strip, x labels in the room below, and
// the plot runs to the widget's right edge. Painting and hit testing both use plotLeft, so they
// move together.
constexpr qreal plotLeft = 34;
constexpr qreal plotTop = 34;
constexpr qreal plotBottomRoom = 30;
constexpr QRgb tooltipBackground = 0xFF1F3552;

QString grouped(qint64 value) {
  return PkrFormatter::grouped(value);
}

// Rounds before it trims, so 3.04 becomes "3.0" and then "3", while 2.5 stays "2.5".
QString oneDecimal(double value) {
  QString text = QString::number(value, 'f', 1);
  if (text.endsWith(u".0")) text.chop(2);
  return text;
}

}  // namespace

TrendChart::TrendChart(QStringList xLabels, std::vector<TrendSeries> bars, std::optional<TrendSeries> line, int height,
                       QColor lineColour, QWidget* parent)
    : QWidget(parent),
      xLabels_(std::move(xLabels)),
      bars_(std::move(bars)),
      line_(std::move(line)),
      chartHeight_(height),
      lineColour_(lineColour) {
  // Both start at 0, so the axis includes zero even when all the values lie on one side of it; the
  // bars need that, since they are measured from 0.
  double max = 0;
  double min = 0;
  auto take = [&](const TrendSeries& series) {
    // Values beyond the last x label are not drawn, so they must not stretch the axis either.
    for (int i = 0; i < qMin<int>(periods(), static_cast<int>(series.values.size())); ++i) {
      max = qMax(max, double(series.values[static_cast<std::size_t>(i)]));
      min = qMin(min, double(series.values[static_cast<std::size_t>(i)]));
    }
  };
  // Reads the members, because the parameters of the same data have already been moved from.
  for (const auto& series : bars_) take(series);
  if (line_) take(*line_);
  // Four steps reach the top. A largest value of 90,000 gives 22,500, rounded up to a step of
  // 25,000 and a top of 100,000. With nothing above 0 the step is 250 and the top 1,000, so the
  // step is never 0 and the division below is sound.
  axis_.step = niceStep(max / 4);
  axis_.top = 4 * axis_.step;
  // The depth below zero is rounded in units of the step and held between 1 and 8 steps. With a
  // step of 25,000, a least value of -20,000 is 0.8 steps, rounded to 1, so the bottom is -25,000.
  if (min < 0) axis_.bottom = -std::clamp(niceStep(-min / axis_.step) * axis_.step, axis_.step, 8 * axis_.step);
  setMouseTracking(true);
  // Time runs left to right and figures read left to right in Urdu too, as in the documents.
  setLayoutDirection(Qt::LeftToRight);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The legend lies below chartHeight_, so it adds to the widget's height: 280 becomes 280 + 10 +
  // 18 = 308. The 10 must match the offset paintEvent passes to paintLegend. Without periods
  // nothing is painted, so no room is added.
  setFixedHeight(chartHeight_ + (periods() > 0 ? 10 + legendHeight(600) : 0));
}

// Finds the largest power of ten not above `x`, then tries the factors in rising order, so their
// order matters. For 22,500 the magnitude is 10,000 and 2.5 is the first factor that reaches it.
// Below 1 the magnitude stays 1, so 0.3 gives 1.
double TrendChart::niceStep(double x) {
  if (x <= 0) return 250;
  double magnitude = 1;
  while (magnitude * 10 <= x) magnitude *= 10;
  for (const double factor : {1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0}) {
    if (factor * magnitude >= x) return factor * magnitude;
  }
  return 10 * magnitude;
}

// Units are chosen by magnitude with the sign set aside, largest first: 250,000 is under the Cr
// limit and becomes "2.5L". Below 1,000 the fraction is cut off, not rounded.
QString TrendChart::axisLabel(double value) {
  const QString sign = value < 0 ? QStringLiteral("-") : QString();
  const double a = std::abs(value);
  if (a >= 10'000'000) return sign + oneDecimal(a / 10'000'000) + QStringLiteral("Cr");
  if (a >= 100'000) return sign + oneDecimal(a / 100'000) + QStringLiteral("L");
  if (a >= 1'000) return sign + oneDecimal(a / 1'000) + QStringLiteral("K");
  return sign + QString::number(static_cast<qint64>(a));
}

bool TrendChart::showsXLabel(int index) const {
  if (periods() <= 16) return true;
  // Rounds up, which keeps the labels to 12 at most: 30 periods give 41 / 12 = 3, so indexes 0, 3,
  // 6 and so on to 27 are labelled.
  const int every = (periods() + 11) / 12;
  return index % every == 0;
}

// A line shorter than the labels counts as 0 for the periods it lacks, so it is still drawn there,
// at zero. `index` must not be negative.
qint64 TrendChart::lineValue(int index) const {
  if (!line_ || index >= static_cast<int>(line_->values.size())) return 0;
  return line_->values[static_cast<std::size_t>(index)];
}

// Compares neighbouring periods of the first bar series only. From 200 to 250 it gives "+25.0%",
// from 250 to 200 "-20.0%".
std::optional<QString> TrendChart::growthChip(int index) const {
  if (index < 1 || index >= periods() || bars_.empty()) return std::nullopt;
  const auto& values = bars_.front().values;
  if (index >= static_cast<int>(values.size())) return std::nullopt;
  const qint64 before = values[static_cast<std::size_t>(index - 1)];
  const qint64 now = values[static_cast<std::size_t>(index)];
  // A percentage needs a positive base, and a fall to zero or below gets no chip at all. This also
  // rules out dividing by zero.
  if (before <= 0 || now <= 0) return std::nullopt;
  const double change = double(now - before) * 100.0 / double(before);
  // Only the plus has to be added, as the number brings its own minus. paintEvent picks the chip's
  // colour by this leading "+".
  return (change >= 0 ? QStringLiteral("+") : QString()) + QString::number(change, 'f', 1) + QStringLiteral("%");
}

QString TrendChart::tooltipFor(int index) const {
  QStringList lines{xLabels_.value(index)};
  for (const auto& series : bars_) {
    // A bar series without a value for this period is left out of the tooltip, whereas the line
    // shows 0 through lineValue.
    if (index < static_cast<int>(series.values.size()))
      lines += series.label + QStringLiteral(" ") + grouped(series.values[static_cast<std::size_t>(index)]);
  }
  if (line_) lines += line_->label + QStringLiteral(" ") + grouped(lineValue(index));
  return lines.join(u'\n');
}

// Each period owns an equal slot and its centre is half a slot in: at a width of 634 with 6
// periods the slots are 100 wide and the first centre is at 84. qMax avoids dividing by zero when
// there are no periods.
qreal TrendChart::centreX(int index) const {
  const qreal plotWidth = width() - plotLeft;
  return plotLeft + (index + 0.5) * plotWidth / qMax(1, periods());
}

// Maps axis_.top to plotTop and axis_.bottom to the plot's lower edge. At a height of 280 and an
// axis of 0 to 100,000 the plot is 216 tall, so 25,000 lands at 34 + 0.75 × 216 = 196. Values
// outside the axis are not clamped.
qreal TrendChart::valueY(double value) const {
  const qreal plotHeight = chartHeight_ - plotBottomRoom - plotTop;
  const double span = axis_.top - axis_.bottom;
  return plotTop + (1 - (value - axis_.bottom) / (span > 0 ? span : 1)) * plotHeight;
}

QSize TrendChart::sizeHint() const {
  return {600, height()};
}

QSize TrendChart::minimumSizeHint() const {
  return {240, height()};
}

// One row whatever the width, the same 18 px that paintLegend gives its labels.
int TrendChart::legendHeight(int /*width*/) const {
  return 18;
}

void TrendChart::paintEvent(QPaintEvent* /*event*/) {
  // Must come before the divisions by the number of periods further down.
  if (periods() == 0) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setLayoutDirection(Qt::LeftToRight);
  const int n = periods();
  const qreal plotWidth = width() - plotLeft;
  const qreal plotBottom = chartHeight_ - plotBottomRoom;

  // Grid, borders and the value labels.
  painter.setFont(textFont(11));
  // The extra half step keeps the top line when repeated addition leaves `v` slightly above
  // axis_.top. From a bottom of 0 this draws five lines.
  for (double v = axis_.bottom; v <= axis_.top + axis_.step / 2; v += axis_.step) {
    const qreal y = valueY(v);
    painter.setPen(QPen(QColor(0xFFE8ECF1), 1));
    painter.drawLine(QPointF(plotLeft, y), QPointF(width(), y));
    painter.setPen(QColor(colour::slate));
    painter.drawText(QRectF(0, y - 8, plotLeft - 6, 16), Qt::AlignRight | Qt::AlignVCenter, axisLabel(v));
  }
  painter.setPen(QPen(QColor(0xFFF0F2F6), 1));
  for (int i = 0; i < n; ++i) painter.drawLine(QPointF(centreX(i), plotTop), QPointF(centreX(i), plotBottom));
  painter.setPen(QPen(QColor(colour::hairline), 1));
  painter.drawLine(QPointF(plotLeft, plotTop), QPointF(plotLeft, plotBottom));
  painter.setPen(QPen(QColor(colour::hint), 1));
  painter.drawLine(QPointF(plotLeft, plotBottom), QPointF(width(), plotBottom));

  // Bars, rising from 0.
  const int seriesCount = static_cast<int>(bars_.size());
  if (seriesCount > 0) {
    // The bars of a period share 62 % of its slot, each between 4 and 24 px wide. With slots of
    // 100 and two series that is 31, cut to 24, so the group is 2 × 24 + 3 = 51 wide.
    const qreal rod = std::clamp(plotWidth / n * 0.62 / seriesCount, 4.0, 24.0);
    const qreal group = seriesCount * rod + (seriesCount - 1) * 3;
    const qreal zero = valueY(0);
    for (int i = 0; i < n; ++i) {
      qreal x = centreX(i) - group / 2;
      for (const auto& series : bars_) {
        const qint64 value =
            i < static_cast<int>(series.values.size()) ? series.values[static_cast<std::size_t>(i)] : 0;
        const qreal y = valueY(double(value));
        // Negative values have `y` below `zero`, so the smaller of the two is the top edge and the
        // height is made positive.
        const QRectF bar(x, qMin(y, zero), rod, std::abs(zero - y));
        // Zero values and slivers of half a pixel or less are skipped, but `x` still advances
        // below, so each series keeps its place in the group.
        if (bar.height() > 0.5) {
          QLinearGradient gradient(bar.bottomLeft(), bar.topLeft());
          gradient.setColorAt(0, series.colour);
          gradient.setColorAt(1, colour::withOpacity(series.colour.rgb(), 0.6));
          QPainterPath path;
          // The corner may not exceed half the width or the whole height, or the outline would
          // cross itself: a bar 3 px tall gets a radius of 3.
          const qreal r = qMin<qreal>(6, qMin(rod / 2, bar.height()));
          // Rounded at the far end from zero only.
          if (value >= 0) {
            path.moveTo(bar.bottomLeft());
            path.lineTo(bar.left(), bar.top() + r);
            path.quadTo(bar.topLeft(), QPointF(bar.left() + r, bar.top()));
            path.lineTo(bar.right() - r, bar.top());
            path.quadTo(bar.topRight(), QPointF(bar.right(), bar.top() + r));
            path.lineTo(bar.bottomRight());
          } else {
            path.addRect(bar);
          }
          path.closeSubpath();
          painter.fillPath(path, gradient);
        }
        x += rod + 3;
      }
    }
  }

  // The line, as smooth curves through the period centres, and its dots.
  if (line_) {
    std::vector<QPointF> points;
    for (int i = 0; i < n; ++i) points.emplace_back(centreX(i), valueY(double(lineValue(i))));
    if (points.size() >= 2) {
      QPainterPath path(points.front());
      for (std::size_t i = 1; i < points.size(); ++i) {
        // Both control points sit midway across, each at the height of its own end. The curve is
        // therefore level at every dot and never rises above or falls below the two values it
        // joins.
        const qreal midX = (points[i - 1].x() + points[i].x()) / 2;
        path.cubicTo(QPointF(midX, points[i - 1].y()), QPointF(midX, points[i].y()), points[i]);
      }
      QPen pen(lineColour_, 3);
      pen.setCapStyle(Qt::RoundCap);
      painter.setPen(pen);
      // drawPath also fills with the current brush, so the brush has to be off for an open curve.
      painter.setBrush(Qt::NoBrush);
      painter.drawPath(path);
    }
    // Drawn after the curve, so that the white discs cover it and the small dots stand clear.
    for (const auto& point : points) {
      painter.setPen(QPen(lineColour_, 3));
      painter.setBrush(Qt::white);
      painter.drawEllipse(point, 7, 7);
      painter.setPen(Qt::NoPen);
      painter.setBrush(lineColour_);
      painter.drawEllipse(point, 3, 3);
    }

    if (showsBadges()) {
      painter.setFont(textFont(11, Weight::bold));
      const QFontMetricsF metrics(painter.font());
      for (int i = 0; i < n; ++i) {
        // A period with no figures gets no badge, but one whose bars have a value does, even if
        // its line is 0; it then reads 0.
        bool any = lineValue(i) != 0;
        for (const auto& series : bars_) {
          if (i < static_cast<int>(series.values.size()) && series.values[static_cast<std::size_t>(i)] != 0) any = true;
        }
        if (!any) continue;
        const QString text = grouped(lineValue(i));
        const qreal w = metrics.horizontalAdvance(text) + 14;
        const qreal h = metrics.height() + 6;
        // Sits 34 px above the dot, held inside the chart area so that the highest points do not
        // push it off the widget.
        const qreal top = std::clamp(points[static_cast<std::size_t>(i)].y() - 34, 0.0, qreal(chartHeight_) - h);
        const QRectF badge(centreX(i) - w / 2, top, w, h);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(tooltipBackground));
        painter.drawRoundedRect(badge, 8, 8);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, text);
      }
    }
  }
  // Outside the check for a line, since growth comes from the bars alone.
  if (showsBadges()) {
    painter.setFont(textFont(10, Weight::bold));
    const QFontMetricsF metrics(painter.font());
    for (int i = 1; i < n; ++i) {
      const auto chip = growthChip(i);
      if (!chip) continue;
      const qreal w = metrics.horizontalAdvance(*chip) + 10;
      const qreal h = metrics.height() + 4;
      // Centred between the two periods it compares, just under the top of the plot whatever the
      // values are.
      const QRectF box((centreX(i - 1) + centreX(i)) / 2 - w / 2, 36, w, h);
      painter.setPen(Qt::NoPen);
      painter.setBrush(colour::withOpacity(chip->startsWith(u'+') ? colour::success : colour::error, 0.92));
      painter.drawRoundedRect(box, 6, 6);
      painter.setPen(Qt::white);
      painter.drawText(box, Qt::AlignCenter, *chip);
    }
  }

  // X labels.
  painter.setFont(textFont(11.5, Weight::semiBold));
  painter.setPen(QColor(colour::slate));
  const qreal slot = plotWidth / n;
  for (int i = 0; i < n; ++i) {
    if (!showsXLabel(i)) continue;
    // A label gets at least 60 px even in a narrower slot, which works because labels are then
    // thinned out: 20 periods in 600 px have slots of 30, but only every second one is labelled.
    painter.drawText(QRectF(centreX(i) - qMax<qreal>(slot, 60) / 2, plotBottom + 8, qMax<qreal>(slot, 60), 18),
                     Qt::AlignHCenter | Qt::AlignTop, xLabels_[i]);
  }
  paintLegend(painter, chartHeight_ + 10);
}

void TrendChart::paintLegend(QPainter& painter, qreal top) {
  painter.setFont(textFont(12));
  const QFontMetricsF metrics(painter.font());
  struct Entry {
    QString label;
    QColor colour;
    bool round;
  };
  std::vector<Entry> entries;
  for (const auto& series : bars_) entries.push_back({series.label, series.colour, false});
  if (line_) entries.push_back({line_->label, lineColour_, true});
  qreal total = 0;
  // Each entry is its mark, 6 of space and its label, and entries stand 16 apart.
  for (const auto& entry : entries) total += 16 + metrics.horizontalAdvance(entry.label) + 16;
  // `total` counts a gap after the last entry too, and it is taken off before centring. Labels 40
  // and 60 wide give 72 + 92 - 16 = 148, so in 600 px the row starts at 226.
  qreal x = (width() - (total - 16)) / 2;
  for (const auto& entry : entries) {
    const QRectF mark(x, top + 4, 10, 10);
    painter.setPen(Qt::NoPen);
    painter.setBrush(entry.colour);
    if (entry.round)
      painter.drawEllipse(mark);
    else
      painter.drawRoundedRect(mark, 3, 3);
    painter.setPen(QColor(colour::slate));
    const qreal w = metrics.horizontalAdvance(entry.label);
    painter.drawText(QRectF(x + 16, top, w + 1, 18), Qt::AlignVCenter, entry.label);
    x += 16 + w + 16;
  }
}

bool TrendChart::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip && periods() > 0) {
    auto* help = static_cast<QHelpEvent*>(event);
    const qreal slot = (width() - plotLeft) / periods();
    const int index = static_cast<int>((help->pos().x() - plotLeft) / slot);
    // The cast to int cuts towards zero, so a point just left of the plot would give index 0;
    // hence the separate test on x. The test on y leaves out the legend.
    if (help->pos().x() >= plotLeft && index >= 0 && index < periods() && help->pos().y() < chartHeight_)
      QToolTip::showText(help->globalPos(), tooltipFor(index), this);
    else
      QToolTip::hideText();
    return true;
  }
  return QWidget::event(event);
}

namespace {

// Negative values count as 0, the same rule partAt and the tooltip apply, so shares agree between
// them.
std::vector<double> sizesOf(const std::vector<RingChart::Part>& parts) {
  std::vector<double> sizes;
  for (const auto& part : parts) sizes.push_back(double(qMax<qint64>(0, part.value)));
  return sizes;
}

}  // namespace

// The initialiser of motion_ reads parts_, the member, because the parameter has been moved from
// by then. This relies on parts_ being declared before motion_.
RingChart::RingChart(std::vector<Part> parts, QString centreCaption, QString centreValue, QWidget* parent)
    : QWidget(parent),
      parts_(std::move(parts)),
      caption_(std::move(centreCaption)),
      value_(std::move(centreValue)),
      motion_(*this, sizesOf(parts_)) {
  setMouseTracking(true);
  setLayoutDirection(Qt::LeftToRight);
  setMinimumSize(160, 160);
}

void RingChart::setShape(Shape shape) {
  shape_ = shape;
  update();
}

// With a band and hole set, the size comes from them and not from the widget; otherwise it is the
// shorter side less 24 px. Painting and partAt both start from this square.
QRectF RingChart::ring() const {
  // The band's outer edge, less the 2 px that `partAt` allows beyond it.
  const qreal side = shape_.band > 0 ? 2 * (shape_.hole + shape_.band) - 4 : qMin(width(), height()) - 24;
  return {(width() - side) / 2, (height() - side) / 2, side, side};
}

void RingChart::continueFrom(const RingChart& before) {
  // Uses what `before` is drawing at this moment, not its final values, so a ring replaced in
  // mid-move is followed from where it stands.
  motion_.startFrom(before.drawn());
}

int RingChart::partAt(QPointF point) const {
  const QRectF box = ring();
  const QPointF d = point - box.center();
  const qreal distance = std::hypot(d.x(), d.y());
  const qreal outer = box.width() / 2 + 2;
  // When the ring follows the widget's size, 220 px gives a band painted from 76 to 98 px from the
  // centre, and this accepts 74 to 100.
  if (distance > outer || distance < outer - 26) return -1;
  qint64 total = 0;
  for (const auto& part : parts_) total += qMax<qint64>(0, part.value);
  if (total == 0) return -1;
  // Angles run clockwise from the top, as the parts are painted.
  qreal angle = std::atan2(d.x(), -d.y()) * 180 / M_PI;
  // atan2 gives the left half as negative angles, so nine o'clock comes as -90 and becomes 270.
  if (angle < 0) angle += 360;
  qreal start = 0;
  for (int i = 0; i < static_cast<int>(parts_.size()); ++i) {
    const qreal sweep = 360.0 * double(qMax<qint64>(0, parts_[static_cast<std::size_t>(i)].value)) / double(total);
    // The range excludes its end, so a border belongs to the later part and a part of size 0 is
    // never hit. Values 30 and 10 sweep 270 and 90 degrees, so 270 itself is the second part.
    if (angle >= start && angle < start + sweep) return i;
    start += sweep;
  }
  return -1;
}

void RingChart::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const std::vector<double>& sizes = drawn();
  double total = 0;
  for (const double size : sizes) total += size;
  // A small ring keeps room for its caption: the band is at most 22 px and never more than 15 % across.
  const QRectF outer = ring();
  // For a hole of 60 and a band of 20, ring() has a radius of 78 and the box below 70, so a 20 px
  // pen covers 60 to 80.
  const qreal band = shape_.band > 0 ? shape_.band : qMin<qreal>(22, (outer.width() - 22) * 0.15);
  // The pen runs along the middle of the band.
  const QRectF box = shape_.band > 0 ? outer.adjusted(band / 2 - 2, band / 2 - 2, 2 - band / 2, 2 - band / 2)
                                     : outer.adjusted(11, 11, -11, -11);
  QPen track(QColor(colour::hairline), band);
  painter.setPen(track);
  // The track is drawn first and in full, so it shows in the gaps and stands alone when every size
  // is 0.
  painter.drawEllipse(box);
  if (total > 0) {
    const auto shown = std::ranges::count_if(sizes, [](double size) { return size > 0; });
    // The gap as an angle at the middle of the band, and only between parts that show.
    const qreal gap = shown > 1 ? shape_.gap / (box.width() / 2) * 180 / M_PI : 0;
    // Qt measures arcs anticlockwise from three o'clock in sixteenths of a degree: 90 is the top,
    // and negative sweeps run clockwise as in partAt.
    qreal start = 90;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
      const qreal sweep = -360.0 * sizes[i] / total;
      QPen pen(parts_[i].colour, band);
      // Other caps would reach past the arc's ends and close the gap.
      pen.setCapStyle(Qt::FlatCap);
      painter.setPen(pen);
      // Half the gap comes off each end. A part no wider than the gap is not drawn, since its
      // sweep would turn round, but `start` still moves past it.
      if (sweep < -gap) painter.drawArc(box, qRound((start - gap / 2) * 16), qRound((sweep + gap) * 16));
      start += sweep;
    }
  }
  // Without a set shape this is the diameter at the middle of the band, so `room` below takes off
  // 40 instead of 12.
  const qreal hole = shape_.band > 0 ? 2 * shape_.hole : box.width();
  const QRectF inner(box.center().x() - hole / 2, box.center().y() - hole / 2, hole, hole);
  QFont big = textFont(18, Weight::extraBold);
  const qreal wanted = QFontMetricsF(big).horizontalAdvance(value_);
  const qreal room = inner.width() - (shape_.band > 0 ? 12 : 40);
  // Shrinks the value in proportion, to no less than 9 px: text 200 wide with 134 of room goes
  // from 18 to 12.
  if (wanted > room && wanted > 0) big.setPixelSize(qMax(9, int(18 * room / wanted)));
  const QRectF captionBox(inner.left(), inner.center().y() + (shape_.valueFirst ? 6 : -24), inner.width(), 18);
  const QRectF valueBox(inner.left(), inner.center().y() + (shape_.valueFirst ? -22 : -4), inner.width(), 28);
  painter.setPen(QColor(colour::slate));
  painter.setFont(textFont(11.5, Weight::semiBold));
  painter.drawText(captionBox, Qt::AlignCenter, caption_);
  painter.setPen(QColor(colour::ink));
  painter.setFont(big);
  painter.drawText(valueBox, Qt::AlignCenter, value_);
}

bool RingChart::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int index = partAt(help->pos());
    if (index < 0) {
      QToolTip::hideText();
      return true;
    }
    qint64 total = 0;
    for (const auto& part : parts_) total += qMax<qint64>(0, part.value);
    const auto& part = parts_[static_cast<std::size_t>(index)];
    // A part that was hit has a positive value, so its share is above 0; 30 of 40 reads 75.0.
    const double share = total > 0 ? 100.0 * double(part.value) / double(total) : 0;
    QToolTip::showText(help->globalPos(),
                       part.label + QStringLiteral("\n") + PkrFormatter::grouped(part.value) + QStringLiteral(" (") +
                           QString::number(share, 'f', 1) + QStringLiteral("%)"),
                       this);
    return true;
  }
  return QWidget::event(event);
}

}  // namespace kelvaro::ui
