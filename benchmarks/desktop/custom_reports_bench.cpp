// Custom reports over the generated sample shops: a run of every phone, the page opened, and Generate pressed.

#include <QApplication>
#include <map>
#include <memory>
#include <optional>

#include <benchmark/benchmark.h>

#include "core/expenses/expense_list.h"
#include "desktop/reports/custom_reports_page.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/sales/invoice_book.h"
#include "support/page_paint.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"
#include "ui/kit/button.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using sample::ShopSize;

/// An open copy of a cached shop with the books the custom reports read.
struct ReportsShop {
  explicit ReportsShop(ShopSize size) {
    copyFolder(cachedShop(madeSize(size)), folder.path(u"shop"_s));
    opened.emplace(folder.path(u"shop/data"_s), folder.path(u"shop/credentials"_s));
    directory.emplace(opened->dovra(), opened->session().shopId());
    invoices.emplace(opened->dovra());
    expenses.emplace(opened->dovra().box(boxes::expenses));
  }
  ReportsShop(const ReportsShop&) = delete;
  ReportsShop& operator=(const ReportsShop&) = delete;
  ~ReportsShop() { directory.reset(); }

  std::unique_ptr<CustomReportsController> controller() {
    return std::make_unique<CustomReportsController>(opened->dovra(), opened->session().shopId(), *directory, *invoices,
                                                     *expenses, [] { return true; });
  }

  TemporaryFolder folder;
  std::optional<sample::OpenedShop> opened;
  std::optional<LedgerDirectoryNotifier> directory;
  std::optional<InvoiceBook> invoices;
  std::optional<ExpenseList> expenses;
  NoPrompts prompts;
};

ReportsShop& shopOf(ShopSize size) {
  static std::map<ShopSize, std::unique_ptr<ReportsShop>> open;
  keepShopsOf(&open, [] { open.clear(); });
  auto& shop = open[size];
  if (!shop) shop = std::make_unique<ReportsShop>(size);
  return *shop;
}

/// Every phone of the shop, in the default columns, by buy price.
ReportQuery everyPhoneByBuyPrice() {
  ReportQuery query;
  query.sortBy = u"buyPrice"_s;
  return query;
}

void runEveryPhone(benchmark::State& state, ShopSize size) {
  ReportsShop& shop = shopOf(size);
  const auto controller = shop.controller();
  const ReportQuery query = everyPhoneByBuyPrice();
  for (auto _ : state) benchmark::DoNotOptimize(controller->resultOf(query));
}

std::unique_ptr<DesktopCustomReportsPage> pageOf(ReportsShop& shop) {
  return std::make_unique<DesktopCustomReportsPage>(shop.controller(), shop.prompts);
}

// From making the page, its saved reports read, to its first painted frame.
void openPage(benchmark::State& state, ShopSize size) {
  ReportsShop& shop = shopOf(size);
  for (auto _ : state) {
    const auto page = pageOf(shop);
    showAndGrab(*page);
  }
}

// From Generate pressed on every phone by buy price to the table painted.
void generate(benchmark::State& state, ShopSize size) {
  ReportsShop& shop = shopOf(size);
  const auto page = pageOf(shop);
  page->controller().setSort(u"buyPrice"_s);
  showAndGrab(*page);
  for (auto _ : state) {
    page->generateButton()->click();
    while (page->controller().running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QApplication::processEvents();
    benchmark::DoNotOptimize(page->grab());
  }
}

const bool registered = measureShop("custom/run", runEveryPhone, 150, 6) &&
                        measureShop("page/custom_reports", openPage, 100, 6) &&
                        measureShop("page/custom_reports_generate", generate, 250, 6);

}  // namespace
}  // namespace kelvaro::bench
