// The generated sample shops, busy and huge, each made once by tools/sample_shop and kept in the build folder: the
// figures the shop must meet whatever its size.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <benchmark/benchmark.h>

#include "core/expenses/expense_list.h"
#include "core/interaction/sync_trigger.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/accounting/cash_book_runner.h"
#include "modules/books/shop_books.h"
#include "modules/expenses/expenses_notifier.h"
#include "modules/khata/phone_purchases.h"
#include "modules/khata/phone_search.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "modules/reports/reports_controller.h"
#include "modules/sales/invoice_book.h"
#include "platform/credential_store.h"
#include "sample_shop/sample_shop.h"
#include "support/options.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using sample::ShopSize;

/// What this process holds in memory now, in megabytes; 0 where the system does not say.
double residentMegabytes() {
  QFile status(u"/proc/self/status"_s);
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
  }
  return 0;
}

/// An open copy of a cached shop, kept for the whole run, with its till.
struct OpenShop {
  explicit OpenShop(ShopSize size) {
    copyFolder(cachedShop(madeSize(size)), folder.path(u"shop"_s));
    opened.emplace(folder.path(u"shop/data"_s), folder.path(u"shop/credentials"_s));
    dovra = &opened->dovra();
    session = &opened->session();
    for (const auto& phone : dovra->box(boxes::phones).records()) {
      if (!phone->isDeleted && !phone->sellDate) inStock.push_back(phone->imei);
    }
    if (inStock.empty()) throw std::runtime_error("the sample shop has no phone in stock");
    stock.emplace(*dovra, prompts, sync);
    invoices.emplace(*dovra);
    directory.emplace(*dovra, session->shopId());
    till.emplace(TillServices{.store = *dovra,
                              .session = *session,
                              .prompts = prompts,
                              .sync = sync,
                              .stock = *stock,
                              .invoices = *invoices,
                              .directory = *directory,
                              .inbox = inbox});
    // Two accessories with enough stock for every checkout of the run.
    for (const auto& product : dovra->box(boxes::products).records()) {
      if (product->isDeleted || accessories.size() == 2) continue;
      stock->move(*product, movement_kind::purchase, 100'000);
      accessories.push_back(product);
    }
  }
  OpenShop(const OpenShop&) = delete;
  OpenShop& operator=(const OpenShop&) = delete;
  ~OpenShop() {
    till.reset();
    directory.reset();
  }

  /// A phone and the two accessories on a fresh bill.
  void fillBill() {
    till->reset();
    while (!till->scan(inStock[nextPhone++ % inStock.size()])) {
    }
    // A phone taken in trade has no asking price yet: the seller names one.
    const QString phoneId = till->bill().cart.front().id();
    till->setPhonePrice(phoneId, QString::number(dovra->box(boxes::phones).get(phoneId)->buyPrice + 3'000));
    for (const auto& product : accessories) till->addAccessory(*product);
  }

  TemporaryFolder folder;
  std::optional<sample::OpenedShop> opened;
  DovraService* dovra = nullptr;
  AuthService* session = nullptr;
  QStringList inStock;
  qsizetype nextPhone = 0;
  NoSync sync;
  NoPrompts prompts;
  PosInbox inbox;
  std::optional<StockBook> stock;
  std::optional<InvoiceBook> invoices;
  std::optional<LedgerDirectoryNotifier> directory;
  std::optional<PosController> till;
  Records<Product> accessories;
  std::optional<double> firstCheckoutMs;
};

OpenShop& shopOf(ShopSize size) {
  static std::map<ShopSize, std::unique_ptr<OpenShop>> open;
  keepShopsOf(&open, [] { open.clear(); });
  auto& shop = open[size];
  if (!shop) shop = std::make_unique<OpenShop>(size);
  return *shop;
}

// Every box and index of the shop read from its files, as the program's start does.
void openShop(benchmark::State& state, ShopSize size) {
  const QString cached = cachedShop(madeSize(size));
  TemporaryFolder folder;
  copyFolder(cached, folder.path(u"shop"_s));
  const auto credentials = fileCredentialStore(folder.path(u"shop/credentials"_s));
  // What the open shop adds to the process, so that what earlier benchmarks left behind does not count.
  const double before = residentMegabytes();
  double resident = 0;
  for (auto _ : state) {
    Dovra root;
    DovraService dovra(root, *credentials);
    if (!dovra.initDovra(folder.path(u"shop/data"_s))) state.SkipWithError("the sample shop did not open");
    resident = std::max(resident, residentMegabytes() - before);
  }
  state.counters["resident_mb"] = resident;
}

// The shop opened five times over, as a day of sign-outs and changes of shop does: each time its store and session,
// and every shared book worked out, then let go. What the process holds while the fifth is open should be what it
// held while the first was (`one_mb`): nothing of an earlier opening may stay.
void reopenShop(benchmark::State& state, ShopSize size) {
  constexpr int reopens = 5;
  const QString cached = cachedShop(madeSize(size));
  TemporaryFolder folder;
  copyFolder(cached, folder.path(u"shop"_s));
  NoSync sync;
  NoPrompts prompts;
  const Observable<BranchState> branches;
  const double before = residentMegabytes();
  double first = 0;
  double last = 0;
  for (auto _ : state) {
    for (int open = 0; open < reopens; ++open) {
      sample::OpenedShop shop(folder.path(u"shop/data"_s), folder.path(u"shop/credentials"_s));
      ShopBooks books(shop.dovra(), &shop.session(), branches, prompts, sync);
      const QString shopId = shop.shopId();
      benchmark::DoNotOptimize(books.directory().directory()->customers().size());
      benchmark::DoNotOptimize(books.invoices().dueAll(shopId).size());
      benchmark::DoNotOptimize(books.accounting().state().cashOnHand());
      benchmark::DoNotOptimize(books.expenses().state().totalThisMonth());
      benchmark::DoNotOptimize(books.stock().levels(shopId).size());
      benchmark::DoNotOptimize(books.reports()->totalRevenue().value());
      last = residentMegabytes() - before;
      if (open == 0) first = last;
    }
  }
  state.counters["one_mb"] = first;
  state.counters["resident_mb"] = last;
  state.counters["growth_pct"] = first > 0 ? (last - first) * 100 / first : 0;
}

// A typed IMEI checked against every phone of the shop, as the purchase form does on each keystroke.
void imeiCheck(benchmark::State& state, ShopSize size) {
  OpenShop& shop = shopOf(size);
  NoSync sync;
  NoPrompts prompts;
  const PhonePurchases purchases(*shop.dovra, *shop.session, prompts, sync);
  qsizetype n = 0;
  for (auto _ : state) {
    const QString& imei = shop.inStock[n++ % shop.inStock.size()];
    benchmark::DoNotOptimize(purchases.checkImei(n % 2 ? imei : imei.left(14) + u'9'));
  }
}

// One keystroke in the khata's search box: the list's keys were worked out when the phones last changed.
void khataSearch(benchmark::State& state, ShopSize size) {
  const PhoneSearchList list(shopOf(size).dovra->box(boxes::phones).records());
  const QStringList typed = {u"s"_s, u"sa"_s, u"sam"_s, u"samsung"_s, u"samsung a1"_s, u"ahmed"_s, u"0301"_s};
  qsizetype n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(list.filter(typed[n++ % typed.size()]).size());
}

// The ledger of every customer and supplier worked out again from the records, as after any change of them.
void ledgerRebuild(benchmark::State& state, ShopSize size) {
  OpenShop& shop = shopOf(size);
  for (auto _ : state) {
    const LedgerDirectory directory = shop.opened->ledger();
    benchmark::DoNotOptimize(&directory);
  }
}

// A phone and two accessories sold at the till and flushed to the disk.
void tillCheckout(benchmark::State& state, ShopSize size) {
  OpenShop& shop = shopOf(size);
  // The first sale after the shop opened also builds the stock's indexes that the open left for later: it is shown
  // apart (counter `first_ms`), so that the figure is that of every later sale.
  if (!shop.firstCheckoutMs) {
    shop.fillBill();
    QElapsedTimer first;
    first.start();
    const CheckoutResult result = QCoro::waitFor(shop.till->checkout());
    shop.firstCheckoutMs = double(first.nsecsElapsed()) / 1e6;
    if (!result.recorded()) state.SkipWithError(qPrintable(result.message));
  }
  state.counters["first_ms"] = *shop.firstCheckoutMs;
  for (auto _ : state) {
    state.PauseTiming();
    shop.fillBill();
    state.ResumeTiming();
    const CheckoutResult result = QCoro::waitFor(shop.till->checkout());
    if (!result.recorded()) {
      state.SkipWithError(qPrintable(result.message));
      break;
    }
  }
}

// A scanned IMEI put on the bill, and the bill's figures shown again.
void tillScan(benchmark::State& state, ShopSize size) {
  OpenShop& shop = shopOf(size);
  PosController& till = *shop.till;
  qsizetype n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(till.scan(shop.inStock[n++ % shop.inStock.size()]));
    benchmark::DoNotOptimize(till.totals().total);
    state.PauseTiming();
    till.reset();
    state.ResumeTiming();
  }
}

// A price typed on a bill of three lines, and the figures shown again.
void tillEditPrice(benchmark::State& state, ShopSize size) {
  OpenShop& shop = shopOf(size);
  shop.fillBill();
  PosController& till = *shop.till;
  const QString phoneId = till.bill().cart.front().id();
  qint64 price = 25'000;
  for (auto _ : state) {
    till.setPhonePrice(phoneId, QString::number(price++));
    benchmark::DoNotOptimize(till.totals().total + till.payable() + till.belowCostItems().size());
  }
  till.reset();
}

// One keystroke in the till's search box: the grid's page, its count and whether there is more.
void tillSearch(benchmark::State& state, ShopSize size) {
  PosController& till = *shopOf(size).till;
  const QStringList typed = {u"s"_s, u"sa"_s, u"sam"_s, u"sams"_s, u"samsung"_s, u"samsung a"_s};
  qsizetype n = 0;
  for (auto _ : state) {
    till.setSearch(typed[n++ % typed.size()]);
    benchmark::DoNotOptimize(till.visibleStock().size() + till.phoneMatchCount() + qsizetype(till.hasMore()));
  }
  till.setSearch({});
}

// The cash book's pass after one more sale at the till.
void cashBookAfterOneSale(benchmark::State& state, ShopSize size) {
  OpenShop& shop = shopOf(size);
  const ExpenseList expenses(shop.dovra->box(boxes::expenses));
  CashBookRunner runner(*shop.dovra, expenses, *shop.invoices, &shop.sync);
  runner.setShop(shop.session->shopId().value());
  runner.runNow();
  for (auto _ : state) {
    state.PauseTiming();
    shop.fillBill();
    if (const CheckoutResult sold = QCoro::waitFor(shop.till->checkout()); !sold.recorded()) {
      state.SkipWithError(qPrintable(sold.message));
      break;
    }
    state.ResumeTiming();
    if (runner.runNow().created == 0) {
      state.SkipWithError("the sale was not posted");
      break;
    }
  }
}

const bool registered =
    measureShop("shop/open", openShop, 700, 6) && measureShop("shop/reopen", reopenShop, 5 * 1000, 6) &&
    measureShop("khata/imei_check", imeiCheck, 1, 1.5) && measureShop("khata/search", khataSearch, 8, 6) &&
    measureShop("ledger/rebuild", ledgerRebuild, 100, 6) && measureShop("till/checkout", tillCheckout, 20, 1.5) &&
    measureShop("till/scan", tillScan, 1, 1.5) && measureShop("till/edit_price", tillEditPrice, 1, 1.5) &&
    measureShop("till/search", tillSearch, 8, 6) &&
    measureShop("cash_book/after_one_sale", cashBookAfterOneSale, 50, 6);

}  // namespace
}  // namespace kelvaro::bench
