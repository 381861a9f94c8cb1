#include "support/sample_shops.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <cstdio>
#include <stdexcept>

#include "platform/memory.h"
#include "support/options.h"
#include "support/ratios.h"

namespace kelvaro::bench {

using namespace Qt::StringLiterals;
using sample::ShopSize;

ShopSize madeSize(ShopSize asked) {
  return recordCount() < 100'000 ? ShopSize::small : asked;
}

QString cachedShop(ShopSize size) {
  constexpr unsigned seed = 1;
  const QString name = u"%1-seed%2-v%3"_s.arg(sample::nameOf(size)).arg(seed).arg(sample::generatorVersion);
  const QString cache = QCoreApplication::applicationDirPath() + u"/../sample_shops/"_s;
  const QString folder = cache + name;
  if (QDir(folder).exists()) return folder;
  const QString making = folder + u".making"_s;
  QDir(making).removeRecursively();
  std::fprintf(stderr, "Making the %s sample shop in %s\n", qPrintable(sample::nameOf(size)), qPrintable(folder));
  QProcess tool;
  tool.setProcessChannelMode(QProcess::ForwardedChannels);
  tool.start(QCoreApplication::applicationDirPath() + u"/sample_shop"_s,
             {u"--size"_s, sample::nameOf(size), u"--seed"_s, QString::number(seed), u"--data-folder"_s,
              making + u"/data"_s, u"--credentials"_s, making + u"/credentials"_s});
  if (!tool.waitForFinished(-1) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
    throw std::runtime_error("tools/sample_shop did not make the shop; build it beside the benchmarks");
  }
  if (!QDir().rename(making, folder)) throw std::runtime_error("the made sample shop could not be kept");
  return folder;
}

void copyFolder(const QString& from, const QString& to) {
  QDir().mkpath(to);
  for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString target = to + u'/' + entry.fileName();
    if (entry.isDir()) {
      copyFolder(entry.filePath(), target);
    } else if (!QFile::copy(entry.filePath(), target)) {
      throw std::runtime_error("the sample shop could not be copied");
    }
  }
}

void keepShopsOf(const void* file, void (*release)()) {
  static const void* keeping = nullptr;
  static void (*releaseKept)() = nullptr;
  if (file == keeping) return;
  if (releaseKept) {
    // The widgets that the file's benchmarks left to be deleted on a turn of the event loop, which a benchmark that
    // turns none never reaches, go before the shops they show, not in the first turn of a later benchmark.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    releaseKept();
    // Handed back, so that the next file's shops take the place of these rather than come on top of them.
    returnFreedMemory();
  }
  keeping = file;
  releaseKept = release;
}

bool measureShop(const char* name, void (*run)(benchmark::State&, ShopSize), double busyMs, double growth) {
  const std::string busy = std::string(name) + "/busy";
  const std::string huge = std::string(name) + "/huge";
  benchmark::RegisterBenchmark(busy.c_str(), run, ShopSize::busy)->Unit(benchmark::kMillisecond)->UseRealTime();
  benchmark::RegisterBenchmark(huge.c_str(), run, ShopSize::huge)->Unit(benchmark::kMillisecond)->UseRealTime();
  return budgetAtEnd(busy, busyMs / 1000) && budgetAtEnd(huge, busyMs * growth / 1000) &&
         compareAtEnd(huge, busy, growth);
}

}  // namespace kelvaro::bench
