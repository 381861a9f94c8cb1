/*
 * Measures what a record sync costs on a shop whose records the server already has: the first full
 * comparison, a run with nothing changed, and a run after one edit. The server is a pair of
 * coroutines in this process, so no network time is counted. The benchmarks share one filled shop
 * and differ in how long they keep a RecordChanges. Each also reports the longest time in
 * milliseconds that the event loop was held up.
 */
#include <QElapsedTimer>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include "core/services/dovra_service.h"
#include "core/sync/record_changes.h"
#include "core/sync/record_sync.h"
#include "core/util/signal_wait.h"
#include "platform/credential_store.h"
#include "support/options.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

/// A server that takes every record and has nothing new, answering on a later turn of the event loop.
QCoro::Task<Json> acceptAll(Json body) {
  co_await sleepFor(std::chrono::milliseconds(0));
  Json synced = Json::array();
  // Every client_id sent comes back as synced, so no record is refused or left over for another
  // try.
  for (const Json& record : body["records"]) synced.push_back(record["client_id"]);
  co_return Json{{"synced", std::move(synced)}};
}

QCoro::Task<Json> nothingNew() {
  co_await sleepFor(std::chrono::milliseconds(0));
  // With has_more false and no records, the answer offers no further page to ask for.
  co_return Json{{"records", Json::array()}, {"has_more", false}, {"server_time", "2026-03-09T10:00:00Z"}};
}

RecordSync::Transport acceptingServer() {
  return {.post = [](QString, Json body) { return acceptAll(std::move(body)); },
          .get = [](QString, RecordSync::Query) { return nothingNew(); },
          .tolerated = {}};
}

/// The longest time the event loop waited for its next turn while it lived.
class LongestStretch {
public:
  LongestStretch() {
    // A timer of 0 ms fires once per turn of the event loop, and restart() returns the time since
    // the last firing while starting the next measurement. Turns after 2, 45 and 3 ms leave 45.
    // The loop has to run for this, which it does inside finish().
    QObject::connect(&timer_, &QTimer::timeout, [this] { longest_ = std::max(longest_, since_.restart()); });
    timer_.start(0);
    since_.start();
  }
  qint64 milliseconds() const { return longest_; }

private:
  QTimer timer_;
  QElapsedTimer since_;
  qint64 longest_ = 0;
};

template <class T>
T finish(QCoro::Task<T> task) {
  // Runs a nested event loop until the task is done, so the timers behind sleepFor and
  // LongestStretch can fire meanwhile.
  return QCoro::waitFor(std::move(task));
}

/// A busy shop's invoices and stock movements, every one already acknowledged by the server.
struct SyncedShop {
  SyncedShop() {
    // One fifth of the record count becomes invoices and two fifths stock movements: 5,000 gives
    // 1,000 and 2,000.
    const qsizetype invoices = recordCount() / 5;
    std::vector<std::pair<BoxKey, Invoice>> bills;
    std::vector<std::pair<BoxKey, StockMovement>> movements;
    const DateTime start = DateTime::local(2024, 1, 1, 11);
    for (qsizetype n = 0; n < invoices; ++n) {
      Invoice invoice;
      // Padded to eight digits, so n = 7 gives "invoice-00000007", the key that afterOneChange
      // edits. That invoice exists only with a record count of 40 or more.
      invoice.clientId = u"invoice-%1"_s.arg(n, 8, 10, QLatin1Char('0'));
      invoice.shopId = u"shop-1"_s;
      invoice.number = u"INV-2025-%1"_s.arg(n, 5, 10, QLatin1Char('0'));
      invoice.date = start.addDays(n % 900);
      invoice.customerName = u"Muhammad Bilal"_s;
      invoice.customerPhone = u"03211234567"_s;
      invoice.phoneIds = {u"phone-%1"_s.arg(n)};
      invoice.subTotal = invoice.total = 66'500;
      invoice.payMethods = {u"cash"_s};
      invoice.payAmounts = {invoice.total};
      // A pair builds its first member before its second, so the key is taken from clientId before
      // the invoice is moved away.
      bills.emplace_back(invoice.clientId, std::move(invoice));
    }
    for (qsizetype n = 0; n < invoices * 2; ++n) {
      StockMovement movement;
      movement.clientId = u"movement-%1"_s.arg(n, 8, 10, QLatin1Char('0'));
      movement.shopId = u"shop-1"_s;
      movement.productId = u"product-%1"_s.arg(n % 300);
      movement.date = start.addDays(n % 900);
      movement.kind = u"sale"_s;
      movement.unitPrice = 1'500;
      movement.unitCost = 900;
      movements.emplace_back(movement.clientId, std::move(movement));
    }
    dovra.box(boxes::invoices).putAll(std::move(bills));
    dovra.box(boxes::stockMovements).putAll(std::move(movements));
    // Uploads once while the shop is being made, so that the benchmarks start from acknowledged
    // records.
    finish(exchange(nullptr).pushAll());
  }

