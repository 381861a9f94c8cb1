/*
 * Collects the times of the finished runs and judges them against limits that were registered
 * beforehand. budgetAtEnd and compareAtEnd fill two lists, ReportRuns gathers seconds per
 * iteration under each benchmark's name, and Finalize looks the listed names up and prints a
 * verdict for each. The verdicts are only text: a slow result does not change the program's exit
 * code.
 */
#include "support/ratios.h"

#include <algorithm>
#include <iomanip>
#include <vector>

#include <unistd.h>

namespace kelvaro::bench {
namespace {

struct Comparison {
  std::string subject;
  std::string yardstick;
  double factor = 0;
};

std::vector<std::pair<std::string, double>>& budgets() {
  // Made on the first call, so that a static initialiser in another file can add to it before this
  // file's own statics are set up.
  static std::vector<std::pair<std::string, double>> all;
  return all;
}

std::vector<Comparison>& comparisons() {
  static std::vector<Comparison> all;
  return all;
}

/// The middle one of an odd count, the mean of the two middle ones of an even count.
double medianOf(std::vector<double> values) {
  // Sorts its own copy: 3, 1, 10, 2 becomes 1, 2, 3, 10 and gives 2.5. The list must not be empty.
  std::ranges::sort(values);
  const size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

bool compareAtEnd(std::string subject, std::string yardstick, double factor) {
  comparisons().push_back({std::move(subject), std::move(yardstick), factor});
  // The result lets a call initialise a static variable, which is how it runs before main.
  return true;
}

bool budgetAtEnd(std::string benchmark, double seconds) {
  budgets().emplace_back(std::move(benchmark), seconds);
  return true;
}

ComparingReporter::ComparingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Color : OO_None) {}

void ComparingReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const auto& run : runs) {
    // Leaves out the library's own means and medians, which would be counted as repetitions, and
    // runs without iterations, which would divide by zero.
    if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0) continue;
    // Named with their arguments, so that "kit/table_show/100000" can be held against "kit/table_show/1000".
    const auto& name = run.run_name;
    // The time is the total of the run: 0.5 s over 100 iterations is kept as 0.005.
    seconds_[name.args.empty() ? name.function_name : name.function_name + "/" + name.args].push_back(
        run.real_accumulated_time / double(run.iterations));
  }
  ConsoleReporter::ReportRuns(runs);
}

void ComparingReporter::Finalize() {
  ConsoleReporter::Finalize();
  bool first = true;
  for (const auto& [name, budget] : budgets()) {
    const auto measured = seconds_.find(name);
    // A benchmark that was filtered out or failed has no entry, and its line is dropped. Looking
    // up with find adds no empty list for medianOf to trip over.
    if (measured == seconds_.end()) continue;
    const double seconds = medianOf(measured->second);
    GetOutputStream() << (first ? "\n" : "") << name << ": " << std::fixed << std::setprecision(3) << seconds * 1000
                      << " ms, budget " << std::defaultfloat << std::setprecision(4) << budget * 1000
                      << " ms: " << (seconds <= budget ? "ok" : "TOO SLOW") << '\n';
    first = false;
  }
  for (const auto& [subject, yardstick, factor] : comparisons()) {
    const auto measured = seconds_.find(subject);
    const auto against = seconds_.find(yardstick);
    if (measured == seconds_.end() || against == seconds_.end()) continue;
    const double ratio = medianOf(measured->second) / medianOf(against->second);
    GetOutputStream() << (first ? "\n" : "") << subject << " takes " << std::fixed << std::setprecision(2) << ratio
                      << " × the time of " << yardstick << " (at most " << std::defaultfloat << factor
                      << "): " << (ratio <= factor ? "ok" : "TOO SLOW") << '\n';
    first = false;
  }
}

}  // namespace kelvaro::bench
