#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <map>
#include <memory>

#include <benchmark/benchmark.h>

#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "dev_server/dev_server.h"
#include "platform/clock.h"
#include "platform/credential_store.h"
#include "support/busy_shop.h"
#include "support/loop_watch.h"
#include "support/options.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

/// Runs the task to its end on a nested event loop; a failure ends the benchmark program.
template <class T>
T finish(QCoro::Task<T> task) {
  return QCoro::waitFor(std::move(task));
}

/// A busy shop's vouchers (three fifths of --records) and invoices (a fifth), made on this computer and synced with a
/// development server in this process: what the sync finds on a normal day.
class SyncedShop {
public:
  static SyncedShop& get() {
    // Let go when another file makes its shops, as it lets go of theirs first.
    keepShopsOf(&instance, [] { delete std::exchange(instance, nullptr); });
    if (!instance) {
      instance = new SyncedShop(recordCount());
      instance->settle();
      // Before the application object goes, with the services and the event loop still there.
      qAddPostRoutine([] { delete std::exchange(instance, nullptr); });
    }
    return *instance;
  }

  /// The shop of `records` (as --records) filled, signed in to its own server, and never synced.
  explicit SyncedShop(qsizetype records)
      : server({.dataFile = ":memory:", .port = 0, .passwordIterations = 1000, .console = [](auto&) {}}) {
    server.start();
    dovra = &Services::put(std::make_unique<DovraService>(root, credentials));
    if (!dovra->initDovra(folder.path(u"data"_s))) throw std::runtime_error("the measured shop did not open");
    session = &Services::put(std::make_unique<AuthService>(credentials));
    ApiService& api = Services::put(
        std::make_unique<ApiService>(ApiService::Options{.baseUrl = QUrl(QString::fromStdString(server.baseUrl()))}));
    signUp(api);
    fill(records);
    service = &Services::put(std::make_unique<SyncService>());
  }
  ~SyncedShop() {
    Services::clear();
    server.stop();
  }

  void sync() { finish(service->sync()); }
  void setStepTimeLimit(std::chrono::milliseconds limit) { service->setStepTimeLimit(limit); }
  /// The requests that sent records.
  int pushes() const { return server.requestCount("/push"); }

  Box<Voucher>& vouchers() const { return dovra->box(boxes::vouchers); }
  Box<Invoice>& invoices() const { return dovra->box(boxes::invoices); }
  DovraService& store() const { return *dovra; }

private:
  /// The first runs send everything and take the server's copies back, twenty pages of each generic kind at a
  /// time, until a run finds nothing to write. Nothing of it is measured.
  void settle();

  void signUp(ApiService& api) {
    const ApiResult signedUp = finish(api.post(
        u"/auth/register"_s, Json{{"name", "Owner"}, {"email", "owner@example.com"}, {"password", "secret-pass"}}));
    if (!signedUp) throw std::runtime_error("no owner");
    const QString token = QString::fromStdString(signedUp->body["token"].get<std::string>());
    const QString userId = json::textOf(signedUp->body["user"]["id"]);
    session->saveSession({.token = token, .userId = userId, .shopId = {}, .role = u"owner"_s});
    const ApiResult made = finish(api.post(u"/shop"_s, Json{{"name", "City Mobiles"}}));
    if (!made) throw std::runtime_error("no shop");
    shopId = json::textOf(made->body["shop"]["id"]);
    session->saveSession({.token = token, .userId = userId, .shopId = shopId, .role = u"owner"_s});
  }

  void fill(qsizetype records) {
    dovra->box(boxes::invoices).putAll(busyInvoices(shopId, records));
    dovra->box(boxes::vouchers).putAll(busyVouchers(shopId, records));
  }

  static inline SyncedShop* instance = nullptr;

  TemporaryFolder folder;
  dev::DevServer server;
  KeptCredentials credentials;
  Dovra root;
  DovraService* dovra = nullptr;
  AuthService* session = nullptr;
  SyncService* service = nullptr;
  QString shopId;
};

