#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "modules/dashboard/today_figures.h"
#include "platform/signal.h"

namespace kelvaro {

class DashboardService;
class LedgerDirectory;
class ShopBooks;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PartHolder;
struct KpiItem;
}  // namespace ui

/// What the Today page reads; every one must outlive the page.
struct TodaySources {
  DashboardService& dashboard;
  ShopBooks& books;
  SyncTrigger& sync;
  UserPrompts& prompts;
  /// Opens a route of the program.
  std::function<void(const QString& route)> open;
};

/// The page of "/today": today's money and qist, the week's outlook with what is safe to spend, loans, stock and
/// warranty warnings, and the risky events of the last seven days, each leading to the page where it is acted on.
/// The figures are worked out when the page is shown, when the accounts, vouchers or ledger change while it is shown,
/// and on a new day; hidden, it computes nothing. Today's daily report is made off the UI thread: until it is there
/// its tiles keep the figures shown before, or a mark that they are being made.
class TodayScreen final : public QWidget {
public:
  explicit TodayScreen(TodaySources sources, QWidget* parent = nullptr);
  ~TodayScreen() override;

  const TodayFigures& figures() const { return figures_; }
  /// The value shown beside a label, for tests and the screen report; empty when no such line is shown.
  QString valueOf(const QString& label) const;

protected:
  void showEvent(QShowEvent* event) override;

private:
  void refresh();
  /// Makes today's daily report off the UI thread and shows its figures, unless a newer run or the page's end came
  /// first.
  QCoro::Task<> runDaily(DateTime now);
  std::vector<ui::KpiItem> tiles() const;
  QWidget* build();

  TodaySources sources_;
  TodayFigures figures_;
  ui::PartHolder* body_ = nullptr;
  QWidget* strip_ = nullptr;
  /// Today's daily report as last made; none until it is there, or after midnight.
  std::optional<DailyFigures> daily_;
  quint64 dailyRun_ = 0;
  /// The ledger directory the figures shown were worked out with.
  std::weak_ptr<const LedgerDirectory> shownLedger_;
  bool stale_ = true;
  std::vector<Connection> watching_;
};

}  // namespace kelvaro
