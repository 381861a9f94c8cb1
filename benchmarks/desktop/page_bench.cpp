#include <QApplication>
#include <QLineEdit>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "desktop/khata/khata_list_page.h"
#include "desktop/products/accessories_page.h"
#include "modules/khata/khata_list.h"
#include "modules/khata/phone_actions.h"
#include "modules/products/stock_book.h"
#include "modules/sales/invoice_book.h"
#include "support/busy_shop.h"
#include "support/busy_store.h"
#include "support/options.h"
#include "support/page_paint.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "ui/products/stock_dialog_view.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// The busy shop with its owner signed in, and the 300 accessories its stock movements are of.
struct BusyPages : BusyStore {
  explicit BusyPages(qsizetype records) : BusyStore(shopId, records), records(records) {
    std::vector<std::pair<BoxKey, Product>> products;
    for (qsizetype n = 0; n < 300; ++n) {
      Product product;
      product.clientId = busyId("product", n);
      product.shopId = shopId;
      product.name = u"Fast charger %1"_s.arg(n);
      product.brand = n % 2 == 0 ? u"Samsung"_s : u"Anker"_s;
      product.category = n % 3 == 0 ? u"Chargers"_s : u"Cables"_s;
      product.costPrice = 900;
      product.retailPrice = 1'500;
      product.reorderLevel = 5;
      product.supplierName = u"Supplier %1"_s.arg(n % 20);
      product.createdAt = DateTime::local(2024, 1, 1, 11);
      products.emplace_back(product.clientId, std::move(product));
    }
    dovra.box(boxes::products).putAll(std::move(products));
    list.emplace(dovra, shopIdValue, branches);
    invoices.emplace(dovra);
    actions.emplace(dovra, *invoices, prompts, sync);
    stock.emplace(dovra, prompts, sync);
  }

  qsizetype records;
  Observable<QString> shopIdValue{shopId};
  Observable<BranchState> branches;
  std::optional<KhataListNotifier> list;
  std::optional<InvoiceBook> invoices;
  std::optional<PhoneActions> actions;
  std::optional<StockBook> stock;
  QSet<QString> selection;
  ui::StockDialogSources sources;
};

/// One shop at a time, of `records` in place of --records.
BusyPages& busy(qsizetype records = recordCount()) {
  static std::unique_ptr<BusyPages> made;
  keepShopsOf(&made, [] { made.reset(); });
  if (!made || made->records != records) {
    made.reset();
    made = std::make_unique<BusyPages>(records);
  }
  return *made;
}

// From making the khata page to its first painted frame.
void openKhata(benchmark::State& state) {
  BusyPages& shop = busy();
  for (auto _ : state) {
    KhataListPage page(*shop.list, shop.dovra, *shop.actions, shop.prompts, shop.selection);
    showAndGrab(page);
  }
}

// From making the accessories page to its first painted frame.
void openAccessories(benchmark::State& state) {
  BusyPages& shop = busy();
  for (auto _ : state) {
    DesktopProductsPage page(*shop.stock, shop.dovra, shop.prompts, shop.sources, {});
    showAndGrab(page);
  }
}

// From a key in the khata's search to the page painted with what it finds: a letter, then its removal.
void khataKeystrokeOn(BusyPages& shop, benchmark::State& state) {
  // The list keeps its search for the run, and the benchmark calls this more than once: each starts from none.
  shop.list->setSearch({});
  KhataListPage page(*shop.list, shop.dovra, *shop.actions, shop.prompts, shop.selection);
  showAndGrab(page);
  QLineEdit* search = nullptr;
  for (QLineEdit* edit : page.findChildren<QLineEdit*>()) {
    if (edit->placeholderText().contains(u"IMEI"_s)) search = edit;
  }
  if (!search) {
    state.SkipWithError("the khata page has no search");
    return;
  }
  pressInTurn(*search, page, Qt::Key_S, u"s"_s, state);
}

void khataKeystroke(benchmark::State& state) {
  khataKeystrokeOn(busy(), state);
}
void khataKeystrokeHuge(benchmark::State& state) {
  khataKeystrokeOn(busy(recordCount() * 5), state);
}

BENCHMARK(openKhata)->Name("page/khata/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(openAccessories)->Name("page/accessories/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(khataKeystroke)->Name("page/khata_keystroke/busy")->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(khataKeystrokeHuge)->Name("page/khata_keystroke/huge")->Unit(benchmark::kMillisecond)->MinTime(0.5);

const bool budgets = budgetAtEnd("page/khata_keystroke/busy", 0.008) &&
                     compareAtEnd("page/khata_keystroke/huge", "page/khata_keystroke/busy", 1.5);

}  // namespace
}  // namespace kelvaro::bench
