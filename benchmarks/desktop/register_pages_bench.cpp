/*
 * Times the opening of the sales and invoices pages on the busy shop, and a key typed into the
 * invoices' search on the busy and the huge one. OpenShop opens a store in a temporary folder,
 * fills it and makes the services the pages need; one is kept between benchmarks. The make
 * overloads build a page from it, and openPage picks the overload by page type.
 */
#include <QApplication>
#include <QLineEdit>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/services/dovra_service.h"
#include "desktop/sales/invoices_page.h"
#include "desktop/sales/sales_page.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/khata/phone_actions.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "support/busy_shop.h"
#include "support/options.h"
#include "support/page_paint.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"
#include "ui/kit/shell_scope.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

/// The busy shop, or one of `records` in place of --records, open for the benchmarks of this file.
struct OpenShop {
  explicit OpenShop(qsizetype records) : records(records) {
    // The fill writes to the store, so it has to be open first. A throw here leaves no shop
    // behind, and the next call to get starts over.
    if (!dovra.initDovra(folder.path(u"data"_s))) throw std::runtime_error("the measured shop did not open");
    fillBusyShop(dovra, u"shop-1"_s, records);
    // Made first, because the phone actions and the accounting are both given it.
    invoices = std::make_unique<InvoiceBook>(dovra);
    actions = std::make_unique<PhoneActions>(dovra, *invoices, prompts, sync);
    stock = std::make_unique<StockBook>(dovra, prompts, sync);
    accounting = std::make_unique<AccountingNotifier>(dovra, shopId, prompts, sync, *invoices);
  }
  /// One shop at a time.
  static OpenShop& get(qsizetype records = recordCount()) {
    static std::unique_ptr<OpenShop> made;
    keepShopsOf(&made, [] { made.reset(); });
    if (!made || made->records != records) {
      // The old shop goes before the new one is filled, so two are never held at once; references
      // to the old one end here.
      made.reset();
      made = std::make_unique<OpenShop>(records);
    }
    return *made;
  }

  qsizetype records;
  // The order matters both ways: the store is made from the root and the key above it, and on the
  // way out the services go first, then the store, then the folder with its files.
  TemporaryFolder folder;
  FixedKey key;
  Dovra root;
  DovraService dovra{root, key};
  std::unique_ptr<InvoiceBook> invoices;
  NoPrompts prompts;
  NoSync sync;
  std::unique_ptr<PhoneActions> actions;
  Observable<QString> shopId{u"shop-1"_s};
  std::unique_ptr<StockBook> stock;
  std::unique_ptr<AccountingNotifier> accounting;
};

// Functions cannot be overloaded on their return type alone, so an empty tag names the page
// wanted.
std::unique_ptr<DesktopSalesPage> make(OpenShop& shop, std::type_identity<DesktopSalesPage>) {
  return std::make_unique<DesktopSalesPage>(shop.dovra, *shop.invoices, *shop.actions, shop.prompts);
}
std::unique_ptr<DesktopInvoicesPage> make(OpenShop& shop, std::type_identity<DesktopInvoicesPage>) {
  auto page = std::make_unique<DesktopInvoicesPage>(
      shop.dovra, *shop.invoices, shop.prompts,
      InvoiceWriters{.stock = *shop.stock, .accounting = *shop.accounting, .refundAccounts = {}});
  // As the shell shows it: outside the shell the page takes its compact form.
  ui::DesktopShellScope::mark(*page);
  return page;
}

/// From making the page to its first painting.
template <class Page>
void openPage(benchmark::State& state) {
  OpenShop& shop = OpenShop::get();
  for (auto _ : state) {
    const auto page = make(shop, std::type_identity<Page>());
    page->resize(1360, 840);
    page->show();
    // Paints at once instead of waiting for the event loop; the call after it handles what showing
    // the page has queued.
    page->repaint();
    QCoreApplication::processEvents();
  }
}

// A key typed into the invoices' search, to the painted list.
void invoicesKeystrokeOn(OpenShop& shop, benchmark::State& state) {
  const auto made = make(shop, std::type_identity<DesktopInvoicesPage>());
  DesktopInvoicesPage& page = *made;
  page.resize(1360, 840);
  page.show();
  QCoreApplication::processEvents();
  // Takes the first line edit Qt finds in the page, so the search has to remain that one.
  auto* search = page.findChild<QLineEdit*>();
  typeInTurn(*search, page, u"4"_s, state);
}

void invoicesKeystroke(benchmark::State& state) {
  invoicesKeystrokeOn(OpenShop::get(), state);
}
void invoicesKeystrokeHuge(benchmark::State& state) {
  invoicesKeystrokeOn(OpenShop::get(recordCount() * 5), state);
}

BENCHMARK(openPage<DesktopSalesPage>)->Name("page/sales/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(openPage<DesktopInvoicesPage>)->Name("page/invoices/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(invoicesKeystroke)->Name("page/invoices_keystroke/busy")->Unit(benchmark::kMillisecond)->Iterations(20);
// Last in the order, so the busy shop is replaced only once.
BENCHMARK(invoicesKeystrokeHuge)->Name("page/invoices_keystroke/huge")->Unit(benchmark::kMillisecond)->Iterations(20);

// Only the keystrokes are held to a limit; the openings are measured without one.
const bool budgets = budgetAtEnd("page/invoices_keystroke/busy", 0.008) &&
                     compareAtEnd("page/invoices_keystroke/huge", "page/invoices_keystroke/busy", 1.5);

}  // namespace
}  // namespace kelvaro::bench
