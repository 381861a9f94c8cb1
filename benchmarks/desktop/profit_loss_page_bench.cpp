// Profit and loss on the busy shop: opening it on this month, and a change to all time, each to the painted page.
#include <QApplication>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/services.h"
#include "desktop/reports/profit_loss_page.h"
#include "modules/books/shop_books.h"
#include "support/busy_store.h"
#include "support/ratios.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop signed in as its owner, with its books.
struct ProfitLossShop : BusyStore {
  ProfitLossShop() : BusyStore(shopId) {
    books.emplace(dovra, &Services::find<AuthService>(), branches, prompts, sync);
  }

  /// The page as the shell shows it, painted once.
  std::unique_ptr<DesktopProfitLossPage> openPage() {
    auto page = std::make_unique<DesktopProfitLossPage>(*books, prompts);
    page->resize(1100, 840);
    page->show();
    paint(*page);
    return page;
  }
  /// Until the figures under way are shown (they are worked out on the shared pool and come back through the
  /// event loop), then painted.
  static void paint(QWidget& page) {
    QApplication::processEvents();
    QThreadPool::globalInstance()->waitForDone();
    QApplication::processEvents();
    benchmark::DoNotOptimize(page.grab());
  }

  Observable<BranchState> branches;
  std::optional<ShopBooks> books;
};

ProfitLossShop& shop() {
  static ProfitLossShop made;
  return made;
}

// From making the page to its first painted frame on this month.
void openProfitLoss(benchmark::State& state) {
  ProfitLossShop& measured = shop();
  for (auto _ : state) benchmark::DoNotOptimize(measured.openPage().get());
}

// All time chosen on the open page showing this month: worked out and painted.
void changePeriod(benchmark::State& state) {
  ProfitLossShop& measured = shop();
  auto page = measured.openPage();
  for (auto _ : state) {
    state.PauseTiming();
    page->choose(ProfitLossPeriod::month);
    ProfitLossShop::paint(*page);
    state.ResumeTiming();
    page->choose(ProfitLossPeriod::all);
    ProfitLossShop::paint(*page);
  }
}

BENCHMARK(openProfitLoss)->Name("page/profit_loss/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(changePeriod)->Name("page/profit_loss_period/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);

const bool budgets = budgetAtEnd("page/profit_loss/busy", 0.150) && budgetAtEnd("page/profit_loss_period/busy", 0.200);

}  // namespace
}  // namespace kelvaro::bench
