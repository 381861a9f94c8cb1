// The report centre over the generated busy and huge shops: the page opened on today's daily report, the year's
// sale report chosen, a key in its search, and its workbook and PDF made.

#include <QApplication>
#include <QLineEdit>
#include <QThreadPool>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "desktop/reports/report_center_page.h"
#include "documents/reports/hub_export.h"
#include "modules/books/shop_books.h"
#include "modules/reports/hub/hub_data.h"
#include "platform/clock.h"
#include "sample_shop/sample_shop.h"
#include "support/page_paint.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using sample::ShopSize;

/// An open copy of a cached shop with its shared books, kept for the whole run.
struct CentreShop {
  explicit CentreShop(ShopSize size) {
    copyFolder(cachedShop(madeSize(size)), folder.path(u"shop"_s));
    opened.emplace(folder.path(u"shop/data"_s), folder.path(u"shop/credentials"_s));
    books = std::make_unique<ShopBooks>(opened->dovra(), &opened->session(), branches, prompts, sync);
  }
  CentreShop(const CentreShop&) = delete;
  CentreShop& operator=(const CentreShop&) = delete;

  std::unique_ptr<ReportCenterPage> page() {
    return std::make_unique<ReportCenterPage>(
        ReportCenterSources{.prompts = prompts, .load = [this] { return books->hub().load(); }});
  }

  TemporaryFolder folder;
  std::optional<sample::OpenedShop> opened;
  NoSync sync;
  NoPrompts prompts;
  const Observable<BranchState> branches;
  std::unique_ptr<ShopBooks> books;
};

CentreShop& shopOf(ShopSize size) {
  static std::map<ShopSize, std::unique_ptr<CentreShop>> open;
  keepShopsOf(&open, [] { open.clear(); });
  auto& shop = open[size];
  if (!shop) shop = std::make_unique<CentreShop>(size);
  return *shop;
}

/// Until the report under way is made and shown: it runs on the shared pool and comes back through the event loop.
void settle() {
  QThreadPool::globalInstance()->waitForDone();
  QApplication::processEvents();
}

void paint(QWidget& page) {
  page.resize(1366, 768);
  page.show();
  settle();
  benchmark::DoNotOptimize(page.grab());
}

/// The sale report over the last 365 days, today included, chosen on the open page.
void chooseYearOfSales(ReportCenterPage& page) {
  const DateTime today = Clock::now().startOfDay();
  page.state().choose(ReportPreset::custom, Clock::now());
  page.state().setFrom(today.addDays(-364));
  page.state().setTo(today);
  page.select(u"sales"_s);
}

// From making the page, the snapshot already loaded, to today's daily report painted.
void openCentre(benchmark::State& state, ShopSize size) {
  CentreShop& shop = shopOf(size);
  benchmark::DoNotOptimize(shop.books->hub().load().get());
  for (auto _ : state) {
    const auto page = shop.page();
    paint(*page);
  }
}

// From choosing the year's sale report on the open page to its table painted.
void chooseYear(benchmark::State& state, ShopSize size) {
  CentreShop& shop = shopOf(size);
  const auto page = shop.page();
  paint(*page);
  for (auto _ : state) {
    state.PauseTiming();
    page->select(u"daily"_s);
    settle();
    state.ResumeTiming();
    chooseYearOfSales(*page);
    settle();
    benchmark::DoNotOptimize(page->grab());
  }
}

// From a key in the year's sale report's search box to the page painted with what it finds: a letter, then its
// removal.
void keystroke(benchmark::State& state, ShopSize size) {
  CentreShop& shop = shopOf(size);
  const auto page = shop.page();
  paint(*page);
  chooseYearOfSales(*page);
  settle();
  QLineEdit* search = nullptr;
  for (QLineEdit* edit : page->findChildren<QLineEdit*>()) {
    if (edit->placeholderText() == u"Search in this report"_s) search = edit;
  }
  if (!search) {
    state.SkipWithError("the report has no search box");
    return;
  }
  pressInTurn(*search, *page, Qt::Key_A, u"a"_s, state);
}

// The year's sale report as a workbook and as a PDF, bytes only; beside the time of both, each file's own
// (`xlsx_ms`, `pdf_ms`, each with the making of its table), since each must be made within its own budget.
void exportYear(benchmark::State& state, ShopSize size) {
  using Steady = std::chrono::steady_clock;
  CentreShop& shop = shopOf(size);
  const auto page = shop.page();
  paint(*page);
  chooseYearOfSales(*page);
  settle();
  Steady::duration workbook{};
  Steady::duration pdf{};
  for (auto _ : state) {
    const Steady::time_point start = Steady::now();
    benchmark::DoNotOptimize(page->workbookBytes());
    const Steady::time_point between = Steady::now();
    benchmark::DoNotOptimize(documents::buildHubPdf(page->state().exportTable(), u"Shop"_s));
    pdf += Steady::now() - between;
    workbook += between - start;
  }
  const auto milliseconds = [](Steady::duration spent) {
    return benchmark::Counter(std::chrono::duration<double, std::milli>(spent).count(),
                              benchmark::Counter::kAvgIterations);
  };
  state.counters["xlsx_ms"] = milliseconds(workbook);
  state.counters["pdf_ms"] = milliseconds(pdf);
}

const bool registered = measureShop("page/report_center", openCentre, 200, 6) &&
                        measureShop("page/report_center_year", chooseYear, 300, 6) &&
                        measureShop("page/report_center_keystroke", keystroke, 8, 5) &&
                        measureShop("page/report_center_export", exportYear, 4'000, 6);

}  // namespace
}  // namespace kelvaro::bench
