#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "documents/reports/metric_report_document.h"
#include "modules/reports/hub/best_sellers.h"
#include "modules/reports/profit_series.h"

namespace kelvaro {

namespace ui {
class PartHolder;
}

/// How a figure moved from `previous` to `current`: "▲ 50%", "▼ 67%", rounded half away from zero; none unless both
/// are at least 1. Green on light green when up, red on light red when down.
struct GrowthChip {
  qint64 previous = 0;
  qint64 current = 0;

  std::optional<QString> text() const;
  /// Null when there is nothing to show.
  QWidget* build() const;
};

/// The three metrics of the trends, in the order of their chips.
enum class ProfitMetric { sales, profit, purchases };

/// The metric's value and units of a slot: sales or profit with units sold, or purchases with units bought.
qint64 metricValue(ProfitMetric metric, const ProfitBucket& slot);
qint64 metricUnits(ProfitMetric metric, const ProfitBucket& slot);

/// The last slot but the first whose value is not 0, and the slot before it: (previous, current); (0, 0) when none.
std::pair<qint64, qint64> lastMove(const std::vector<ProfitBucket>& slots, ProfitMetric metric);

/// Up to three chips, for sales, profit and purchases, of how each moved between the last two slots with figures.
struct TrendChips {
  std::vector<ProfitBucket> buckets;

  QWidget* build() const;
};

/// One phone model's row of the metric's table.
struct MetricModelRow {
  QString label;
  qint64 amount = 0;
  qint64 avg = 0;
  qint64 sold = 0;
  qint64 bought = 0;
  friend bool operator==(const MetricModelRow&, const MetricModelRow&) = default;
};

/// The card of one metric at a time, chosen by its chips: its total with its growth, a row per slot with figures,
/// the best slot, the models with the most of it and a print of it all. The metric and "Show all" are kept across
/// `show`, for as long as the card lives.
class MetricTrendsView : public QWidget {
public:
  /// `print` hands the metric's report on; it asks for the right itself.
  explicit MetricTrendsView(std::function<void(const MetricTrendsView&)> print, QWidget* parent = nullptr);

  /// Shows the slots of `periodLabel`, with the best sellers of the same window (`BestSellers::ranked`).
  void showSlots(std::vector<ProfitBucket> buckets, QString periodLabel, std::vector<BestSellerRank> ranked);
  void choose(ProfitMetric metric);
  void setShowAll(bool all);

  ProfitMetric chosenMetric() const { return metric_; }
  bool showsAll() const { return showAll_; }
  const std::vector<ProfitBucket>& buckets() const { return buckets_; }
  const QString& periodLabel() const { return periodLabel_; }
  /// The metric's model rows with figures, the largest amount first.
  std::vector<MetricModelRow> models() const;
  /// The growth of the metric's last move, rounded; none when the slot before is 0 or there is no move.
  std::optional<qint64> growth() const;
  /// Units per unit of `rows`: bought for purchases, else sold.
  qint64 averageOf(const std::vector<MetricModelRow>& rows) const;
  /// The printed report of the metric: every model with its total row, or else the slots, and the totals.
  documents::MetricReport report() const;

  static QString nameOf(ProfitMetric metric);
  static QString rankTitle(ProfitMetric metric);
  static QString totalHeader(ProfitMetric metric);
  static QString averageHeader(ProfitMetric metric);
  static QRgb colourOf(ProfitMetric metric);

private:
  void rebuild();

  std::function<void(const MetricTrendsView&)> print_;
  ui::PartHolder* body_;
  ProfitMetric metric_ = ProfitMetric::sales;
  bool showAll_ = false;
  std::vector<ProfitBucket> buckets_;
  QString periodLabel_;
  std::vector<BestSellerRank> ranked_;
};

}  // namespace kelvaro
