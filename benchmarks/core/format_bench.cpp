#include <benchmark/benchmark.h>

#include "core/format/date_formatter.h"
#include "core/format/pkr_formatter.h"

namespace kelvaro::bench {
namespace {

// A list of a few thousand rows formats an amount and a date in each whenever its data change.
void formatShortAmount(benchmark::State& state) {
  Rupees amount = 0;
  for (auto _ : state) benchmark::DoNotOptimize(PkrFormatter::lacCrore(amount += 1'237));
}

void formatFullAmount(benchmark::State& state) {
  Rupees amount = 0;
  for (auto _ : state) benchmark::DoNotOptimize(PkrFormatter::formatFull(amount += 1'237));
}

/// Dates spread over three years, as the invoices of a shop are.
void formatDate(benchmark::State& state) {
  const DateTime first = DateTime::local(2024, 1, 1, 15, 30);
  int day = 0;
  for (auto _ : state) benchmark::DoNotOptimize(DateFormatter::toFull(first.addDays(day = (day + 1) % 1'095)));
}

BENCHMARK(formatShortAmount)->Name("core/pkr_short");
BENCHMARK(formatFullAmount)->Name("core/pkr_full");
BENCHMARK(formatDate)->Name("core/date_full");

}  // namespace
}  // namespace kelvaro::bench
