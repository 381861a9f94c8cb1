/*
 * Measures sorting a list of shop rows by name and by date, on mixed rows and on rows already in
 * name order. The rows are made once, on first use and before a timed loop begins, and are shared
 * as constants, so each iteration sorts the same input.
 */
#include <optional>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/util/list_sort.h"
#include "support/options.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

struct Row {
  QString name;
  std::optional<DateTime> date;
};

/// Customers' names as a shop types them, a few in capitals or with blanks, and dates over three years, one in
/// twenty missing.
const std::vector<Row>& rows() {
  static const std::vector<Row> made = [] {
    const QStringList first = {u"Ali"_s, u"bilal"_s, u"  Usman"_s, u"ZAHID"_s, u"Hamza "_s, u"Ayesha"_s, u"Imran"_s};
    const QStringList last = {u"Khan"_s, u"Mobiles"_s, u"Traders"_s, u"Qureshi"_s, u"Butt"_s};
    // The fixed seed makes one build produce the same rows in every run with the same record
    // count, so its times can be compared.
    std::mt19937 random(11);
    std::vector<Row> all;
    for (qsizetype i = 0; i < recordCount(); ++i) {
      const auto pick = [&](const QStringList& names) { return names[qsizetype(random() % names.size())]; };
      const DateTime date = DateTime::local(2024, 1, 1).addDays(int(random() % 1'095));
      // A remainder of 0 out of 20 leaves the date empty. The number from 0 to 999 spreads the 35
      // pairs of names, as in "bilal Khan 417".
      all.push_back({pick(first) + u' ' + pick(last) + u' ' + QString::number(random() % 1'000),
                     random() % 20 ? std::optional(date) : std::nullopt});
    }
    return all;
  }();
  return made;
}

void sortList(benchmark::State& state, ListSort sort) {
  const std::vector<Row>& list = rows();
  for (auto _ : state) benchmark::DoNotOptimize(sort.apply(list, &Row::name, &Row::date));
  state.SetItemsProcessed(state.iterations() * qsizetype(list.size()));
}

/// A list refreshed in the order it is already shown in.
void sortSortedList(benchmark::State& state) {
  // Sorted once, outside the timed loop and by the same order that the loop applies again.
  const std::vector<Row> list = ListSort(ListSort::nameAsc).apply(rows(), &Row::name, &Row::date);
  for (auto _ : state) benchmark::DoNotOptimize(ListSort(ListSort::nameAsc).apply(list, &Row::name, &Row::date));
  state.SetItemsProcessed(state.iterations() * qsizetype(list.size()));
}

BENCHMARK_CAPTURE(sortList, byName, ListSort::nameAsc)->Name("core/list_sort_by_name")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(sortList, byDate, ListSort::dateNewest)
    ->Name("core/list_sort_by_date")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(sortSortedList)->Name("core/list_sort_sorted")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvaro::bench
