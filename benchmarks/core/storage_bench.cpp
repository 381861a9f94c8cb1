#include <benchmark/benchmark.h>

#include "core/services/dovra_service.h"
#include "platform/credential_store.h"
#include "support/busy_shop.h"
#include "support/options.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

/// One busy shop for every benchmark of this file, made on first use.
const QString& busyShop() {
  static TemporaryFolder folder;
  static const QString data = [] {
    FixedKey key;
    Dovra root;
    DovraService dovra(root, key);
    if (!dovra.initDovra(folder.path(u"data"_s))) throw std::runtime_error("the measured shop did not open");
    fillBusyShop(dovra, u"shop-1"_s);
    return folder.path(u"data"_s);
  }();
  return data;
}

/// A start of the program on a data folder.
struct Start {
  explicit Start(const QString& data) : dovra(root, key), opened(dovra.initDovra(data)) {}

  FixedKey key;
  Dovra root;
  DovraService dovra;
  Result<> opened;
};

// The window waits for this at every start: the lock, the safety checks, the key and the 28 boxes read and indexed.
void openShop(benchmark::State& state) {
  const QString& data = busyShop();
  for (auto _ : state) {
    auto start = std::make_unique<Start>(data);
    if (!start->opened) state.SkipWithError("refused");
    state.PauseTiming();  // closing is not part of the start
    start.reset();
    state.ResumeTiming();
  }
}

// "Save a safety copy now": every box flushed and copied, the copy renamed into place.
void snapshotShop(benchmark::State& state) {
  Start start(busyShop());
  if (!start.opened) state.SkipWithError("refused");
  for (auto _ : state) benchmark::DoNotOptimize(start.dovra.snapshotNow());
}

BENCHMARK(openShop)->Name("core/open_shop")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(snapshotShop)->Name("core/snapshot_shop")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvaro::bench
