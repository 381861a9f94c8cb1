#include <QApplication>
#include <memory>

#include <benchmark/benchmark.h>

#include "desktop/settings/reset_data_screen.h"
#include "modules/settings/data_reset.h"
#include "support/busy_store.h"
#include "support/options.h"
#include "support/ratios.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString shopId = u"shop-1"_s;

/// One busy shop at a time, of `records` in place of --records.
BusyStore& busy(qsizetype records = recordCount()) {
  static std::unique_ptr<BusyStore> made;
  static qsizetype madeFor = 0;
  if (!made || madeFor != records) {
    made.reset();
    made = std::make_unique<BusyStore>(shopId, records);
    madeFor = records;
  }
  return *made;
}

void paint(QWidget& page) {
  page.resize(860, 640);
  page.show();
  QApplication::processEvents();
  benchmark::DoNotOptimize(page.grab());
}

// The data section's reset list, from making it (with the shop's count of every table) to its first painted frame.
void openDataOn(BusyStore& shop, benchmark::State& state) {
  for (auto _ : state) {
    ResetDataScreen screen(shop.dovra, shopId, true, shop.prompts);
    paint(screen);
  }
}

// A table ticked, from the click to the painted list.
void tickOn(BusyStore& shop, benchmark::State& state) {
  ResetDataScreen screen(shop.dovra, shopId, true, shop.prompts);
  paint(screen);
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

void openData(benchmark::State& state) {
  openDataOn(busy(), state);
}
void openDataHuge(benchmark::State& state) {
  openDataOn(busy(recordCount() * 5), state);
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

BENCHMARK(openData)->Name("page/settings_data/busy")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(openDataHuge)->Name("page/settings_data/huge")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(tick)->Name("page/settings_reset_tick/busy")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(tickHuge)->Name("page/settings_reset_tick/huge")->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(resetAll)->Name("settings/reset_all/busy")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(resetAllHuge)->Name("settings/reset_all/huge")->Unit(benchmark::kMillisecond)->Iterations(1);

const bool budgets = budgetAtEnd("page/settings_data/busy", 0.150) &&
                     compareAtEnd("page/settings_data/huge", "page/settings_data/busy", 6) &&
                     budgetAtEnd("page/settings_reset_tick/busy", 0.008) &&
                     compareAtEnd("page/settings_reset_tick/huge", "page/settings_reset_tick/busy", 1.5) &&
                     budgetAtEnd("settings/reset_all/busy", 2) &&
                     compareAtEnd("settings/reset_all/huge", "settings/reset_all/busy", 6);

}  // namespace
}  // namespace kelvaro::bench
