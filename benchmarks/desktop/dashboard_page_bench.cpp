// The dashboard on the busy shop: opening it, and a change of its range, each to the painted page.
#include <QApplication>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/services.h"
#include "desktop/dashboard/dashboard_page.h"
#include "desktop/dashboard/dashboard_service.h"
#include "platform/clock.h"
#include "support/busy_store.h"
#include "support/ratios.h"
#include "support/sample_shops.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop signed in as its owner, with the dashboard's service over it.
struct DashboardShop : BusyStore {
  DashboardShop() : BusyStore(shopId) {
    books.emplace(dovra, &Services::find<AuthService>(), branches, prompts, sync);
    service.emplace(*books, &Services::find<AuthService>());
  }

  /// The page as the shell shows it, painted once.
  std::unique_ptr<DesktopDashboardPage> openPage() {
    auto page = std::make_unique<DesktopDashboardPage>(*service, prompts);
    page->resize(1360, 840);
    page->show();
    paint(*page);
    return page;
  }
  static void paint(QWidget& page) {
    QApplication::processEvents();
    benchmark::DoNotOptimize(page.grab());
  }

  Observable<BranchState> branches;
  std::optional<ShopBooks> books;
  std::optional<DashboardService> service;
};

DashboardShop& shop() {
  // Let go when another file makes its shops, as it lets go of theirs first.
  static std::unique_ptr<DashboardShop> made;
  keepShopsOf(&made, [] { made.reset(); });
  if (!made) made = std::make_unique<DashboardShop>();
  return *made;
}

// From making the page to its first painted frame, the figures worked out afresh for it.
void openDashboard(benchmark::State& state) {
  DashboardShop& measured = shop();
  for (auto _ : state) {
    state.PauseTiming();
    // A box changed since the page was last shown: the figures are worked out again, as after a sale.
    measured.service->stats().resetRange();
    state.ResumeTiming();
    benchmark::DoNotOptimize(measured.openPage().get());
  }
}

// Another range chosen on the open page: the figures worked out again and the page painted.
void changeRange(benchmark::State& state) {
  DashboardShop& measured = shop();
  auto page = measured.openPage();
  bool week = true;
  for (auto _ : state) {
    page->chooseRange(
        DashboardRange::preset(week ? DashboardRangePreset::last7Days : DashboardRangePreset::thisMonth, Clock::now()));
    DashboardShop::paint(*page);
    week = !week;
  }
}

BENCHMARK(openDashboard)->Name("page/dashboard/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(changeRange)->Name("page/dashboard_range/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);

const bool budgets = budgetAtEnd("page/dashboard/busy", 0.150) && budgetAtEnd("page/dashboard_range/busy", 0.050);

}  // namespace
}  // namespace kelvaro::bench
