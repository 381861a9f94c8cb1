#include "ui/charts/chart_motion.h"

#include <QVariantAnimation>
#include <QWidget>

#include "ui/charts/line_chart.h"
#include "ui/charts/trend_chart.h"

namespace kelvaro::ui {

ChartMotion::ChartMotion(QWidget& chart, std::vector<double> values)
    : chart_(chart), values_(std::move(values)), drawn_(values_) {}

ChartMotion::~ChartMotion() {
  // Before the chart's other parts go, so that no late step reaches them.
  delete animation_;
}

void ChartMotion::startFrom(const std::vector<double>& from) {
  from_.assign(values_.size(), 0);
  std::copy_n(from.begin(), std::min(from.size(), values_.size()), from_.begin());
  if (from_ == values_) return;
  if (!animation_) {
    animation_ = new QVariantAnimation(&chart_);
    animation_->setDuration(durationMs);
    animation_->setEasingCurve(QEasingCurve::Linear);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    QObject::connect(animation_, &QVariantAnimation::valueChanged, &chart_,
                     [this](const QVariant& progress) { step(progress.toDouble()); });
  }
  animation_->stop();
  step(0);
  animation_->start();
}

bool ChartMotion::moving() const {
  return animation_ && animation_->state() == QAbstractAnimation::Running;
}

void ChartMotion::step(double progress) {
  for (std::size_t i = 0; i < values_.size(); ++i) drawn_[i] = from_[i] + (values_[i] - from_[i]) * progress;
  // The last step lands on the figures themselves, untouched by rounding.
  if (progress >= 1) drawn_ = values_;
  chart_.update();
}

namespace {

// The charts declare no meta-object of their own, so they are told apart by their C++ type.
template <typename Chart>
std::vector<Chart*> chartsIn(const QWidget& holder) {
  std::vector<Chart*> charts;
  for (QWidget* child : holder.findChildren<QWidget*>()) {
    if (auto* chart = dynamic_cast<Chart*>(child)) charts.push_back(chart);
  }
  return charts;
}

template <typename Chart>
void continueEach(const QWidget& before, const QWidget& after) {
  const std::vector<Chart*> old = chartsIn<Chart>(before);
  const std::vector<Chart*> made = chartsIn<Chart>(after);
  for (std::size_t i = 0; i < std::min(old.size(), made.size()); ++i) made[i]->continueFrom(*old[i]);
}

}  // namespace

void continueCharts(const QWidget& before, const QWidget& after) {
  continueEach<LineChart>(before, after);
  continueEach<Sparkline>(before, after);
  continueEach<RingChart>(before, after);
}

}  // namespace kelvaro::ui
