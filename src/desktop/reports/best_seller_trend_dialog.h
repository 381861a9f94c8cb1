#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

#include "modules/reports/hub/best_seller_trend.h"
#include "modules/reports/hub/hub_data.h"
#include "modules/reports/hub/hub_table.h"

namespace kelvaro {

namespace ui {
class CappedScroll;
class LineChart;
class PushButton;
class TableView;
}  // namespace ui

/// How one best seller sold and was bought month by month: its title and a close button, its figures and best
/// month, then, unless nothing was bought or sold, a chart of sales, profit and purchases with its legend and the
/// months newest first in a table that scrolls; else a line that says so. It reads what it is given and writes
/// nothing.
class BestSellerTrendView : public QWidget {
public:
  BestSellerTrendView(BestSellerTrend trend, std::function<void()> onClose, QWidget* parent = nullptr);

  const BestSellerTrend& trend() const { return trend_; }
  /// The chart and the table; null when there is nothing to show.
  ui::LineChart* chart() const { return chart_; }
  ui::TableView* table() const { return table_; }
  ui::PushButton* closeButton() const { return close_; }
  /// The chart's tooltip over month `index`: a line per series, "Profit: PKR 12,500".
  QString tooltipFor(int index) const;
  /// Lets the table scroll so that the whole view stays within `height` at `width`.
  void fitWithin(int width, int height);

private:
  QWidget* chartPart();

  BestSellerTrend trend_;
  ui::LineChart* chart_ = nullptr;
  ui::TableView* table_ = nullptr;
  ui::CappedScroll* tableScroll_ = nullptr;
  QWidget* top_ = nullptr;
  ui::PushButton* close_ = nullptr;
};

/// The months of `ref` (`BestSellers::trend` of `data` and `query`) under the ref's label, worked out on the shared
/// thread pool over the snapshot, which it keeps meanwhile. To be awaited on the UI thread.
QCoro::Task<BestSellerTrend> bestSellerTrendOffUiThread(std::shared_ptr<const HubData> data, HubQuery query,
                                                        BestSellerRef ref);

/// Shows the trend in a modal dialog over the window of `context`, at most 720 × 700 and 16 px inside the window's
/// edges. It completes once the dialog is closed.
QCoro::Task<> showBestSellerTrend(QWidget* context, BestSellerTrend trend);

}  // namespace kelvaro
