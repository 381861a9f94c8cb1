// What the disk, zlib and OpenSSL need for the work of a box file, as the floor that the store is measured against.

#include <QFile>
#include <QtEndian>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>
#include <zlib.h>

#include "store/phone_frames.h"
#include "support/ratios.h"
#include "support/temporary_folder.h"

namespace kelvaro::bench {
namespace {

using namespace Qt::StringLiterals;

/// The store's frames appended one by one, one write each, as a box appends the frame of each put.
void putFloor(benchmark::State& state) {
  const auto& frames = phoneFrames().frames;
  const TemporaryFolder folder;
  const QByteArray path = folder.nativePath(u"phones.dovra"_s);
  for (auto _ : state) {
    state.PauseTiming();
    QFile::remove(QFile::decodeName(path));
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    state.ResumeTiming();
    for (const auto& frame : frames) {
      if (::write(file, frame.bytes.constData(), size_t(frame.bytes.size())) != frame.bytes.size()) {
        state.SkipWithError("a write failed");
        break;
      }
    }
    state.PauseTiming();
    ::close(file);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * qint64(frames.size()));
  state.SetBytesProcessed(state.iterations() * phoneFrames().totalBytes());
  state.counters["bytes_per_frame"] = double(phoneFrames().totalBytes()) / double(frames.size());
}

/// The store's box file read whole, every frame's checksum tested with zlib and its value decrypted with OpenSSL.
void openFloor(benchmark::State& state) {
  const auto& phones = phoneFrames();
  const TemporaryFolder folder;
  const QString path = folder.path(u"phones.dovra"_s);
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return state.SkipWithError("cannot write the box file");
    if (file.write(phones.file) != phones.file.size()) return state.SkipWithError("cannot write the box file");
  }

  // The key is expanded once; each value then only sets its initialisation vector.
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  EVP_DecryptInit_ex(context, EVP_aes_256_cbc(), nullptr,
                     reinterpret_cast<const unsigned char*>(phoneKey().constData()), nullptr);
  QByteArray plain(64 * 1024, Qt::Uninitialized);
  for (auto _ : state) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return state.SkipWithError("cannot read the box file");
    const QByteArray bytes = file.readAll();
    qint64 frames = 0;
    qint64 plainBytes = 0;
    for (qsizetype at = 0; at + 4 <= bytes.size(); ++frames) {
      const auto* frame = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
      const auto length = qFromLittleEndian<quint32>(frame);
      if (length < 8 || length > bytes.size() - at) break;
      if (crc32(phones.keyCrc, frame, length - 4) != qFromLittleEndian<quint32>(frame + length - 4)) break;
      const int valueAt = 4 + 2 + frame[5];  // the length field, then a text key: its kind, its length, its bytes
      const int region = int(length) - valueAt - 4;
      if (region > plain.size()) plain.resize(region);
      int written = 0;
      int last = 0;
      auto* out = reinterpret_cast<unsigned char*>(plain.data());
      EVP_DecryptInit_ex(context, nullptr, nullptr, nullptr, frame + valueAt);
      EVP_DecryptUpdate(context, out, &written, frame + valueAt + 16, region - 16);
      EVP_DecryptFinal_ex(context, out + written, &last);
      plainBytes += written + last;
      at += length;
    }
    if (frames != qint64(phones.frames.size())) state.SkipWithError("the box file did not read back whole");
    benchmark::DoNotOptimize(plainBytes);
  }
  EVP_CIPHER_CTX_free(context);
  state.SetItemsProcessed(state.iterations() * qint64(phones.frames.size()));
  state.SetBytesProcessed(state.iterations() * phones.totalBytes());
}

// What the store must reach against the same bytes.
const bool bounds = compareAtEnd("store/put", "store/put_floor", 3) &&
                    compareAtEnd("store/put", "store/put_sqlite", 0.25) &&
                    compareAtEnd("store/open", "store/open_floor", 3);

BENCHMARK(putFloor)->Name("store/put_floor")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(openFloor)->Name("store/open_floor")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace kelvaro::bench
