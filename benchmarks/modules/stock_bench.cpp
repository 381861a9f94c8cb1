#include <benchmark/benchmark.h>

#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/dovra_service.h"
#include "modules/products/stock_book.h"
#include "platform/credential_store.h"
#include "support/options.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

QString productId(qsizetype n) {
  return u"pr:%1"_s.arg(qlonglong(n), 6, 10, QLatin1Char('0'));
}

/// The stock of a busy shop at the default size (--records=100000): 2,000 accessories and 40,000 movements of them,
/// bought, sold on bills and returned.
struct StockShop {
  StockShop() : stock(dovra, prompts, sync) {
    const qsizetype products = std::max<qsizetype>(recordCount() / 50, 1);
    const qsizetype movements = recordCount() * 2 / 5;
    const DateTime start = DateTime::local(2024, 1, 1, 11);
    std::vector<std::pair<BoxKey, Product>> catalogue;
    for (qsizetype n = 0; n < products; ++n) {
      Product product;
      product.clientId = productId(n);
      product.shopId = u"shop-1"_s;
      product.name = u"Fast charger %1"_s.arg(n);
      product.costPrice = 900;
      product.retailPrice = 1'500;
      catalogue.emplace_back(product.clientId, std::move(product));
    }
    std::vector<std::pair<BoxKey, StockMovement>> moved;
    for (qsizetype n = 0; n < movements; ++n) {
      StockMovement movement;
      movement.clientId = u"sm:%1"_s.arg(qlonglong(n), 8, 10, QLatin1Char('0'));
      movement.shopId = u"shop-1"_s;
      movement.productId = productId(n % products);
      movement.date = start.addDays(n % 900);
      movement.kind = n % 4 == 0    ? movement_kind::purchase
                      : n % 17 == 0 ? movement_kind::returnIn
                                    : movement_kind::sale;
      movement.quantity = movement.kind == movement_kind::sale ? -1 : 3;
      movement.unitPrice = 1'500;
      movement.unitCost = 900;
      movement.billId = u"bill:%1"_s.arg(n / 3);
      if (n % 2) movement.branchId = u"br1"_s;
      moved.emplace_back(movement.clientId, std::move(movement));
    }
    dovra.box(boxes::products).putAll(std::move(catalogue));
    dovra.box(boxes::stockMovements).putAll(std::move(moved));
  }

  NoSync sync;
  NoPrompts prompts;
  BenchStore store;
  DovraService& dovra = store.dovra;
  StockBook stock;
};

StockShop& shop() {
  // Let go when another file makes its shops, as it lets go of theirs first.
  static std::unique_ptr<StockShop> shop;
  keepShopsOf(&shop, [] { shop.reset(); });
  if (!shop) shop = std::make_unique<StockShop>();
  return *shop;
}

// What the accessories page and the stock figures wait for after a sale: every level folded again from all movements.
void levelsAfterAChange(benchmark::State& state) {
  StockShop& stock = shop();
  const auto charger = stock.dovra.box(boxes::products).get(productId(0));
  for (auto _ : state) {
    state.PauseTiming();
    stock.stock.move(*charger, movement_kind::adjust, 0);
    state.ResumeTiming();
    benchmark::DoNotOptimize(stock.stock.levels(u"shop-1"_s).size());
  }
}

// Every later read until the next change.
void levelsUnchanged(benchmark::State& state) {
  StockShop& stock = shop();
  stock.stock.levels(u"shop-1"_s);
  for (auto _ : state) benchmark::DoNotOptimize(stock.stock.levelOf(u"shop-1"_s, productId(7)));
}

// One product's stock in the branch shown, as a dialog or a check before a return reads it.
void stockOfOneProduct(benchmark::State& state) {
  StockShop& stock = shop();
  for (auto _ : state) benchmark::DoNotOptimize(stock.stock.stockOf(productId(7)));
}

BENCHMARK(levelsAfterAChange)->Name("modules/stock_levels_after_a_change")->Unit(benchmark::kMillisecond);
BENCHMARK(levelsUnchanged)->Name("modules/stock_levels_unchanged")->Unit(benchmark::kMicrosecond);
BENCHMARK(stockOfOneProduct)->Name("modules/stock_of_one_product")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvaro::bench
