// The period exports and the people's documents over the generated busy and huge shops: the accountant's journal
// and the period report of the last year, and the customer directory of 5,000 customers.

#include <memory>

#include <benchmark/benchmark.h>

#include "documents/ledger/customer_directory_document.h"
#include "documents/reports/period_exports.h"
#include "documents/reports/period_report_document.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/reports_controller.h"
#include "platform/clock.h"
#include "support/books_shop.h"
#include "support/sample_shops.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using sample::ShopSize;

/// The shop with its period figures.
struct ExportShop : BooksShop {
  using BooksShop::BooksShop;

  ReportsController& reports() { return *books->reports(); }
  ExportWindow year() { return reports().exportWindow(ReportPeriod::year, Clock::now()); }
};

ExportShop& shopOf(ShopSize size) {
  static std::map<ShopSize, std::unique_ptr<ExportShop>> open;
  keepShopsOf(&open, [] { open.clear(); });
  auto& shop = open[size];
  if (!shop) shop = std::make_unique<ExportShop>(size);
  return *shop;
}

// The last 365 days of the shop's records read, written as rows and encoded.
void accountantCsv(benchmark::State& state, ShopSize size) {
  ExportShop& shop = shopOf(size);
  const PeriodRange window = shop.year().range;
  for (auto _ : state) {
    benchmark::DoNotOptimize(documents::accountantCsvBytes(shop.books->store(), shop.books->expenseList(),
                                                           shop.books->shopId().value(), window)
                                 .size());
  }
}

// The period document of the last year, its lists read from the controller.
void periodReport(benchmark::State& state, ShopSize size) {
  ExportShop& shop = shopOf(size);
  const ExportWindow window = shop.year();
  const documents::PrintedHeading heading{.printedStamp = u"Printed 18 Jun 2026, 07:00 PM"_s};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        documents::buildPeriodReportPdf(documents::PeriodReportContent::of(shop.reports(), window), heading).size());
  }
}

// The directory of the shop's first 5,000 customers, put in order of their totals.
void customerDirectory(benchmark::State& state, ShopSize size) {
  ExportShop& shop = shopOf(size);
  const auto directory = shop.books->directory().directory();
  const std::vector<LedgerPerson>& customers = directory->customers();
  const std::vector<LedgerPerson> people(customers.begin(),
                                         customers.begin() + std::min<std::ptrdiff_t>(5'000, customers.size()));
  const documents::ShopBlock block{.name = u"City Mobiles"_s, .phone = u"0300 1234567"_s};
  for (auto _ : state) benchmark::DoNotOptimize(documents::buildCustomerDirectoryPdf(people, false, block).size());
  state.counters["people"] = double(people.size());
}

const bool registered = measureShop("documents/accountant_csv", accountantCsv, 500, 6) &&
                        measureShop("documents/period_report", periodReport, 2'000, 6) &&
                        measureShop("documents/customer_directory", customerDirectory, 2'000, 6);

}  // namespace
}  // namespace kelvaro::bench
