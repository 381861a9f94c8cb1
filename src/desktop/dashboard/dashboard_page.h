#pragma once

#include <QEvent>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include "modules/dashboard/dashboard_range.h"
#include "platform/signal.h"

namespace kelvaro {

class DashboardService;
class LedgerDirectory;
class UserPrompts;

namespace ui {
class PartHolder;
class TodayStripView;
}  // namespace ui

/// The page of "/dashboard", where a signed-in user lands: the shop's figures over the chosen range as alerts,
/// figure cards, the profit, charts, the best parties and the newest phones; or, on its second tab, the user's
/// shortcuts. It works nothing out while hidden, and each part follows only what it shows.
class DesktopDashboardPage final : public QWidget {
public:
  /// Both must outlive the page.
  DesktopDashboardPage(DashboardService& service, UserPrompts& prompts, QWidget* parent = nullptr);
  ~DesktopDashboardPage() override;

  /// As the range menu does.
  void chooseRange(const DashboardRange& range);
  /// As the tab buttons do.
  void showTab(const QString& tab);
  /// Puts the day's summary, worked out for the present moment, where it can be pasted into a message, and says
  /// so. Leaves out profit and cost for a user who may not see buy prices.
  void shareDaySummary();

  /// What the figure labelled `label` reads now (see `ui::figureOn`).
  QString figureOf(const QString& label) const;
  ui::TodayStripView* todayStrip() const { return strip_; }

protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  static QEvent::Type fillEvent();
  void fill();
  bool onQuickLinks() const;
  void rebuildTop();
  void clearBody();
  void rebuildBody();
  void refreshFigures();
  void refreshParties();
  void refreshAlerts();
  void refreshLinks();
  QWidget* rangeButton();
  QWidget* openRangeMenu(QWidget* button);
  void pickCustomRange();
  const LedgerDirectory& directory();

  DashboardService& service_;
  UserPrompts& prompts_;
  ui::PartHolder* top_;
  ui::PartHolder* body_;
  // The parts of the dashboard tab, or the grid of the other; null while their tab is not shown.
  ui::PartHolder* imei_ = nullptr;
  ui::TodayStripView* strip_ = nullptr;
  ui::PartHolder* lowStock_ = nullptr;
  ui::PartHolder* deadStock_ = nullptr;
  ui::PartHolder* figures_ = nullptr;
  ui::PartHolder* profit_ = nullptr;
  ui::PartHolder* charts_ = nullptr;
  ui::PartHolder* parties_ = nullptr;
  ui::PartHolder* recent_ = nullptr;
  ui::PartHolder* links_ = nullptr;
  std::shared_ptr<const LedgerDirectory> directory_;
  bool lowStockClosed_ = false;
  bool deadStockClosed_ = false;
  bool built_ = false;
  bool fillPending_ = false;
  bool wideTop_ = false;
  bool profitBeside_ = false;
  bool rangeOnly_ = false;
  int linkColumns_ = 0;
  std::vector<Connection> connections_;
};

}  // namespace kelvaro
