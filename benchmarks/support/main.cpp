#include <QApplication>
#include <cstdio>
#include <cstring>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/text.h"
#include "support/options.h"
#include "support/ratios.h"
#include "ui/theme/theme.h"

namespace kelvaro::bench {
namespace {
qsizetype records = 100'000;
}  // namespace

qsizetype recordCount() {
  return records;
}
void setRecordCount(qsizetype count) {
  records = count;
}

}  // namespace kelvaro::bench

namespace {

/// Takes our own flags out of the arguments that Google Benchmark left; false for a bad one.
bool takeOwnFlags(int& argc, char** argv) {
  constexpr std::string_view recordsFlag = "--records=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (!argument.starts_with(recordsFlag)) {
      argv[kept++] = argv[i];
      continue;
    }
    const auto count = kelvaro::parseInteger(QString::fromUtf8(argument.substr(recordsFlag.size())));
    if (!count || *count < 1) {
      std::fprintf(stderr, "%s: --records takes a whole number above 0\n", argv[0]);
      return false;
    }
    kelvaro::bench::setRecordCount(*count);
  }
  argc = kept;
  return true;
}

/// Whether the run prints the console's table, for which the comparisons are added at the end.
bool printsTable(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument.starts_with("--benchmark_format=") && argument != "--benchmark_format=console") return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool table = printsTable(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (!takeOwnFlags(argc, argv) || benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The kit's benchmarks paint widgets and the documents measure text, without a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  kelvaro::ui::applyTheme(application);
  benchmark::AddCustomContext("records", std::to_string(kelvaro::bench::recordCount()));
  kelvaro::bench::ComparingReporter comparing;
  benchmark::RunSpecifiedBenchmarks(table ? &comparing : nullptr);
  benchmark::Shutdown();
  // What the run needed of the computer's memory at most: the shops of one file at a time, and of one benchmark.
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) == 0) {
    std::fprintf(table ? stdout : stderr, "Peak resident memory: %.2f GB\n",
                 double(usage.ru_maxrss) / (1024.0 * 1024.0));
  }
  return 0;
}
