#pragma once

#include <QObject>
#include <vector>

class QVariantAnimation;
class QWidget;

namespace kelvaro::ui {

/// The values a chart draws while it moves from the figures it showed to new ones: a straight run of 150 ms, each
/// value on its own. Without a move the values drawn are the chart's own.
class ChartMotion {
public:
  static constexpr int durationMs = 150;

  /// `chart` is repainted at every step and owns the animation.
  ChartMotion(QWidget& chart, std::vector<double> values);
  ChartMotion(const ChartMotion&) = delete;
  ChartMotion& operator=(const ChartMotion&) = delete;
  ~ChartMotion();

  /// Moves from `from` to the chart's values; a value missing from `from` starts at 0. Nothing moves when they are
  /// the same already.
  void startFrom(const std::vector<double>& from);
  /// The values to draw now.
  const std::vector<double>& drawn() const { return drawn_; }
  /// The values the move ends at.
  const std::vector<double>& values() const { return values_; }
  bool moving() const;

private:
  void step(double progress);

  QWidget& chart_;
  QVariantAnimation* animation_ = nullptr;
  std::vector<double> from_;
  std::vector<double> values_;
  std::vector<double> drawn_;
};

/// Lets every chart of `after` go on from where the chart of the same kind at the same place among those of
/// `before` stands now, so that figures made anew move into place rather than jump there.
void continueCharts(const QWidget& before, const QWidget& after);

}  // namespace kelvaro::ui
