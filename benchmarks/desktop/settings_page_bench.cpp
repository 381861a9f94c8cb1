#include <QApplication>
#include <algorithm>
#include <memory>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>

#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/owner_approval.h"
#include "core/settings/app_preferences.h"
#include "desktop/settings/desktop_settings_page.h"
#include "desktop/settings/reset_data_screen.h"
#include "modules/settings/data_reset.h"
#include "support/busy_shop.h"
#include "support/busy_store.h"
#include "support/loop_watch.h"
#include "support/options.h"
#include "support/page_paint.h"
#include "support/ratios.h"
#include "support/sample_shops.h"
#include "support/stand_ins.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// One busy shop at a time, of `records` in place of --records.
BusyStore& busy(qsizetype records = recordCount()) {
  static std::unique_ptr<BusyStore> made;
  keepShopsOf(&made, [] { made.reset(); });
  static qsizetype madeFor = 0;
  if (!made || madeFor != records) {
    made.reset();
    made = std::make_unique<BusyStore>(shopId, records);
    madeFor = records;
  }
  return *made;
}

/// The busy shop in the program's own storage service, which the settings page finds in `Services`, with its owner
/// signed in.
struct ServicedShop {
  explicit ServicedShop(qsizetype records)
      : records(records), dovra(Services::put(std::make_unique<DovraService>(root, key))) {
    if (!dovra.initDovra(folder.path(u"data"_s))) throw std::runtime_error("the measured shop did not open");
    fillBusyShop(dovra, shopId, records);
    preferences.emplace(Settings(dovra.box(boxes::settings)));
    Services::put(std::make_unique<OwnerApproval>(dovra));
    if (!Services::maybeFind<AuthService>()) Services::put(std::make_unique<AuthService>(key));
    Services::find<AuthService>().saveSession(
        {.token = u"local_owner"_s, .userId = u"owner-1"_s, .shopId = shopId, .role = u"owner"_s});
  }
  ServicedShop(const ServicedShop&) = delete;
  ServicedShop& operator=(const ServicedShop&) = delete;
  /// The registered storage service goes before the store it stands on.
  ~ServicedShop() { Services::clear(); }

  static ServicedShop& get(qsizetype records = recordCount()) {
    static std::unique_ptr<ServicedShop> made;
    keepShopsOf(&made, [] { made.reset(); });
    if (!made || made->records != records) {
      made.reset();
      made = std::make_unique<ServicedShop>(records);
    }
    return *made;
  }

  qsizetype records;
  TemporaryFolder folder;
  FixedKey key;
  Dovra root;
  DovraService& dovra;
  NoPrompts prompts;
  std::optional<AppPreferences> preferences;
};

// The settings page on its data section, with the shop's count of every table, from making it to its first painted
// frame.
void openDataOn(qsizetype records, benchmark::State& state) {
  ServicedShop& shop = ServicedShop::get(records);
  for (auto _ : state) {
    DesktopSettingsPage page(*shop.preferences, shop.prompts, u"data"_s);
    showAndGrab(page);
  }
}

// A table ticked, from the click to the painted list.
void tickOn(BusyStore& shop, benchmark::State& state) {
  ResetDataScreen screen(shop.dovra, shopId, true, shop.prompts);
  showAndGrab(screen, {860, 640});
  for (auto _ : state) {
    screen.toggle(ResetTable::phones);
    QApplication::processEvents();
    benchmark::DoNotOptimize(screen.grab());
  }
}

// Every table cleared here, in one commit: the work between the typed confirmation and the toast, once the server
// took the request or it was queued.
void resetAllOn(qsizetype records, benchmark::State& state) {
  std::vector<ResetTable> all;
  for (const ResetTableInfo& table : DataReset::tables()) all.push_back(table.table);
  for (auto _ : state) {
    state.PauseTiming();
    auto shop = std::make_unique<BusyStore>(shopId, records);
    state.ResumeTiming();
    DataReset::clearHere(shop->dovra, shopId, all);
    state.PauseTiming();
    shop.reset();
    state.ResumeTiming();
  }
}

