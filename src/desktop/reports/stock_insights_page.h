#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "modules/reports/stock_insights.h"
#include "platform/signal.h"
#include "ui/kit/table_rows.h"

namespace kelvaro {

class DovraService;

namespace ui {
class ReportView;
}

/// The best sellers as the page's table paints them.
class BestSellerTable final : public ui::TableRows<BestSellerRow> {
public:
  BestSellerTable() : TableRows(5) {}
  QVariant data(const QModelIndex& index, int role) const override;
};

/// The slow movers as the page's table paints them.
class SlowMoverTable final : public ui::TableRows<SlowMoverRow> {
public:
  SlowMoverTable() : TableRows(5) {}
  QVariant data(const QModelIndex& index, int role) const override;
};

/// The page of "/reports/stock-insights": the models that sold most in a period, with their units, days to sell,
/// revenue and profit, and the phones unsold for longer than a threshold, with the money they tie up at cost. Over
/// the shop's phones of every branch. Worked out when shown, when the phones change while shown, on a new day and
/// at each choice of period or threshold.
class StockInsightsPage final : public QWidget {
public:
  using Period = StockInsights::Period;

  /// `shopId` empty counts every shop's phones. The store must outlive the page.
  StockInsightsPage(DovraService& dovra, QString shopId, QWidget* parent = nullptr);
  ~StockInsightsPage() override;

  ui::ReportView* view() const { return view_; }
  const BestSellerTable& bestSellers() const { return *best_; }
  const SlowMoverTable& slowMovers() const { return *slow_; }
  Period period() const { return period_; }
  qint64 threshold() const { return threshold_; }

  void setPeriod(Period period);
  void setThreshold(qint64 days);
  /// "This week", ... as the page shows them.
  static QString labelOf(Period period);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void refresh();

  DovraService& dovra_;
  QString shopId_;
  ui::ReportView* view_ = nullptr;
  BestSellerTable* best_ = nullptr;
  SlowMoverTable* slow_ = nullptr;
  Period period_ = Period::month;
  qint64 threshold_ = 30;
  Connection newDay_;
};

}  // namespace kelvaro
