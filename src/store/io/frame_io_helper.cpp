#include "store/io/frame_io_helper.h"

#include <QtEndian>
#include <atomic>

#include "platform/memory.h"
#include "platform/parallel.h"
#include "store/binary/binary_reader.h"
#include "store/dovra_error.h"

namespace kelvaro {
namespace {

constexpr qsizetype lengthBytes = 4;
constexpr qsizetype checksumBytes = 4;

/// Below this a file is read on one thread: setting up others would take longer than reading it.
constexpr qsizetype parallelBytes = 4 << 20;
/// The runs of frames that the threads share out, about as long as this each.
constexpr qsizetype runBytes = 1 << 20;

quint32 lengthAt(QByteArrayView bytes, qsizetype offset) {
  return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

/// The first frame is whole, as far as its length tells: only its checksum can fail.
bool firstFrameIsComplete(QByteArrayView bytes) {
  if (bytes.size() < lengthBytes) return false;
  const quint32 length = lengthAt(bytes, 0);
  return length >= 8 && length <= quint64(bytes.size());
}

/// Cheap tests that most offsets inside damage fail, before a checksum is worked out.
bool mayStartFrame(QByteArrayView bytes, qsizetype offset) {
  const qsizetype left = bytes.size() - offset;
  if (left < lengthBytes + 1) return false;
  const quint32 length = lengthAt(bytes, offset);
  if (length < lengthBytes + 2 + checksumBytes || length > quint64(left)) return false;
  const auto keyType = quint8(bytes[offset + lengthBytes]);
  if (keyType == 0) return length >= lengthBytes + 5 + checksumBytes;
  if (keyType != 1) return false;
  return length >= quint32(lengthBytes + 2 + quint8(bytes[offset + lengthBytes + 1]) + checksumBytes);
}

/// A frame that passes the tests and decodes starts at `offset`.
bool startsGoodFrame(QByteArrayView bytes, qsizetype offset, const TypeRegistry& registry, const DovraCipher* cipher) {
  if (!mayStartFrame(bytes, offset)) return false;
  try {
    BinaryReader reader(bytes.sliced(offset), registry);
    return reader.readFrame(cipher, offset).has_value();
  } catch (const std::exception&) {
    return false;  // inside damage even a matching checksum can be chance
  }
}

/// Where the next good frame after a bad one at `bad` starts, or -1. Where only the bad frame's content is damaged,
/// its length still tells.
qint64 nextGoodFrame(QByteArrayView bytes, qsizetype bad, const TypeRegistry& registry, const DovraCipher* cipher) {
  if (bytes.size() - bad >= lengthBytes) {
    const qint64 after = bad + lengthAt(bytes, bad);
    if (after > bad && after < bytes.size() && startsGoodFrame(bytes, qsizetype(after), registry, cipher)) return after;
  }
  for (qsizetype offset = bad + 1; offset < bytes.size(); ++offset) {
    if (startsGoodFrame(bytes, offset, registry, cipher)) return offset;
  }
  return -1;
}

/// Reads a whole file of good frames on several threads, each decoding runs of frames found by the length fields.
/// False, with `frames` as it was, when anything is amiss (a bad length, checksum or value): the reading in order
/// then finds what and where, as for any file.
bool readGoodFileInParallel(QByteArrayView bytes, std::vector<Frame>& frames, const TypeRegistry& registry,
                            const DovraCipher* cipher) {
  std::vector<qsizetype> runStarts;
  std::vector<std::size_t> runFirstFrame;
  std::size_t count = 0;
  for (qsizetype offset = 0; offset < bytes.size(); ++count) {
    if (bytes.size() - offset < lengthBytes) return false;
    const quint32 length = lengthAt(bytes, offset);
    if (length < lengthBytes + checksumBytes || length > quint64(bytes.size() - offset)) return false;
    if (runStarts.empty() || offset - runStarts.back() >= runBytes) {
      runStarts.push_back(offset);
      runFirstFrame.push_back(count);
    }
    offset += length;
  }
  runStarts.push_back(bytes.size());
  runFirstFrame.push_back(count);

  std::vector<Frame> read(count);
  std::atomic_flag failed;
  const ParallelAllocation allocating;
  forEachInParallel(runStarts.size() - 1, [&](std::size_t run) {
    try {
      BinaryReader reader(bytes.first(runStarts[run + 1]), registry);
      reader.skip(runStarts[run]);
      for (std::size_t i = runFirstFrame[run]; i < runFirstFrame[run + 1] && !failed.test(); ++i) {
        std::optional<Frame> frame = reader.readFrame(cipher, reader.position());
        if (!frame) {
          failed.test_and_set();
          return;
        }
        read[i] = *std::move(frame);
      }
    } catch (...) {
      failed.test_and_set();
    }
  });
  if (failed.test()) return false;
  if (frames.empty()) {
    frames = std::move(read);
  } else {
    frames.insert(frames.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
  }
  return true;
}

}  // namespace

qint64 framesFromBytes(QByteArrayView bytes, std::vector<Frame>& frames, const TypeRegistry& registry,
                       const DovraCipher* cipher, qint64 from) {
  BinaryReader reader(bytes, registry);
  reader.skip(qsizetype(from));
  while (reader.position() < bytes.size()) {
    const qint64 offset = reader.position();
    std::optional<Frame> frame = reader.readFrame(cipher, offset);
    if (!frame) return offset;
    frames.push_back(*std::move(frame));
  }
  return -1;
}

BoxFileScan scanBoxFile(QByteArrayView bytes, std::vector<Frame>& frames, const TypeRegistry& registry,
                        const DovraCipher* cipher) {
  BoxFileScan scan;
  if (bytes.size() >= parallelBytes && readGoodFileInParallel(bytes, frames, registry, cipher)) {
    scan.validLength = bytes.size();
    return scan;
  }
  qint64 from = 0;
  for (;;) {
    const qint64 bad = framesFromBytes(bytes, frames, registry, cipher, from);
    if (bad < 0) {
      scan.validLength = bytes.size();
      return scan;
    }
    const qint64 next = nextGoodFrame(bytes, qsizetype(bad), registry, cipher);
    if (next < 0) {
      scan.wrongKey = bad == 0 && firstFrameIsComplete(bytes);
      scan.validLength = bad;
      return scan;
    }
    scan.damaged.push_back({bad, next - bad});
    from = next;
  }
}

}  // namespace kelvaro
