// The report hub over the generated busy and huge shops: the snapshot, the year's reports, a keystroke of search
// and the year's exports.

#include <memory>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "documents/reports/hub_export.h"
#include "modules/books/shop_books.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/hub/hub_catalogue.h"
#include "modules/reports/hub/hub_view.h"
#include "modules/reports/hub/profit_reports.h"
#include "modules/reports/hub/transaction_reports.h"
#include "platform/clock.h"
#include "sample_shop/sample_shop.h"
#include "support/books_shop.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using sample::ShopSize;

/// The shop with its report hub.
struct HubShop : BooksShop {
  using BooksShop::BooksShop;

  std::shared_ptr<const HubData> snapshot() { return books->hub().load(); }
  /// The last 365 days, today included.
  static HubQuery year() {
    const DateTime today = Clock::now().startOfDay();
    return {.from = today.addDays(-364), .to = today};
  }
  /// One record changed, as a sale or an edit does, and the directory worked out again for it.
  void changeOneRecord() {
    const auto products = opened->dovra().box(boxes::products).records();
    if (products.empty()) return;
    opened->dovra().box(boxes::products).update(products.front()->clientId, [&](Product& product) {
      product.notes = QString::number(++changes);
    });
    books->directory().directory();
  }

  int changes = 0;
};

HubShop& shopOf(ShopSize size) {
  static std::map<ShopSize, std::unique_ptr<HubShop>> open;
  keepShopsOf(&open, [] { open.clear(); });
  auto& shop = open[size];
  if (!shop) shop = std::make_unique<HubShop>(size);
  return *shop;
}

// The snapshot read again after one changed record, the directory current.
void hubLoad(benchmark::State& state, ShopSize size) {
  HubShop& shop = shopOf(size);
  for (auto _ : state) {
    state.PauseTiming();
    shop.changeOneRecord();
    state.ResumeTiming();
    benchmark::DoNotOptimize(shop.snapshot().get());
  }
}

template <HubTable (*build)(const HubData&, const HubQuery&)>
void hubYear(benchmark::State& state, ShopSize size) {
  HubShop& shop = shopOf(size);
  const auto data = shop.snapshot();
  const HubQuery year = HubShop::year();
  for (auto _ : state) benchmark::DoNotOptimize(build(*data, year).rowCount());
}

// Every report of the catalogue one after another, as a user going down the list would.
void allReportsYear(benchmark::State& state, ShopSize size) {
  HubShop& shop = shopOf(size);
  const auto data = shop.snapshot();
  const HubQuery year = HubShop::year();
  const auto reports = HubReports::all();
  for (auto _ : state) {
    for (const HubReport& report : reports) benchmark::DoNotOptimize(report.builder(*data, year).rowCount());
  }
}

// The Today page's daily report, the snapshot current.
void dailyToday(benchmark::State& state, ShopSize size) {
  HubShop& shop = shopOf(size);
  const auto data = shop.snapshot();
  const DateTime today = Clock::now().startOfDay();
  for (auto _ : state) {
    benchmark::DoNotOptimize(buildDailyReport(*data, {.from = today, .to = today}).figures.sales);
  }
}

// One word typed into the search of the year's all transactions, its search texts made.
void searchKeystroke(benchmark::State& state, ShopSize size) {
  HubShop& shop = shopOf(size);
  const HubTable table = allTransactions(*shop.snapshot(), HubShop::year());
  benchmark::DoNotOptimize(HubView().withSearch(u"x"_s).apply(table).rowCount());
  const QStringList typed = {u"s"_s, u"sa"_s, u"sal"_s, u"sale"_s, u"samsung"_s, u"qist"_s};
  qsizetype n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(HubView().withSearch(typed[n++ % typed.size()]).apply(table).rowCount());
  }
}

void xlsxYear(benchmark::State& state, ShopSize size) {
  HubShop& shop = shopOf(size);
  const HubTable table = dayBook(*shop.snapshot(), HubShop::year());
  for (auto _ : state) benchmark::DoNotOptimize(documents::buildHubXlsx(table).size());
}

void pdfYear(benchmark::State& state, ShopSize size) {
  HubShop& shop = shopOf(size);
  const HubTable table = dayBook(*shop.snapshot(), HubShop::year());
  for (auto _ : state) benchmark::DoNotOptimize(documents::buildHubPdf(table, u"Kelvaro"_s).size());
}

const bool registered =
    measureShop("hub/load", hubLoad, 80, 6) && measureShop("hub/alltx_year", hubYear<&allTransactions>, 250, 6) &&
    measureShop("hub/daybook_year", hubYear<&dayBook>, 250, 6) &&
    measureShop("hub/billprofit_year", hubYear<&billWiseProfit>, 250, 6) &&
    measureShop("hub/all_reports_year", allReportsYear, 2'000, 6) &&
    measureShop("hub/daily_today", dailyToday, 15, 6) && measureShop("hub/search_keystroke", searchKeystroke, 8, 5) &&
    measureShop("hub/xlsx_year", xlsxYear, 1'500, 6) && measureShop("hub/pdf_year", pdfYear, 6'000, 6);

}  // namespace
}  // namespace kelvaro::bench
