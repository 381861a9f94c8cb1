#include <benchmark/benchmark.h>

#include "core/branches/branch_notifier.h"
#include "core/services/dovra_service.h"
#include "modules/khata/khata_list.h"
#include "platform/credential_store.h"
#include "support/options.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

/// The khata of a busy shop at the default size (--records=100000): 20,000 phones of 12 brands and 300 models from
/// 200 sellers, most of them sold, a fifth of those on qist.
struct KhataShop {
  KhataShop() {
    static const QStringList brands{u"Samsung"_s, u"Apple"_s,   u"OPPO"_s,   u"Vivo"_s,   u"Google"_s, u"OnePlus"_s,
                                    u"Tecno"_s,   u"Infinix"_s, u"Realme"_s, u"Xiaomi"_s, u"Huawei"_s, u"Nokia"_s};
    const qsizetype count = std::max<qsizetype>(recordCount() / 5, 10);
    const DateTime start = DateTime::local(2024, 1, 1, 11);
    std::vector<std::pair<BoxKey, PhoneRecord>> phones;
    for (qsizetype n = 0; n < count; ++n) {
      PhoneRecord phone;
      phone.clientId = u"ph:%1"_s.arg(qlonglong(n), 7, 10, QLatin1Char('0'));
      phone.shopId = u"shop-1"_s;
      phone.brand = brands[n % brands.size()];
      phone.model = u"Model %1"_s.arg(n % 300);
      phone.imei = u"35%1"_s.arg(qlonglong(n), 13, 10, QLatin1Char('0'));
      phone.imeis = {phone.imei};
      phone.buyDate = start.addDays(n % 700);
      phone.buyPrice = 30'000;
      phone.sellerName = u"Seller %1"_s.arg(n % 200);
      if (n % 4 != 0) {
        phone.sellDate = phone.buyDate.addDays(5);
        phone.sellPrice = 36'000;
        phone.buyerName = u"Buyer %1"_s.arg(n % 5'000);
        phone.isInstallment = n % 5 == 0;
      }
      phones.emplace_back(phone.clientId, std::move(phone));
    }
    dovra.box(boxes::phones).putAll(std::move(phones));
    list.emplace(dovra, shopId, branches);
  }

  BenchStore store;
  DovraService& dovra = store.dovra;
  Observable<QString> shopId{u"shop-1"_s};
  Observable<BranchState> branches;
  std::optional<KhataListNotifier> list;
};

KhataShop& shop() {
  // Let go when another file makes its shops, as it lets go of theirs first.
  static std::unique_ptr<KhataShop> shop;
  keepShopsOf(&shop, [] { shop.reset(); });
  if (!shop) shop = std::make_unique<KhataShop>();
  return *shop;
}

/// One keystroke in the khata list's search box, as the page feels it: the matches, their order, the page and the
/// status figures worked out again.
void searchKeystroke(benchmark::State& state) {
  KhataListNotifier& list = *shop().list;
  list.setSearch(u"sam"_s);
  bool longer = false;
  for (auto _ : state) {
    longer = !longer;
    benchmark::DoNotOptimize(list.setSearch(longer ? u"sams"_s : u"sam"_s).matchCount());
  }
  list.setSearch(QString());
}

}  // namespace

BENCHMARK(searchKeystroke)->Name("khata/list_search")->Unit(benchmark::kMillisecond);

}  // namespace kelvaro::bench
