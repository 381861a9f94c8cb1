#include <benchmark/benchmark.h>

#include "l10n/app_localizer.h"

namespace kelvaro::bench {
namespace {

// Every label of a page is looked up each time the page is built.
void translate(benchmark::State& state) {
  AppLocalizer::setLanguage(Language::urdu);
  for (auto _ : state) benchmark::DoNotOptimize("conditionGood"_tr.tr());
  AppLocalizer::setLanguage(Language::english);
}

void fillPlaceholders(benchmark::State& state) {
  const QString customer = QStringLiteral("Ali Mobiles");
  for (auto _ : state) {
    benchmark::DoNotOptimize("qistReminderMsg"_tr.trParams(
        {{"name", customer}, {"shop", customer}, {"amount", QStringLiteral("PKR 5,000")}}));
  }
}

BENCHMARK(translate)->Name("l10n/tr");
BENCHMARK(fillPlaceholders)->Name("l10n/tr_params");

}  // namespace
}  // namespace kelvaro::bench