// Every table cleared here as the reset screen clears them, the search on a worker: the time of an iteration is the
// longest stretch of the UI thread between two turns of its event loop, while the whole clear takes what it takes.
void resetAllStretchOn(qsizetype records, benchmark::State& state) {
  std::vector<ResetTable> all;
  for (const ResetTableInfo& table : DataReset::tables()) all.push_back(table.table);
  double longestWork = 0;
  for (auto _ : state) {
    auto shop = std::make_unique<BusyStore>(shopId, records);
    // The widgets that earlier benchmarks left to be deleted on a turn of an event loop, which none of them turned,
    // would all go in the first turn watched here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    LoopWatch watch;
    QCoro::waitFor(DataReset::clearHereAside(&shop->dovra, shopId, all));
    watch.end();
    state.SetIterationTime(watch.longestMilliseconds() / 1000);
    longestWork = std::max(longestWork, watch.longestWorkMilliseconds());
    shop.reset();
  }
  state.counters["longest_work_ms"] = longestWork;
}

// The settings page, from making it to its first painted frame, on its first section.
void openSettingsOn(qsizetype records, benchmark::State& state) {
  ServicedShop& shop = ServicedShop::get(records);
  for (auto _ : state) {
    DesktopSettingsPage page(*shop.preferences, shop.prompts);
    showAndGrab(page);
  }
}

void openSettings(benchmark::State& state) {
  openSettingsOn(recordCount(), state);
}
void openSettingsHuge(benchmark::State& state) {
  openSettingsOn(recordCount() * 5, state);
}
void openData(benchmark::State& state) {
  openDataOn(recordCount(), state);
}
void openDataHuge(benchmark::State& state) {
  openDataOn(recordCount() * 5, state);
}
void tick(benchmark::State& state) {
  tickOn(busy(), state);
}
void tickHuge(benchmark::State& state) {
  tickOn(busy(recordCount() * 5), state);
}
void resetAll(benchmark::State& state) {
  resetAllOn(recordCount(), state);
}
void resetAllHuge(benchmark::State& state) {
  resetAllOn(recordCount() * 5, state);
}
void resetAllStretch(benchmark::State& state) {
  resetAllStretchOn(recordCount(), state);
}
void resetAllStretchHuge(benchmark::State& state) {
  resetAllStretchOn(recordCount() * 5, state);
}

BENCHMARK(openSettings)->Name("page/settings/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(openSettingsHuge)->Name("page/settings/huge")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(openData)->Name("page/settings_data/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(openDataHuge)->Name("page/settings_data/huge")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(tick)->Name("page/settings_reset_tick/busy")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(tickHuge)->Name("page/settings_reset_tick/huge")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(resetAll)->Name("settings/reset_all/busy")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(resetAllHuge)->Name("settings/reset_all/huge")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(resetAllStretch)
    ->Name("settings/reset_all_stretch/busy")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2);
BENCHMARK(resetAllStretchHuge)
    ->Name("settings/reset_all_stretch/huge")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

const bool budgets =
    budgetAtEnd("page/settings/busy", 0.100) && compareAtEnd("page/settings/huge", "page/settings/busy", 1.5) &&
    budgetAtEnd("page/settings_data/busy", 0.150) &&
    compareAtEnd("page/settings_data/huge", "page/settings_data/busy", 6) &&
    budgetAtEnd("page/settings_reset_tick/busy", 0.008) &&
    compareAtEnd("page/settings_reset_tick/huge", "page/settings_reset_tick/busy", 1.5) &&
    budgetAtEnd("settings/reset_all/busy", 2) && compareAtEnd("settings/reset_all/huge", "settings/reset_all/busy", 6);

}  // namespace
}  // namespace kelvaro::bench
