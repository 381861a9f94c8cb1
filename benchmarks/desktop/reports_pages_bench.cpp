// The period reports page and the customer and supplier ledgers on the busy shop and the huge one: each opened
// after a change of what it reads, another period, and a key in the ledger's search, each to the painted page; and
// the period's three files.
#include <QApplication>
#include <QLineEdit>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/services.h"
#include "core/services/store_boxes.h"
#include "data/models/contact_entry.h"
#include "data/models/expense_entry.h"
#include "desktop/reports/customers_page.h"
#include "desktop/reports/reports_page.h"
#include "documents/reports/period_exports.h"
#include "documents/reports/period_report_document.h"
#include "modules/books/shop_books.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/reports/reports_controller.h"
#include "platform/clock.h"
#include "support/busy_shop.h"
#include "support/busy_store.h"
#include "support/options.h"
#include "support/page_paint.h"
#include "support/ratios.h"
#include "support/sample_shops.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop, or another size of it, signed in as its owner, with the shop's books over it.
struct ReportsShop : BusyStore {
  explicit ReportsShop(qsizetype records) : BusyStore(shopId, records), records(records) {
    books.emplace(dovra, &Services::find<AuthService>(), branches, prompts, sync);
  }

  ReportsController& reports() { return *books->reports(); }
  LedgersPageParts ledgerParts() {
    return {.store = dovra,
            .directory = books->directory(),
            .reports = reports(),
            .shopId = books->shopId(),
            .sync = sync,
            .prompts = prompts};
  }
  /// A write to a box that the period figures and the directory read, as a sale or a new contact is.
  void touch() {
    ++touches;
    ContactEntry contact;
    contact.clientId = u"bench-contact-%1"_s.arg(touches);
    contact.shopId = shopId;
    contact.type = u"customer"_s;
    contact.name = u"Walk-in %1"_s.arg(touches);
    contact.createdAt = contact.updatedAt = Clock::now();
    dovra.box(boxes::contacts).put(contact.clientId, contact);
    QApplication::processEvents();
  }

  qsizetype records;
  int touches = 0;
  Observable<BranchState> branches;
  std::optional<ShopBooks> books;
};

ReportsShop& shop(qsizetype records) {
  static std::unique_ptr<ReportsShop> made;
  keepShopsOf(&made, [] { made.reset(); });
  if (!made || made->records != records) {
    made.reset();
    made = std::make_unique<ReportsShop>(records);
  }
  return *made;
}

std::unique_ptr<DesktopReportsPage> reportsPage(ReportsShop& measured) {
  return std::make_unique<DesktopReportsPage>(measured.reports(), measured.prompts, PeriodExports{});
}

// From making the page to its first painted frame, the figures worked out afresh after a box changed.
void openReportsOn(ReportsShop& measured, benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    measured.touch();
    state.ResumeTiming();
    showAndGrab(*reportsPage(measured));
  }
}

// Another period chosen on the open page, to the painted page.
void choosePeriodOn(ReportsShop& measured, benchmark::State& state) {
  const auto page = reportsPage(measured);
  showAndGrab(*page);
  bool year = true;
  for (auto _ : state) {
    page->choose(year ? ReportPeriod::year : ReportPeriod::month);
    QApplication::processEvents();
    page->repaint();
    year = !year;
  }
}

// From making the ledger to its first painted frame, the directory built again after a contact was added.
void openCustomersOn(ReportsShop& measured, benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    measured.touch();
    state.ResumeTiming();
    DesktopCustomersPage page(measured.ledgerParts(), false);
    showAndGrab(page);
  }
}

// A key typed into the ledger's search, to the painted table.
void customersKeystrokeOn(ReportsShop& measured, benchmark::State& state) {
  DesktopCustomersPage page(measured.ledgerParts(), false);
  showAndGrab(page);
  auto* search = page.searchField()->findChild<QLineEdit*>();
  typeInTurn(*search, page, u"3"_s, state);
}

// The three files of "This year", as bytes: the period document, the summary and the accountant's journal.
void exportPdfOn(ReportsShop& measured, benchmark::State& state) {
  const ExportWindow window = measured.reports().exportWindow(ReportPeriod::year, Clock::now());
  for (auto _ : state) benchmark::DoNotOptimize(documents::periodReportRequest(measured.reports(), window).builder());
}
void exportSummaryOn(ReportsShop& measured, benchmark::State& state) {
  const ExportWindow window = measured.reports().exportWindow(ReportPeriod::year, Clock::now());
  for (auto _ : state) benchmark::DoNotOptimize(documents::periodSummaryCsvBytes(measured.reports(), window));
}
void exportAccountantOn(ReportsShop& measured, benchmark::State& state) {
  const ExportWindow window = measured.reports().exportWindow(ReportPeriod::year, Clock::now());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        documents::accountantCsvBytes(measured.dovra, measured.books->expenseList(), shopId, window.range));
  }
}

template <void (*run)(ReportsShop&, benchmark::State&)>
void onBusy(benchmark::State& state) {
  run(shop(recordCount()), state);
}
template <void (*run)(ReportsShop&, benchmark::State&)>
void onHuge(benchmark::State& state) {
  run(shop(recordCount() * 5), state);
}

BENCHMARK(onBusy<openReportsOn>)->Name("page/reports/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<choosePeriodOn>)->Name("page/reports_period/busy")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(onBusy<openCustomersOn>)->Name("page/customers/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(onBusy<customersKeystrokeOn>)
    ->Name("page/customers_keystroke/busy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onBusy<exportPdfOn>)->Name("page/reports_export/busy")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(onBusy<exportSummaryOn>)
    ->Name("page/reports_export_summary/busy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(onBusy<exportAccountantOn>)
    ->Name("page/reports_export_accountant/busy")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(onHuge<openReportsOn>)->Name("page/reports/huge")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(onHuge<choosePeriodOn>)->Name("page/reports_period/huge")->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(onHuge<openCustomersOn>)->Name("page/customers/huge")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(onHuge<customersKeystrokeOn>)
    ->Name("page/customers_keystroke/huge")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK(onHuge<exportPdfOn>)->Name("page/reports_export/huge")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(onHuge<exportSummaryOn>)
    ->Name("page/reports_export_summary/huge")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(onHuge<exportAccountantOn>)
    ->Name("page/reports_export_accountant/huge")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

const bool budgets =
    budgetAtEnd("page/reports/busy", 0.1) && compareAtEnd("page/reports/huge", "page/reports/busy", 6) &&
    budgetAtEnd("page/reports_period/busy", 0.05) &&
    compareAtEnd("page/reports_period/huge", "page/reports_period/busy", 6) &&
    budgetAtEnd("page/customers/busy", 0.2) && compareAtEnd("page/customers/huge", "page/customers/busy", 6) &&
    budgetAtEnd("page/customers_keystroke/busy", 0.008) &&
    compareAtEnd("page/customers_keystroke/huge", "page/customers_keystroke/busy", 3);

}  // namespace
}  // namespace kelvaro::bench
