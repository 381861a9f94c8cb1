// The statements and the salesmen's commission on the busy shop with its money filled in: each page opened after a
// sale, with everything it shows worked out afresh, to its first painted frame.
#include <QApplication>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/services.h"
#include "desktop/reports/commission_screen.h"
#include "desktop/reports/statements_screen.h"
#include "modules/books/shop_books.h"
#include "modules/sales/salesmen.h"
#include "platform/clock.h"
#include "support/busy_money.h"
#include "support/busy_shop.h"
#include "support/busy_store.h"
#include "support/options.h"
#include "support/page_paint.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "ui/kit/shell_scope.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop, or one of `records` in place of --records, with its money, its phones credited to eight
/// salesmen with their rates, signed in as its owner, and the shop's books over it.
struct StatementShop : BusyStore {
  explicit StatementShop(qsizetype records) : BusyStore(shopId, records), records(records) {
    fillBusyMoney(dovra, shopId, records);
    Salesmen salesmen(dovra, shopId, sync);
    for (qsizetype n = 0; n < records / 5; ++n) salesmen.assign(busyId("phone", n), u"Salesman %1"_s.arg(n % 8));
    for (int n = 0; n < 8; ++n) salesmen.setRate(u"Salesman %1"_s.arg(n), 100 + 50 * n);
    books.emplace(dovra, &Services::find<AuthService>(), branches, prompts, sync);
  }

  /// A sale was recorded since the page was last shown: the phones box changed.
  void touchPhones() {
    auto& phones = dovra.box(boxes::phones);
    const auto phone = phones.get(busyId("phone", 1));
    phones.put(phone->clientId, *phone);
  }

  qsizetype records;
  Observable<BranchState> branches;
  std::optional<ShopBooks> books;
};

StatementShop& shop(qsizetype records = recordCount()) {
  static std::unique_ptr<StatementShop> made;
  keepShopsOf(&made, [] { made.reset(); });
  if (!made || made->records != records) {
    made.reset();
    made = std::make_unique<StatementShop>(records);
  }
  return *made;
}

std::unique_ptr<QWidget> make(StatementShop& at, std::type_identity<StatementsScreen>) {
  ShopBooks& books = *at.books;
  return std::make_unique<StatementsScreen>(StatementsScreen::Parts{.dovra = at.dovra,
                                                                    .directory = books.directory(),
                                                                    .expenses = books.expenseList(),
                                                                    .shopId = books.shopId(),
                                                                    .prompts = at.prompts,
                                                                    .sync = at.sync});
}
std::unique_ptr<QWidget> make(StatementShop& at, std::type_identity<CommissionScreen>) {
  return std::make_unique<CommissionScreen>(
      CommissionScreen::Parts{.dovra = at.dovra, .shopId = at.books->shopId(), .sync = at.sync, .prompts = at.prompts});
}

// From making the page to its first painted frame, as the shell shows it, the books worked out afresh after a sale.
template <class Page>
void openPageOn(StatementShop& at, benchmark::State& state) {
  const ManualClock evening(busyMoneyToday());
  for (auto _ : state) {
    state.PauseTiming();
    at.touchPhones();
    state.ResumeTiming();
    const auto page = make(at, std::type_identity<Page>());
    ui::DesktopShellScope::mark(*page);
    showAndGrab(*page);
  }
}
template <class Page>
void openPage(benchmark::State& state) {
  openPageOn<Page>(shop(), state);
}
template <class Page>
void openPageHuge(benchmark::State& state) {
  openPageOn<Page>(shop(recordCount() * 5), state);
}

BENCHMARK(openPage<StatementsScreen>)->Name("page/statements/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPage<CommissionScreen>)->Name("page/commission/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPageHuge<StatementsScreen>)->Name("page/statements/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openPageHuge<CommissionScreen>)->Name("page/commission/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);

const bool budgets =
    budgetAtEnd("page/statements/busy", 0.250) && compareAtEnd("page/statements/huge", "page/statements/busy", 6) &&
    budgetAtEnd("page/commission/busy", 0.100) && compareAtEnd("page/commission/huge", "page/commission/busy", 6);

}  // namespace
}  // namespace kelvaro::bench
