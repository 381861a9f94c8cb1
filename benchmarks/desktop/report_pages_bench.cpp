#include <QApplication>
#include <QLineEdit>
#include <map>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include "core/services/dovra_service.h"
#include "data/models/installment_entry.h"
#include "desktop/reports/aging_page.h"
#include "desktop/reports/stock_insights_page.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "platform/clock.h"
#include "support/busy_shop.h"
#include "support/busy_store.h"
#include "support/options.h"
#include "support/page_paint.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "ui/kit/report_view.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// What the aging page reads, added to the busy shop in its own fill: every fifth sold phone on qist with a
/// monthly plan, a down payment and two instalments paid, to 2,000 buyers; every sixth phone bought on credit from
/// 200 suppliers with a due date. Five times as much in the huge shop.
void fillAging(DovraService& dovra, qsizetype records) {
  const DateTime now = Clock::now();
  const qsizetype phones = records / 5;
  std::vector<std::pair<BoxKey, PhoneRecord>> changed;
  std::vector<std::pair<BoxKey, InstallmentEntry>> payments;
  for (qsizetype n = 0; n < phones; ++n) {
    const auto stored = dovra.box(boxes::phones).get(busyId("phone", n));
    if (!stored) continue;
    PhoneRecord phone = *stored;
    bool touched = false;
    if (phone.sellDate && n % 5 == 1) {
      const qsizetype buyer = n % 2'000;
      phone.buyerName = u"Customer %1"_s.arg(buyer);
      phone.buyerPhone = u"0312%1"_s.arg(qlonglong(buyer), 7, 10, QLatin1Char('0'));
      phone.sellDate = now.addDays(-(n % 400));
      phone.isInstallment = true;
      phone.installmentPerMonth = *phone.sellPrice / 10;
      phone.installmentCount = 8;
      phone.installmentDayOfMonth = 1 + n % 28;
      for (qsizetype p = 0; p < 3; ++p) {
        InstallmentEntry entry;
        entry.clientId = busyId("instalment", n * 3 + p);
        entry.phoneClientId = phone.clientId;
        entry.amount = p == 0 ? *phone.sellPrice / 5 : *phone.installmentPerMonth;
        entry.paymentDate = phone.sellDate->addDays(p * 30);
        entry.paymentMethod = u"cash"_s;
        entry.createdAt = entry.paymentDate;
        phone.installmentPaid += entry.amount;
        payments.emplace_back(entry.clientId, std::move(entry));
      }
      touched = true;
    }
    if (n % 6 == 2) {
      const qsizetype k = n % 200;
      phone.sellerName = u"Supplier %1"_s.arg(k);
      phone.sellerPhone = u"0345%1"_s.arg(qlonglong(k), 7, 10, QLatin1Char('0'));
      phone.purchaseCreditAmount = phone.buyPrice / 3;
      phone.purchaseDueDate = phone.buyDate.addDays(30);
      touched = true;
    }
    if (touched) changed.emplace_back(phone.clientId, std::move(phone));
  }
  dovra.box(boxes::phones).putAll(std::move(changed));
  dovra.box(boxes::installments).putAll(std::move(payments));
}

/// The busy shop with its plans and credit, its owner signed in, and the directory the page reads.
struct AgingShop : BusyStore {
  explicit AgingShop(qsizetype records) : BusyStore(shopId, records), records(records) {
    fillAging(dovra, records);
    directory.emplace(dovra, shopIdValue);
  }

  qsizetype records;
  Observable<QString> shopIdValue{shopId};
  std::optional<LedgerDirectoryNotifier> directory;
  qsizetype sales = 0;
};

/// Each size of shop is made once and kept while this file's benchmarks run: the session of a shop let go would be
/// left behind in the services if the huge one were made over it. Both go when another file makes its own.
AgingShop& agingShop(qsizetype records = recordCount()) {
  static std::map<qsizetype, std::unique_ptr<AgingShop>> made;
  keepShopsOf(&made, [] { made.clear(); });
  std::unique_ptr<AgingShop>& shop = made[records];
  if (!shop) shop = std::make_unique<AgingShop>(records);
  return *shop;
}

