/*
 * Times what the sales and ledger pages read from one large generated shop: the dues of all
 * customers, the directory of people and the lookups for a single invoice. The shop is built on
 * first use and shared by the four benchmarks, so a voucher written by one is still there for the
 * next. Its invoice book and its ledger directory read the same store that the records are put
 * into. Two benchmarks change a voucher with the clock stopped and then time the first read after
 * it; the other two time reads with no change in between.
 */
#include <benchmark/benchmark.h>

#include "core/services/dovra_service.h"
#include "data/models/party_type.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/sales/invoice_book.h"
#include "platform/credential_store.h"
#include "support/options.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

// Pads to seven digits, so numbered("ph:", 42) is "ph:0000042"; a longer number widens the id and
// is not cut. Records refer to each other by building the same id from the same n.
QString numbered(const char* prefix, qsizetype n) {
  return QString::fromLatin1(prefix) + u"%1"_s.arg(qlonglong(n), 7, 10, QLatin1Char('0'));
}

/// The books of a busy shop at the default size (--records=100000): 20,000 phones and 20,000 invoices, one phone
/// and a bill of two accessories each, for 5,000 customers; 60,000 vouchers, half of them collections and the rest
/// payments to 200 suppliers; 40,000 stock movements; a return of every tenth phone.
struct BooksShop {
  BooksShop() {
    book.emplace(dovra);
    ledgers.emplace(dovra, shopId);
    // The lower bounds keep the remainders below from dividing by zero: with --records=0 there are
    // still 10 sales, 2 customers and 1 supplier.
    const qsizetype sales = std::max<qsizetype>(recordCount() / 5, 10);
    const qsizetype customers = std::max<qsizetype>(sales / 4, 1);
    const qsizetype suppliers = std::max<qsizetype>(sales / 100, 1);
    const DateTime start = DateTime::local(2024, 1, 1, 11);

    std::vector<std::pair<BoxKey, PhoneRecord>> phones;
    std::vector<std::pair<BoxKey, Invoice>> invoices;
    std::vector<std::pair<BoxKey, StockMovement>> movements;
    std::vector<std::pair<BoxKey, SaleReversal>> reversals;
    for (qsizetype n = 0; n < sales; ++n) {
      // The vouchers below build their phone numbers in this same form, which is what ties a
      // collection to its customer. At the default size each customer has four sales, for example
      // 7, 5,007, 10,007 and 15,007 for customer 7.
      const QString customer = u"0300 %1"_s.arg(qlonglong(n % customers), 7, 10, QLatin1Char('0'));
      PhoneRecord phone;
      phone.clientId = numbered("ph:", n);
      phone.shopId = u"shop-1"_s;
      phone.buyDate = start.addDays(n % 700);
      phone.buyPrice = 30'000;
      phone.sellerName = u"Supplier %1"_s.arg(n % suppliers);
      phone.purchaseCreditAmount = n % 3 == 0 ? std::optional<Rupees>(10'000) : std::nullopt;
      phone.sellDate = phone.buyDate.addDays(3);
      phone.sellPrice = 36'000;
      phone.buyerPhone = customer;
      Invoice invoice;
      invoice.clientId = numbered("in:", n);
      invoice.shopId = u"shop-1"_s;
      invoice.number = u"INV-2025-%1"_s.arg(qlonglong(n + 1), 4, 10, QLatin1Char('0'));
      invoice.date = *phone.sellDate;
      invoice.customerPhone = customer;
      invoice.phoneIds = {phone.clientId};
      invoice.stockBillId = numbered("bill:", n);
      // The phone at 36,000 and two accessories at 1,000 make 38,000. Only 20,000 is paid on the
      // bill, so 18,000 stays open and there are dues to work out.
      invoice.total = 38'000;
      invoice.accessoriesTotal = 2'000;
      invoice.payMethods = {u"cash"_s};
      invoice.payAmounts = {20'000};
      for (int line = 0; line < 2; ++line) {
        StockMovement movement;
        movement.clientId = numbered(line == 0 ? "mv:a" : "mv:b", n);
        movement.shopId = u"shop-1"_s;
        // Neighbouring sales share a product: sale 0 takes pr:0 and pr:1, sale 1 takes pr:1 and
        // pr:2. That makes 51 products in all once there are 50 sales.
        movement.productId = u"pr:%1"_s.arg(n % 50 + line);
        movement.date = invoice.date;
        movement.kind = movement_kind::sale;
        movement.quantity = -1;
        movement.unitPrice = 1'000;
        movement.billId = invoice.stockBillId;
        // The pair builds its key before its record, so the id is copied before the move can empty
        // it.
        movements.emplace_back(movement.clientId, std::move(movement));
      }
      if (n % 10 == 0) {
        SaleReversal reversal;
        reversal.clientId = numbered("rv:", n);
        reversal.shopId = u"shop-1"_s;
        reversal.phoneClientId = phone.clientId;
        reversal.reversedAt = invoice.date.addDays(2);
        reversal.salePrice = 36'000;
        reversal.buyerPhone = customer;
        reversals.emplace_back(reversal.clientId, std::move(reversal));
      }
      // The phone and the invoice are moved away last, because the movements and the reversal
      // above still read their ids and dates.
      phones.emplace_back(phone.clientId, std::move(phone));
      invoices.emplace_back(invoice.clientId, std::move(invoice));
    }
    std::vector<std::pair<BoxKey, Voucher>> vouchers;
    for (qsizetype n = 0; n < sales * 3; ++n) {
      Voucher voucher;
      voucher.clientId = numbered("vo:", n);
      voucher.shopId = u"shop-1"_s;
      voucher.number = numbered("CRV-", n);
      voucher.date = start.addDays(n % 720);
      voucher.amount = 5'000;
      // At the default size the remainders keep n even or odd, so the collections go to the 2,500
      // even customers, 12 each, and the payments to the 100 odd suppliers. An even customer thus
      // pays 60,000 against the 72,000 that four bills leave open.
      if (n % 2 == 0) {
        voucher.type = voucher_type::receive;
        voucher.partyType = party_type::customer;
        voucher.partyPhone = u"0300 %1"_s.arg(qlonglong(n % customers), 7, 10, QLatin1Char('0'));
      } else {
        voucher.type = voucher_type::payment;
        voucher.partyType = party_type::supplier;
        voucher.partyName = u"Supplier %1"_s.arg(n % suppliers);
      }
      vouchers.emplace_back(voucher.clientId, std::move(voucher));
    }
    dovra.box(boxes::phones).putAll(std::move(phones));
    dovra.box(boxes::invoices).putAll(std::move(invoices));
    dovra.box(boxes::stockMovements).putAll(std::move(movements));
    dovra.box(boxes::saleReversals).putAll(std::move(reversals));
    dovra.box(boxes::vouchers).putAll(std::move(vouchers));
  }

  /// A change to the vouchers, as a new collection makes, after which every due is worked out again.
  void touchVouchers() {
    Voucher voucher;
    voucher.clientId = u"vo:touched"_s;
    voucher.shopId = u"shop-1"_s;
    voucher.type = voucher_type::receive;
    // The id stays the same while the amount counts up 1, 2, 3, so repeated calls rewrite one
    // voucher with a new value and the shop does not grow with the number of iterations.
    voucher.amount = ++touches;
    voucher.partyType = party_type::customer;
    voucher.partyPhone = u"0300 0000001"_s;
    // Copied out first, since the order in which arguments are evaluated is not fixed and the
    // voucher could be moved from before its id is read.
    const QString id = voucher.clientId;
    dovra.box(boxes::vouchers).put(id, std::move(voucher));
  }

  // The order of the members matters: dovra refers into store, and the two readers are given
  // dovra, so they are declared after it and destroyed before it.
  BenchStore store;
  DovraService& dovra = store.dovra;
  Observable<QString> shopId{u"shop-1"_s};
  std::optional<InvoiceBook> book;
  std::optional<LedgerDirectoryNotifier> ledgers;
  Rupees touches = 0;
};

BooksShop& shop() {
  // Let go when another file makes its shops, as it lets go of theirs first.
  static std::unique_ptr<BooksShop> shop;
  keepShopsOf(&shop, [] { shop.reset(); });
  // The shop may have been let go since the last call, so the pointer is tested on each call and a
  // new shop is made when it is empty.
  if (!shop) shop = std::make_unique<BooksShop>();
  return *shop;
}

// What the invoices page and the customer ledgers wait for after a collection: every customer's dues again.
void duesAfterAChange(benchmark::State& state) {
  BooksShop& books = shop();
  for (auto _ : state) {
    state.PauseTiming();
    books.touchVouchers();
    state.ResumeTiming();
    benchmark::DoNotOptimize(books.book->dueAll(u"shop-1"_s).size());
  }
}

// Every later read until the next change.
void duesUnchanged(benchmark::State& state) {
  BooksShop& books = shop();
  // This untimed read takes in any change an earlier benchmark left behind, so the loop does not
  // pay for it.
  books.book->dueAll(u"shop-1"_s);
  for (auto _ : state) benchmark::DoNotOptimize(books.book->dueAll(u"shop-1"_s).size());
}

// The whole book of people, with every figure of every person, after a change.
void directoryAfterAChange(benchmark::State& state) {
  BooksShop& books = shop();
  for (auto _ : state) {
    state.PauseTiming();
    books.touchVouchers();
    state.ResumeTiming();
    benchmark::DoNotOptimize(books.ledgers->directory()->customers().size());
  }
}

// What the till asks for each sale and the registers for each row.
void oneInvoice(benchmark::State& state) {
  BooksShop& books = shop();
  // Sale 10 is among the returned ones, as 10 % 10 is 0, while sale 11 is not. One iteration makes
  // all three lookups, so the reported time is their sum.
  const auto invoice = books.dovra.box(boxes::invoices).get(numbered("in:", 10));
  for (auto _ : state) {
    benchmark::DoNotOptimize(books.book->nextNumber(u"shop-1"_s, invoice->date));
    benchmark::DoNotOptimize(books.book->currentInvoiceOf(numbered("ph:", 11)));
    benchmark::DoNotOptimize(books.book->collectedOn(*invoice).size());
  }
}

BENCHMARK(duesAfterAChange)->Name("modules/dues_after_a_change")->Unit(benchmark::kMillisecond);
BENCHMARK(duesUnchanged)->Name("modules/dues_unchanged")->Unit(benchmark::kMicrosecond);
BENCHMARK(directoryAfterAChange)->Name("modules/ledger_directory_after_a_change")->Unit(benchmark::kMillisecond);
BENCHMARK(oneInvoice)->Name("modules/one_invoice_number_sale_and_collections")->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvaro::bench
