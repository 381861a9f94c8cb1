#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include "core/services/dovra_service.h"
#include "modules/khata/pos_controller.h"
#include "support/options.h"
#include "support/sample_shops.h"
#include "support/till_store.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

QString imeiOf(qsizetype n) {
  return u"35%1"_s.arg(qlonglong(n), 13, 10, QLatin1Char('0'));
}

/// The till of a busy shop at the default size (--records=100000): 20,000 phones, most of them in stock, and 2,000
/// accessories with stock to sell.
void fillTillShop(DovraService& dovra) {
  const qsizetype phoneCount = std::max<qsizetype>(recordCount() / 5, 10);
  const DateTime start = DateTime::local(2024, 1, 1, 11);
  const QStringList brands = {u"Samsung"_s, u"Apple"_s, u"Infinix"_s, u"Tecno"_s, u"Xiaomi"_s, u"Vivo"_s};
  std::vector<std::pair<BoxKey, PhoneRecord>> phones;
  for (qsizetype n = 0; n < phoneCount; ++n) {
    PhoneRecord phone;
    phone.clientId = u"phone-%1"_s.arg(qlonglong(n), 6, 10, QLatin1Char('0'));
    phone.shopId = u"shop-1"_s;
    phone.brand = brands[n % brands.size()];
    phone.model = u"Model %1"_s.arg(n % 97);
    phone.imei = imeiOf(n);
    phone.imeis = {phone.imei};
    phone.buyPrice = 20'000 + 100 * (n % 300);
    phone.retailPrice = phone.buyPrice + 3'000;
    phone.buyDate = start.addDays(n % 700);
    phone.sellerName = u"Supplier %1"_s.arg(n % 40);
    if (n % 4 == 0) {
      phone.sellDate = phone.buyDate.addDays(3);
      phone.sellPrice = *phone.retailPrice;
      phone.buyerName = u"Customer %1"_s.arg(n % 5'000);
    }
    phones.emplace_back(phone.clientId, std::move(phone));
  }
  dovra.box(boxes::phones).putAll(std::move(phones));
  std::vector<std::pair<BoxKey, Product>> catalogue;
  for (qsizetype n = 0; n < std::max<qsizetype>(recordCount() / 50, 2); ++n) {
    Product product;
    product.clientId = u"pr:%1"_s.arg(qlonglong(n), 6, 10, QLatin1Char('0'));
    product.shopId = u"shop-1"_s;
    product.name = u"Fast charger %1"_s.arg(n);
    product.costPrice = 900;
    product.retailPrice = 1'500;
    catalogue.emplace_back(product.clientId, std::move(product));
  }
  dovra.box(boxes::products).putAll(std::move(catalogue));
  std::vector<std::pair<BoxKey, StockMovement>> moved;
  for (const auto& product : dovra.box(boxes::products).records()) {
    StockMovement movement;
    movement.clientId = u"sm:"_s + product->clientId;
    movement.shopId = u"shop-1"_s;
    movement.productId = product->clientId;
    movement.kind = movement_kind::purchase;
    movement.quantity = 1'000'000;
    movement.unitCost = product->costPrice;
    movement.date = start;
    moved.emplace_back(movement.clientId, std::move(movement));
  }
  dovra.box(boxes::stockMovements).putAll(std::move(moved));
}

struct TillShop {
  TillShop() : store(u"shop-1"_s, fillTillShop), dovra(store.dovra) {
    till.emplace(store.services());
    // The grid as the till page shows it when it opens.
    benchmark::DoNotOptimize(till->visibleStock().size());
  }

  TillStore store;
  DovraService& dovra;
  std::optional<PosController> till;
};

TillShop& shop() {
  // Let go when another file makes its shops, as it lets go of theirs first.
  static std::unique_ptr<TillShop> shop;
  keepShopsOf(&shop, [] { shop.reset(); });
  if (!shop) shop = std::make_unique<TillShop>();
  return *shop;
}

// One keystroke in the till's search box: the grid's page, its count and whether there is more.
void searchKeystroke(benchmark::State& state) {
  PosController& till = *shop().till;
  const QStringList typed = {u"s"_s, u"sa"_s, u"sam"_s, u"sams"_s, u"samsung"_s, u"samsung 4"_s};
  qsizetype n = 0;
  for (auto _ : state) {
    till.setSearch(typed[n++ % typed.size()]);
    benchmark::DoNotOptimize(till.visibleStock().size() + till.phoneMatchCount() + qsizetype(till.hasMore()));
  }
  till.setSearch({});
}

// A scanned IMEI put on the bill, and the bill's figures shown again.
void scan(benchmark::State& state) {
  PosController& till = *shop().till;
  qsizetype n = 1;
  for (auto _ : state) {
    const QString imei = imeiOf(n % 4 == 0 ? n + 1 : n);
    benchmark::DoNotOptimize(till.scan(imei));
    benchmark::DoNotOptimize(till.totals().total);
    state.PauseTiming();
    till.reset();
    ++n;
    state.ResumeTiming();
  }
}

// A price typed on a bill of three lines, and the figures shown again.
void editPrice(benchmark::State& state) {
  TillShop& measured = shop();
  PosController& till = *measured.till;
  till.reset();
  till.scan(imeiOf(1));
  till.addAccessory(*measured.dovra.box(boxes::products).get(u"pr:000000"_s));
  till.addAccessory(*measured.dovra.box(boxes::products).get(u"pr:000001"_s));
  const QString phoneId = till.bill().cart.front().id();
  qint64 price = 25'000;
  for (auto _ : state) {
    till.setPhonePrice(phoneId, QString::number(price++));
    benchmark::DoNotOptimize(till.totals().total + till.payable() + till.belowCostItems().size());
  }
  till.reset();
}

// A phone and two accessories sold and flushed to the disk.
void checkout(benchmark::State& state) {
  TillShop& measured = shop();
  PosController& till = *measured.till;
  qsizetype n = 5;
  for (auto _ : state) {
    state.PauseTiming();
    till.reset();
    while (!till.scan(imeiOf(n))) ++n;
    ++n;
    till.addAccessory(*measured.dovra.box(boxes::products).get(u"pr:000000"_s));
    till.addAccessory(*measured.dovra.box(boxes::products).get(u"pr:000001"_s));
    state.ResumeTiming();
    const CheckoutResult result = QCoro::waitFor(till.checkout());
    if (!result.recorded()) state.SkipWithError(qPrintable(result.message));
  }
}

BENCHMARK(searchKeystroke)->Name("till/search")->Unit(benchmark::kMillisecond);
BENCHMARK(scan)->Name("till/scan")->Unit(benchmark::kMillisecond);
BENCHMARK(editPrice)->Name("till/edit_price")->Unit(benchmark::kMillisecond);
BENCHMARK(checkout)->Name("till/checkout")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro::bench
