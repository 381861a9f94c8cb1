// The store's own work on a box of encrypted phones: what the floors beside it are the least of.

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include "store/phone_frames.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

const QString phones = u"phones"_s;

/// The phones put one by one into a new box of a store on the disk, each put encoded, encrypted, indexed and
/// appended to the box file before the next.
void putPhones(benchmark::State& state) {
  const TemporaryFolder folder;
  const QString data = folder.path(u"data"_s);
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(folder.path(u"data/phones.dovra"_s));
    auto root = storeOn(data);
    Box<PhoneRecord>& box = root->openBox<PhoneRecord>(phones, &phoneCipher());
    std::vector<PhoneRecord> records = phoneRecords();
    state.ResumeTiming();

    putOneByOne(box, std::move(records));

    state.PauseTiming();
    if (box.length() != qsizetype(phoneRecords().size())) state.SkipWithError("a phone is missing from the box");
    root.reset();  // closing, and freeing the index, are not part of the puts
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * qint64(phoneRecords().size()));
  state.SetBytesProcessed(state.iterations() * phoneFrames().totalBytes());
}

/// The box file of the phones opened: read whole, every frame checked, decrypted and decoded into its record, and
/// the index of the box built.
void openPhones(benchmark::State& state) {
  const auto& frames = phoneFrames();
  const TemporaryFolder folder;
  const QString data = folder.path(u"data"_s);
  {
    QDir().mkpath(data);
    QFile file(folder.path(u"data/phones.dovra"_s));
    if (!file.open(QIODevice::WriteOnly) || file.write(frames.file) != frames.file.size()) {
      return state.SkipWithError("cannot write the box file");
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto root = storeOn(data);
    state.ResumeTiming();

    const Box<PhoneRecord>& box = root->openBox<PhoneRecord>(phones, &phoneCipher());

    state.PauseTiming();
    if (box.length() != qsizetype(frames.frames.size())) state.SkipWithError("the box did not read back whole");
    root.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * qint64(frames.frames.size()));
  state.SetBytesProcessed(state.iterations() * frames.totalBytes());
}

BENCHMARK(putPhones)->Name("store/put")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(openPhones)->Name("store/open")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvaro::bench
