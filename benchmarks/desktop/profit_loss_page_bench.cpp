// Profit and loss on the busy shop and on the huge one (five times its records): opening it on this month, and a
// change to all time, each to the painted page.
#include <QApplication>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/services.h"
#include "desktop/reports/profit_loss_page.h"
#include "modules/books/shop_books.h"
#include "support/busy_store.h"
#include "support/options.h"
#include "support/ratios.h"
#include "support/sample_shops.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop of `records` signed in as its owner, with its books.
struct ProfitLossShop : BusyStore {
  explicit ProfitLossShop(qsizetype records) : BusyStore(shopId, records), records(records) {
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

  qsizetype records;
  Observable<BranchState> branches;
  std::optional<ShopBooks> books;
};

/// One shop at a time, of `records` in place of --records; let go when another file makes its shops, as it lets go
/// of theirs first.
ProfitLossShop& shop(qsizetype records) {
  static std::unique_ptr<ProfitLossShop> made;
  keepShopsOf(&made, [] { made.reset(); });
  if (!made || made->records != records) {
    made.reset();
    made = std::make_unique<ProfitLossShop>(records);
  }
  return *made;
}

// From making the page to its first painted frame on this month.
void openProfitLoss(benchmark::State& state, qsizetype records) {
  ProfitLossShop& measured = shop(records);
  for (auto _ : state) benchmark::DoNotOptimize(measured.openPage().get());
}

// All time chosen on the open page showing this month: worked out and painted.
void changePeriod(benchmark::State& state, qsizetype records) {
  ProfitLossShop& measured = shop(records);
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

void openOnBusy(benchmark::State& state) {
  openProfitLoss(state, recordCount());
}
void openOnHuge(benchmark::State& state) {
  openProfitLoss(state, recordCount() * 5);
}
void periodOnBusy(benchmark::State& state) {
  changePeriod(state, recordCount());
}
void periodOnHuge(benchmark::State& state) {
  changePeriod(state, recordCount() * 5);
}

BENCHMARK(openOnBusy)->Name("page/profit_loss/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(periodOnBusy)->Name("page/profit_loss_period/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openOnHuge)->Name("page/profit_loss/huge")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(periodOnHuge)->Name("page/profit_loss_period/huge")->Unit(benchmark::kMillisecond)->Iterations(5);

// The page opens on this month, whose figures grow with the shop's day rather than its years; all time grows with
// the records, and is worked out off the window's thread.
const bool budgets = budgetAtEnd("page/profit_loss/busy", 0.150) &&
                     budgetAtEnd("page/profit_loss_period/busy", 0.200) &&
                     budgetAtEnd("page/profit_loss/huge", 0.150) &&
                     compareAtEnd("page/profit_loss_period/huge", "page/profit_loss_period/busy", 6);

}  // namespace
}  // namespace kelvaro::bench