  // Makes a new exchange for each call; only the store and the given changes carry over. In
  // finish(exchange(...).pushAll()) the temporary lives until the whole expression ends, and so
  // outlasts the task that runs on it.
  RecordSync exchange(RecordChanges* changes) {
    return {dovra, acceptingServer(), SessionScope::fixed(u"shop-1"_s), changes};
  }

  BenchStore store;
  // Refers into store, which therefore has to be declared first.
  DovraService& dovra = store.dovra;
};

SyncedShop& syncedShop() {
  // Let go when another file makes its shops, as it lets go of theirs first.
  static std::unique_ptr<SyncedShop> shop;
  // After a reset the next call makes a new shop, so a reference must not be kept from one
  // benchmark to another.
  keepShopsOf(&shop, [] { shop.reset(); });
  if (!shop) shop = std::make_unique<SyncedShop>();
  return *shop;
}

// The first upload after a start: every record encoded and compared with its acknowledgement, in slices.
void compareAll(benchmark::State& state) {
  SyncedShop& shop = syncedShop();
  qint64 longest = 0;
  for (auto _ : state) {
    // Made anew in each iteration, so nothing remembered from the last one shortens the
    // comparison.
    RecordChanges changes(shop.dovra);
    const LongestStretch stretch;
    finish(shop.exchange(&changes).pushAll());
    longest = std::max(longest, stretch.milliseconds());
  }
  state.counters["longest_ms"] = double(longest);
}

// An upload and a download with nothing changed here or there, after the first comparison.
void idle(benchmark::State& state) {
  SyncedShop& shop = syncedShop();
  RecordChanges changes(shop.dovra);
  // Takes the full comparison before timing starts; the loop then reuses the same changes.
  finish(shop.exchange(&changes).pushAll());
  qint64 longest = 0;
  // Read after that first upload, so its writes are left out. The counter is the total over all
  // iterations, not an average.
  const quint64 before = shop.dovra.box(boxes::settings).revision();
  for (auto _ : state) {
    const LongestStretch stretch;
    finish(shop.exchange(&changes).pushAll());
    finish(shop.exchange(&changes).pullAll());
    longest = std::max(longest, stretch.milliseconds());
  }
  state.counters["longest_ms"] = double(longest);
  state.counters["settings_writes"] = double(shop.dovra.box(boxes::settings).revision() - before);
}

// One invoice edited, then an upload and a download.
void afterOneChange(benchmark::State& state) {
  SyncedShop& shop = syncedShop();
  RecordChanges changes(shop.dovra);
  finish(shop.exchange(&changes).pushAll());
  qint64 longest = 0;
  Rupees total = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // The total goes 2, 3, 4 within a run, so each iteration's edit differs from the one before.
    // The edit itself is neither timed nor seen by LongestStretch.
    shop.dovra.box(boxes::invoices).update(u"invoice-00000007"_s, [&](Invoice& invoice) { invoice.total = ++total; });
    state.ResumeTiming();
    const LongestStretch stretch;
    finish(shop.exchange(&changes).pushAll());
    finish(shop.exchange(&changes).pullAll());
    longest = std::max(longest, stretch.milliseconds());
  }
  state.counters["longest_ms"] = double(longest);
}

// Real time is used because waiting in the event loop takes hardly any processor time.
BENCHMARK(compareAll)->Name("sync/records_compare_all")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(idle)->Name("sync/records_idle")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(afterOneChange)->Name("sync/records_after_one_change")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvaro::bench