/// While it lives: the longest time the event loop was kept from turning, with the most of its own processor time that
/// the UI thread spent between two turns, and the writes to every box but the download cursors of the "settings" box.
class Watch {
public:
  explicit Watch(const DovraService& dovra) {
    for (const BoxBase* box : dovra.dovra().openBoxes()) {
      const bool isSettings = box->name() == box_name::settings;
      connections_.push_back(box->changed().connect([this, isSettings](std::span<const BoxEvent> events) {
        for (const BoxEvent& event : events) {
          if (!isSettings || !isCursor(event.key.toString())) ++writes_;
        }
      }));
    }
  }

  /// Lets the gathered change events arrive, and stops watching.
  void end() {
    QCoreApplication::processEvents();
    loop_.end();
  }

  double longestMilliseconds() const { return loop_.longestMilliseconds(); }
  double longestWorkMilliseconds() const { return loop_.longestWorkMilliseconds(); }
  qint64 writes() const { return writes_; }

private:
  static bool isCursor(const QString& key) {
    return key.startsWith(u"phones_pull_"_s) || key.startsWith(u"rs_since_"_s) || key.startsWith(u"rs_after_"_s);
  }

  LoopWatch loop_;
  qint64 writes_ = 0;
  std::vector<Connection> connections_;
};

void SyncedShop::settle() {
  service->setStepTimeLimit(1h);
  for (int run = 0; run < 20; ++run) {
    Watch watch(*dovra);
    sync();
    watch.end();
    if (watch.writes() == 0) break;
  }
  service->setStepTimeLimit(SyncService::stepTimeLimit);
}

struct Worst {
  double longest = 0;
  double longestWork = 0;
  qint64 writes = 0;

  void add(const Watch& watch) {
    longest = std::max(longest, watch.longestMilliseconds());
    longestWork = std::max(longestWork, watch.longestWorkMilliseconds());
    writes = std::max(writes, watch.writes());
  }
  void report(benchmark::State& state) const {
    state.counters["longest_ms"] = longest;
    state.counters["longest_work_ms"] = longestWork;
    state.counters["writes"] = double(writes);
  }
};

// A run on a normal day when nothing has changed: only the download cursors may be written.
void idle(benchmark::State& state) {
  SyncedShop& shop = SyncedShop::get();
  Worst worst;
  for (auto _ : state) {
    Watch watch(shop.store());
    shop.sync();
    watch.end();
    worst.add(watch);
  }
  worst.report(state);
}

// The run after a cashier changed one voucher and one invoice.
void afterOneChange(benchmark::State& state) {
  SyncedShop& shop = SyncedShop::get();
  Worst worst;
  qsizetype n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const QString voucher = busyId("voucher", n % shop.vouchers().length());
    shop.vouchers().update(voucher, [](Voucher& v) {
      v.amount += 1;
      v.isSynced = false;
      v.updatedAt = Clock::now();
    });
    shop.invoices().update(busyId("invoice", n % shop.invoices().length()), [](Invoice& i) { i.total += 1; });
    ++n;
    state.ResumeTiming();
    Watch watch(shop.store());
    shop.sync();
    watch.end();
    worst.add(watch);
  }
  worst.report(state);
}

// A shop's first run, which sends everything it holds: a tenth of the busy shop's vouchers and invoices, sent to a
// server that has none of them. The time is the run's; the counters say how fast the records went.
void firstUpload(benchmark::State& state) {
  // The shops that another file keeps go first: this one is made afresh each time.
  static const char file = 0;
  keepShopsOf(&file, [] {});
  double seconds = 0;
  qint64 requests = 0;
  qint64 records = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto shop = std::make_unique<SyncedShop>(recordCount() / 10);
    shop->setStepTimeLimit(1h);
    const qint64 held = shop->vouchers().length() + shop->invoices().length();
    const int before = shop->pushes();
    QElapsedTimer took;
    state.ResumeTiming();
    took.start();
    shop->sync();
    seconds += double(took.nsecsElapsed()) / 1e9;
    state.PauseTiming();
    requests += shop->pushes() - before;
    records += held;
    shop.reset();
    state.ResumeTiming();
  }
  state.counters["requests_per_s"] = double(requests) / seconds;
  state.counters["records_per_s"] = double(records) / seconds;
}

BENCHMARK(idle)->Name("sync/idle")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(afterOneChange)->Name("sync/after_one_change")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(firstUpload)->Name("sync/first_upload")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace
}  // namespace kelvaro::bench