std::unique_ptr<AgingPage> agingPage(AgingShop& shop) {
  return std::make_unique<AgingPage>(
      AgingPageSources{.dovra = shop.dovra,
                       .sync = shop.sync,
                       .prompts = shop.prompts,
                       .directory = *shop.directory,
                       .shopId = shopId,
                       .shopName = [] { return u"City Mobiles"_s; },
                       .sendWhatsApp = [](const OptionalText&, const QString&) { return true; },
                       .openPerson = [](const LedgerPerson&) {},
                       .openDocument = [](documents::DocumentRequest) -> QCoro::Task<> { co_return; }});
}

/// Sells one more phone of the stock on qist, so that every book the page reads is stale.
void sellOne(AgingShop& shop) {
  Box<PhoneRecord>& phones = shop.dovra.box(boxes::phones);
  for (qsizetype n = shop.sales * 4; n < shop.records / 5; n += 4) {
    const QString id = busyId("phone", n);
    const auto stored = phones.get(id);
    if (!stored || stored->sellDate) continue;
    phones.update(id, [](PhoneRecord& phone) {
      phone.sellDate = Clock::now();
      phone.sellPrice = phone.buyPrice + 5'000;
      phone.buyerName = u"Walk-in buyer"_s;
      phone.buyerPhone = u"03009998887"_s;
      phone.isInstallment = true;
      phone.installmentPerMonth = 5'000;
      phone.installmentCount = 6;
    });
    shop.sales = n / 4 + 1;
    return;
  }
}

// After a sale, from making the page to its first painting: the directory and the rows worked out afresh.
void openAgingOn(AgingShop& shop, benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    sellOne(shop);
    state.ResumeTiming();
    showAndPaint(*agingPage(shop));
  }
}

// A key typed into the search, to the painted table.
void agingKeystrokeOn(AgingShop& shop, benchmark::State& state) {
  const auto page = agingPage(shop);
  showAndPaint(*page);
  QLineEdit* search = page->view()->searchEdit();
  typeInTurn(*search, *page, u"1"_s, state);
}

// From making the page to its first painting.
void openStockInsightsOn(AgingShop& shop, benchmark::State& state) {
  for (auto _ : state) {
    StockInsightsPage page(shop.dovra, shopId);
    showAndPaint(page);
  }
}

template <void (*run)(AgingShop&, benchmark::State&)>
void onBusy(benchmark::State& state) {
  run(agingShop(), state);
}
template <void (*run)(AgingShop&, benchmark::State&)>
void onHuge(benchmark::State& state) {
  run(agingShop(recordCount() * 5), state);
}

BENCHMARK(onBusy<openAgingOn>)->Name("page/aging/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<agingKeystrokeOn>)->Name("page/aging_keystroke/busy")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(onBusy<openStockInsightsOn>)->Name("page/stock_insights/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onHuge<openAgingOn>)->Name("page/aging/huge")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onHuge<agingKeystrokeOn>)->Name("page/aging_keystroke/huge")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(onHuge<openStockInsightsOn>)->Name("page/stock_insights/huge")->Unit(benchmark::kMillisecond)->Iterations(5);

const bool budgets = budgetAtEnd("page/aging/busy", 0.25) && compareAtEnd("page/aging/huge", "page/aging/busy", 6) &&
                     budgetAtEnd("page/aging_keystroke/busy", 0.008) &&
                     compareAtEnd("page/aging_keystroke/huge", "page/aging_keystroke/busy", 1.5) &&
                     budgetAtEnd("page/stock_insights/busy", 0.1) &&
                     compareAtEnd("page/stock_insights/huge", "page/stock_insights/busy", 6);

}  // namespace
}  // namespace kelvaro::bench
