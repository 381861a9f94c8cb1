#pragma once

#include <QWidget>
#include <memory>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/models/phone_record.h"
#include "data/records.h"
#include "modules/reports/hub/best_sellers.h"
#include "modules/reports/profit_loss_controller.h"
#include "platform/signal.h"
#include "ui/kit/table_rows.h"

class QLabel;

namespace kelvaro {

class HubSnapshots;
class MetricTrendsView;
class ShopBooks;
class UserPrompts;

namespace ui {
class DateRangeInput;
class PartHolder;
class TableCardView;
}  // namespace ui

/// The phones sold in the period, each with its profit.
class SoldPhoneRows final : public ui::TableRows<Shared<PhoneRecord>> {
public:
  enum Column { phone, sold, profit, columnCount_ };

  SoldPhoneRows() : TableRows(columnCount_) {}
  QVariant data(const QModelIndex& index, int role) const override;
};

/// The page of "/reports/profit-loss": the period's chips, its income, costs and net profit, how they moved, a
/// chart per slot, the metric trends with their best models, and the phones sold in it, all in the branch shown.
/// Works its figures out when shown, when a box it reads changes or the branch switches while it is shown, and on
/// a new day. Keeps the period and the custom range for as long as it lives.
class DesktopProfitLossPage final : public QWidget {
public:
  /// The books and the prompts must outlive the page.
  DesktopProfitLossPage(ShopBooks& books, UserPrompts& prompts, QWidget* parent = nullptr);
  ~DesktopProfitLossPage() override;

  ProfitLossController& controller() { return controller_; }
  const SoldPhoneRows& soldPhones() const { return rows_; }
  MetricTrendsView* trends() const { return trends_; }
  ui::DateRangeInput* rangeInput() const { return range_; }

  /// Works the figures out off the UI thread and shows them, unless a newer run or the page's end came first; until
  /// the first figures are there the page says that they are being made.
  QCoro::Task<> refresh();
  void choose(ProfitLossPeriod period);
  /// Whether figures are being worked out.
  bool running() const { return running_; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void showChoice();
  void showFigures(std::vector<BestSellerRank> ranked);
  void print(const MetricTrendsView& trends);

  ShopBooks& books_;
  UserPrompts& prompts_;
  ProfitLossController controller_;
  SoldPhoneRows rows_;
  ui::PartHolder* chips_ = nullptr;
  ui::DateRangeInput* range_ = nullptr;
  ui::PartHolder* totals_ = nullptr;
  ui::PartHolder* moves_ = nullptr;
  ui::PartHolder* chart_ = nullptr;
  MetricTrendsView* trends_ = nullptr;
  ui::TableCardView* table_ = nullptr;
  QWidget* phonesHeading_ = nullptr;
  ui::PartHolder* empty_ = nullptr;
  QLabel* making_ = nullptr;
  quint64 run_ = 0;
  bool running_ = false;
  bool shownOnce_ = false;
  Connection newDay_;
};

void registerProfitLossPages(class DesktopPages& pages);

}  // namespace kelvaro
