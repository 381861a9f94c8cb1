#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "modules/dashboard/today_figures.h"
#include "platform/signal.h"

namespace kelvaro {

class DashboardService;
class ShopBooks;
class SyncTrigger;
class UserPrompts;

namespace ui {
class PartHolder;
}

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
/// and on a new day; hidden, it computes nothing.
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
  QWidget* build() const;

  TodaySources sources_;
  TodayFigures figures_;
  ui::PartHolder* body_ = nullptr;
  bool stale_ = true;
  std::vector<Connection> watching_;
};

}  // namespace kelvaro
