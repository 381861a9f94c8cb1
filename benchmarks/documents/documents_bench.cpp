/*
 * Times the building of two documents from records made in memory: a roll receipt of three phones
 * and a stock list of 2,000 or 20,000 phones. Both benchmarks make their input before the timed
 * loop, so the figures cover the builder calls alone. The list runs at two sizes so that its times
 * can be set against each other as it grows.
 */
#include <benchmark/benchmark.h>

#include "documents/sales/till_receipt_document.h"
#include "documents/stock/khata_list_document.h"
#include "platform/text.h"
#include "support/ratios.h"

namespace kelvaro::bench {
namespace {

using namespace kelvaro::documents;

// The receipt is made while the customer waits at the counter.
void tillReceipt(benchmark::State& state) {
  // The money agrees across the fields: a total of 88,000 less 50,000 in cash leaves the 38,000
  // handed to settlementOf.
  ReceiptContent receipt{.shop = {.name = u"City Mobiles"_s, .phone = u"0300 1234567"_s, .city = u"Lahore"_s},
                         .number = u"INV-2025-0042"_s,
                         .date = u"09/03/2025"_s,
                         .customerLine = customerLine(u"Ali Raza"_s, u"0321 7654321"_s),
                         .subTotal = 88'000,
                         .total = 88'000,
                         .payments = {{u"Cash"_s, 50'000}},
                         .settlement = settlementOf(38'000, 38'000, 0),
                         .verifyUrl = u"https://verify.example.test/verify/0f8e2c1a-77aa-4d1b"_s,
                         .verifyHost = u"verify.example.test"_s};
  for (int i = 0; i < 3; ++i) {
    receipt.lines.push_back({.name = u"Samsung Galaxy A54"_s,
                             .detail = u"IMEI 35678901234567%1  ·  8GB / 256GB  ·  Good"_s.arg(i),
                             .amount = 28'000,
                             .unitPrice = 28'000});
  }
  for (auto _ : state) benchmark::DoNotOptimize(buildRollReceipt(receipt));
}

void stockList(benchmark::State& state) {
  std::vector<PhoneRecord> phones(static_cast<std::size_t>(state.range(0)));
  for (std::size_t i = 0; i < phones.size(); ++i) {
    auto& phone = phones[i];
    phone.brand = u"Samsung"_s;
    phone.model = u"Galaxy A%1"_s.arg(i % 90);
    // Eight padded digits after a prefix of seven keep the 15 digits of an IMEI and make each one
    // distinct: i = 42 gives 356789000000042.
    phone.imei = u"3567890%1"_s.arg(i, 8, 10, QChar(u'0'));
    phone.buyDate = DateTime::local(2025, 1, 1).addDays(static_cast<qint64>(i % 300));
    phone.buyPrice = 30'000 + static_cast<Rupees>(i % 5'000);
    if (i % 3 == 0) {
      phone.sellDate = phone.buyDate.addDays(9);
      phone.sellPrice = phone.buyPrice + 4'000;
    }
  }
  const KhataListContext context{
      .shop = {.name = u"City Mobiles"_s}, .printedStamp = u"Printed"_s, .showBuyPrices = true};
  for (auto _ : state) benchmark::DoNotOptimize(buildKhataListPdf(phones, u"All phones"_s, context));
}

BENCHMARK(tillReceipt)->Name("documents/receipt")->Unit(benchmark::kMillisecond);
BENCHMARK(stockList)->Name("documents/stock_list")->Arg(2'000)->Arg(20'000)->Unit(benchmark::kMillisecond);
// Google Benchmark forms these names from Name and Arg, so a change to either on the line above
// has to be made here too.
const bool compared = compareAtEnd("documents/stock_list/20000", "documents/stock_list/2000", 12);

}  // namespace
}  // namespace kelvaro::bench
