#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace kelvaro::bench {

/// Asks for a line at the end of the run comparing two benchmarks by their real time per iteration, the median of
/// their repetitions: `subject` should take at most `factor` times as long as `yardstick`. Call it from a static
/// initialiser, beside the benchmarks.
bool compareAtEnd(std::string subject, std::string yardstick, double factor);

/// Asks for a line at the end of the run giving the benchmark's real time per iteration, the median of its
/// repetitions, beside its budget of `seconds`. Call it from a static initialiser, beside the benchmark.
bool budgetAtEnd(std::string benchmark, double seconds);

/// The console's table, followed by the budgets and the comparisons of the benchmarks that ran.
class ComparingReporter : public benchmark::ConsoleReporter {
public:
  /// In colour when the output is a terminal.
  ComparingReporter();

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

private:
  /// Every repetition of each benchmark, in seconds per iteration.
  std::map<std::string, std::vector<double>> seconds_;
};

}  // namespace kelvaro::bench
