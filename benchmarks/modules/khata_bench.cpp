#include <benchmark/benchmark.h>

#include "core/services/dovra_service.h"
#include "modules/khata/imei_ledger.h"
#include "modules/khata/phone_search.h"
#include "platform/credential_store.h"
#include "support/options.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

QString imeiOf(qsizetype n) {
  return u"35%1"_s.arg(qlonglong(n) * 7'919, 13, 10, QLatin1Char('0'));
}

/// The khata of a busy shop at the default size (--records=100000): 20,000 phones, a fifth of them bought back once,
/// so that their IMEI stands on two records; most sold, the rest in stock.
struct KhataShop {
  KhataShop() {
    const qsizetype count = std::max<qsizetype>(recordCount() / 5, 10);
    const DateTime start = DateTime::local(2024, 1, 1, 11);
    std::vector<std::pair<BoxKey, PhoneRecord>> records;
    for (qsizetype n = 0; n < count; ++n) {
      PhoneRecord phone;
      phone.clientId = u"ph:%1"_s.arg(qlonglong(n), 7, 10, QLatin1Char('0'));
      phone.shopId = u"shop-1"_s;
      phone.brand = n % 3 == 0 ? u"Samsung"_s : u"Tecno"_s;
      phone.model = u"Model %1 128GB"_s.arg(n % 40);
      phone.imei = imeiOf(n % 5 == 4 ? n - 1 : n);
      phone.imeis = {phone.imei};
      phone.buyDate = start.addDays(n % 700);
      phone.buyPrice = 30'000;
      phone.sellerName = u"Supplier %1"_s.arg(n % 200);
      phone.sellerPhone = u"0300-%1"_s.arg(qlonglong(n % 200), 7, 10, QLatin1Char('0'));
      if (n % 4 != 0) {
        phone.sellDate = phone.buyDate.addDays(3);
        phone.buyerName = u"Customer %1"_s.arg(n % 5'000);
      }
      records.emplace_back(phone.clientId, std::move(phone));
    }
    dovra.box(boxes::phones).putAll(std::move(records));
    phones = dovra.box(boxes::phones).records();
    list.emplace(phones);
  }

  BenchStore store;
  DovraService& dovra = store.dovra;
  Records<PhoneRecord> phones;
  std::optional<PhoneSearchList> list;
};

KhataShop& shop() {
  // Let go when another file makes its shops, as it lets go of theirs first.
  static std::unique_ptr<KhataShop> shop;
  keepShopsOf(&shop, [] { shop.reset(); });
  if (!shop) shop = std::make_unique<KhataShop>();
  return *shop;
}

// What a typed or scanned IMEI asks before a purchase, a trade-in or a shipment unit.
void imeiCheck(benchmark::State& state) {
  KhataShop& khata = shop();
  qsizetype n = 0;
  for (auto _ : state) {
    n = (n + 97) % qsizetype(khata.phones.size());
    benchmark::DoNotOptimize(ImeiLedger::checkIn(khata.dovra.box(boxes::phones), imeiOf(n), u"shop-1"_s).state);
  }
}

// One keystroke in the khata's search box: the list's keys were worked out when the phones last changed.
void searchKeystroke(benchmark::State& state) {
  KhataShop& khata = shop();
  const QString typed[] = {u"sam"_s, u"model 12"_s, u"0300-00001"_s, u"3237"_s};
  size_t next = 0;
  for (auto _ : state) benchmark::DoNotOptimize(khata.list->filter(typed[next++ % std::size(typed)]).size());
}

// A scanned IMEI at the till.
void scan(benchmark::State& state) {
  KhataShop& khata = shop();
  qsizetype n = 0;
  for (auto _ : state) {
    n = (n + 89) % qsizetype(khata.phones.size());
    benchmark::DoNotOptimize(khata.list->single(imeiOf(n)));
  }
}

BENCHMARK(imeiCheck)->Name("khata/imei_check")->Unit(benchmark::kMicrosecond);
BENCHMARK(searchKeystroke)->Name("khata/search")->Unit(benchmark::kMillisecond);
BENCHMARK(scan)->Name("khata/scan")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvaro::bench
