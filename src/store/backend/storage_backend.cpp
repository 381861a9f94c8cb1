#include "store/backend/storage_backend.h"

#include <QDebug>
#include <algorithm>
#include <numeric>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/text.h"
#include "store/box/keystore.h"
#include "store/dovra_error.h"
#include "store/io/buffered_file_reader.h"
#include "store/io/buffered_file_writer.h"

namespace kelvaro {
namespace {

QString twoDigits(int number) {
  return QString::number(number).rightJustified(2, u'0');
}

/// "20260309-140500", in local time: a name that sorts by time and that every system accepts.
QString stampOf(DateTime time) {
  return QString::number(time.year()) + twoDigits(time.month()) + twoDigits(time.day()) + u'-' +
         twoDigits(time.hour()) + twoDigits(time.minute()) + twoDigits(time.second());
}

}  // namespace

qint64 RepairReport::lostBytes() const {
  return std::accumulate(lost.begin(), lost.end(), qint64(0),
                         [](qint64 sum, const ByteRange& range) { return sum + range.length; });
}

StorageBackend::StorageBackend(FileSystem& fileSystem, QString folder, QString name, const DovraCipher* cipher)
    : fileSystem_(fileSystem),
      folder_(std::move(folder)),
      name_(std::move(name)),
      path_(joinPath(folder_, name_ + u".dovra"_s)),
      compactionPath_(joinPath(folder_, name_ + u".dovrac"_s)),
      replacedPath_(joinPath(folder_, name_ + u".dovrao"_s)),
      lockPath_(joinPath(folder_, name_ + u".lock"_s)),
      cipher_(cipher) {}

StorageBackend::~StorageBackend() {
  release();
}

void StorageBackend::open(const TypeRegistry& registry, Keystore& keystore) {
  if (!fileSystem_.exists(folder_)) fileSystem_.createFolder(folder_);
  // The lock comes first: cleaning up after a compaction must not disturb one that another process is running.
  lock_ = fileSystem_.tryLock(lockPath_);
  if (!lock_) throw FileError(u"Cannot lock %1: the box is open in another process"_s.arg(lockPath_));
  try {
    cleanUpCompaction();
    openFile(registry, keystore);
  } catch (...) {
    release();
    throw;
  }
}

void StorageBackend::cleanUpCompaction() {
  if (fileSystem_.exists(path_)) {
    // The compaction did not finish; the box file is still whole.
    if (fileSystem_.exists(compactionPath_)) fileSystem_.remove(compactionPath_);
  } else if (fileSystem_.exists(compactionPath_)) {
    qDebug("Restoring compacted file.");
    fileSystem_.rename(compactionPath_, path_);
    fileSystem_.flushFolder(folder_);
  }
  // The second name of a file that was replaced, or of the box file itself when the rename had not happened.
  if (fileSystem_.exists(replacedPath_)) fileSystem_.remove(replacedPath_);
}

void StorageBackend::openFile(const TypeRegistry& registry, Keystore& keystore) {
  const bool existed = fileSystem_.exists(path_);
  const QByteArray bytes = existed ? fileSystem_.read(path_) : QByteArray();
  std::vector<Frame> frames;
  BoxFileScan scan = scanBoxFile(bytes, frames, registry, cipher_);
  if (scan.wrongKey) {
    throw DovraError(
        u"The box \"%1\" was written with another key, or without one, and cannot be read with this one. "
        u"Its file was left as it is."_s.arg(name_));
  }
  keystore.load(std::move(frames));
  file_ = fileSystem_.openForAppend(path_);
  if (!existed) fileSystem_.flushFolder(folder_);
  length_ = scan.validLength;
  if (!scan.damaged.empty()) {
    qDebug("Recovering corrupted box.");
    repair(bytes, std::move(scan.damaged), keystore);
  } else if (scan.validLength < bytes.size()) {
    qDebug("Recovering corrupted box.");
    file_->truncate(scan.validLength);
    file_->flush();
  }
}

void StorageBackend::repair(QByteArrayView bytes, std::vector<ByteRange> damaged, Keystore& keystore) {
  const QString base = joinPath(folder_, name_ + u".dovra.damaged-"_s + stampOf(Clock::now()));
  QString copy = base;
  for (int n = 2; fileSystem_.exists(copy); ++n) copy = base + u'-' + QString::number(n);
  fileSystem_.write(copy, bytes);
  fileSystem_.flushFolder(folder_);
  rewrite(
      keystore,
      [&](qint64 offset, qint64 length, BufferedFileWriter& writer) { writer.write(bytes.sliced(offset, length)); },
      [] {});
  repair_ = RepairReport{.damagedCopy = std::move(copy), .lost = std::move(damaged)};
}

void StorageBackend::compact(Keystore& keystore) {
  std::unique_ptr<ReadableFile> source = fileSystem_.openForRead(path_);
  BufferedFileReader reader(*source);
  rewrite(
      keystore,
      [&](qint64 offset, qint64 length, BufferedFileWriter& writer) {
        reader.skip(offset - reader.offset());
        if (reader.loadBytes(qsizetype(length)) < length) throw DovraError(u"Could not compact box: Unexpected EOF."_s);
        writer.write(reader.peek(qsizetype(length)));
        reader.skip(length);
      },
      [&] { source.reset(); });
}

void StorageBackend::rewrite(Keystore& keystore, const std::function<void(qint64, qint64, BufferedFileWriter&)>& copy,
                             const std::function<void()>& beforeReplacing) {
  std::vector<std::pair<qint64, qint64>> frames;  // offset and length, in the file's order
  frames.reserve(size_t(keystore.length()));
  for (const auto& entry : keystore.entries()) frames.emplace_back(entry.value.offset, entry.value.length);
  std::ranges::sort(frames);

  {
    const std::unique_ptr<WritableFile> target = fileSystem_.openForAppend(compactionPath_);
    try {
      target->truncate(0);
      BufferedFileWriter writer(*target);
      for (const auto& [offset, length] : frames) copy(offset, length, writer);
      writer.flush();
      target->flush();
    } catch (...) {
      try {
        fileSystem_.remove(compactionPath_);
      } catch (const FileError&) {
        // Removed at the next open.
      }
      throw;
    }
  }
  beforeReplacing();
  replaceByCopy();

  // From here on the new file is the box file, whatever fails.
  qint64 position = 0;
  std::vector<qint64> moved(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) {
    moved[i] = position;
    position += frames[i].second;
  }
  keystore.moveFrames([&](const Frame& frame) {
    const auto found = std::ranges::lower_bound(frames, std::pair(frame.offset, qint64(0)));
    return moved[size_t(found - frames.begin())];
  });
  keystore.resetDeletedEntries();
  length_ = position;
  cutPending_ = false;
  folderFlushPending_ = true;
  fileSystem_.flushFolder(folder_);
  folderFlushPending_ = false;
}

void StorageBackend::startCompaction(const Keystore& keystore, std::function<void()> copied) {
  if (aside_) return;
  auto aside = std::make_unique<Aside>();
  // Only the walk is done here; ordering the frames by offset is left to the thread aside.
  aside->frames.reserve(size_t(keystore.length()));
  for (const auto& entry : keystore.entries()) aside->frames.emplace_back(entry.value.offset, entry.value.length);
  aside->startLength = length_;
  aside->copiedTo = length_;
  aside->deletedBefore = keystore.deletedEntries();
  aside->copied = std::move(copied);
  aside->target = fileSystem_.openForAppend(compactionPath_);
  aside_ = std::move(aside);
  try {
    aside_->target->truncate(0);
    copyAside([&aside = *aside_] { return aside.placeFrames(); });
  } catch (...) {
    cancelCompaction();
    throw;
  }
}

std::vector<std::pair<qint64, qint64>> StorageBackend::Aside::placeFrames() {
  struct Live {
    qint64 offset;
    qint64 length;
    size_t walked;
  };
  std::vector<Live> live(frames.size());
  for (size_t i = 0; i < frames.size(); ++i) live[i] = {frames[i].first, frames[i].second, i};
  std::ranges::sort(live, {}, &Live::offset);
  moved.resize(frames.size());
  std::vector<std::pair<qint64, qint64>> ranges;
  ranges.reserve(live.size());
  for (const Live& frame : live) {
    moved[frame.walked] = framesLength;
    framesLength += frame.length;
    ranges.emplace_back(frame.offset, frame.length);
  }
  return ranges;
}

void StorageBackend::copyAside(std::function<std::vector<std::pair<qint64, qint64>>()> rangesToCopy) {
  Aside& aside = *aside_;
  aside.worker = std::thread([this, &aside, rangesToCopy = std::move(rangesToCopy)] {
    try {
      const std::vector<std::pair<qint64, qint64>> ranges = rangesToCopy();
      const std::unique_ptr<ReadableFile> source = fileSystem_.openForRead(path_);
      BufferedFileReader reader(*source);
      BufferedFileWriter writer(*aside.target);
      for (const auto& [offset, length] : ranges) {
        reader.skip(offset - reader.offset());
        for (qint64 left = length; left > 0;) {
          const qsizetype piece = qsizetype(std::min<qint64>(left, 1 << 20));
          if (reader.loadBytes(piece) < piece) throw DovraError(u"Could not compact box: Unexpected EOF."_s);
          writer.write(reader.peek(piece));
          reader.skip(piece);
          left -= piece;
        }
      }
      writer.flush();
      aside.target->flush();
    } catch (...) {
      aside.error = std::current_exception();
    }
    aside.copied();
  });
}

bool StorageBackend::finishCompaction(Keystore& keystore) {
  Aside& aside = *aside_;
  if (aside.worker.joinable()) aside.worker.join();
  try {
    if (aside.error) std::rethrow_exception(aside.error);
    if (length_ > aside.copiedTo) {
      // Written meanwhile: those frames are copied as they are, and their copy flushed, before the swap.
      const qint64 from = aside.copiedTo;
      aside.copiedTo = length_;
      copyAside([range = std::pair(from, length_ - from)] { return std::vector{range}; });
      return false;
    }
    aside.target.reset();
    replaceByCopy();
  } catch (...) {
    cancelCompaction();
    throw;
  }

  // From here on the new file is the box file, whatever fails.
  // A frame written before the start and still live was live then, under the same key: the entries that hold one
  // are those of the walk at the start, less the ones replaced or deleted since, and in the same key order. So one
  // walk of both, side by side, finds where each landed.
  size_t walked = 0;
  keystore.moveFrames([&](const Frame& frame) {
    if (frame.offset >= aside.startLength) return aside.framesLength + frame.offset - aside.startLength;
    while (walked < aside.frames.size() && aside.frames[walked].first != frame.offset) ++walked;
    Q_ASSERT(walked < aside.frames.size());
    return aside.moved[walked++];
  });
  // The frames that died meanwhile were copied with the rest.
  keystore.resetDeletedEntries(std::max<qint64>(0, keystore.deletedEntries() - aside.deletedBefore));
  length_ = aside.framesLength + length_ - aside.startLength;
  cutPending_ = false;
  aside_.reset();
  folderFlushPending_ = true;
  fileSystem_.flushFolder(folder_);
  folderFlushPending_ = false;
  return true;
}

void StorageBackend::replaceByCopy() {
  joinRemoval();
  bool linked = false;
  try {
    if (fileSystem_.exists(replacedPath_)) fileSystem_.remove(replacedPath_);
    fileSystem_.link(path_, replacedPath_);
    linked = true;
  } catch (const FileError&) {
    // A disk without second names: the rename frees the old file itself.
  }
  file_.reset();  // Windows renames no open file
  try {
    fileSystem_.rename(compactionPath_, path_);
  } catch (...) {
    if (linked) {
      try {
        fileSystem_.remove(replacedPath_);
      } catch (const FileError&) {
        // Removed at the next open.
      }
    }
    throw;
  }
  if (!linked) return;
  removal_ = std::thread([&fileSystem = fileSystem_, path = replacedPath_] {
    try {
      fileSystem.remove(path);
    } catch (const FileError&) {
      // Removed at the next open, or before the next replacement.
    }
  });
}

void StorageBackend::joinRemoval() noexcept {
  if (removal_.joinable()) removal_.join();
}

void StorageBackend::cancelCompaction() noexcept {
  if (!aside_) return;
  if (aside_->worker.joinable()) aside_->worker.join();
  aside_->target.reset();
  try {
    fileSystem_.remove(compactionPath_);
  } catch (...) {
    // Removed at the next open.
  }
  aside_.reset();
}

WritableFile& StorageBackend::writable() {
  if (!file_) file_ = fileSystem_.openForAppend(path_);
  if (cutPending_) {
    file_->truncate(length_);
    cutPending_ = false;
  }
  return *file_;
}

void StorageBackend::append(QByteArrayView frames) {
  WritableFile& file = writable();
  try {
    file.append(frames);
  } catch (...) {
    cutBack(length_);
    throw;
  }
  length_ += frames.size();
}

void StorageBackend::writeReserved(qint64 at, QByteArrayView frames) {
  if (!file_) file_ = fileSystem_.openForAppend(path_);
  if (cutPending_) {
    file_->truncate(at);
    cutPending_ = false;
  }
  file_->append(frames);
}

bool StorageBackend::cutBack(qint64 length) noexcept {
  length_ = length;
  cutPending_ = true;
  try {
    writable();
    return true;
  } catch (...) {
    return false;
  }
}

void StorageBackend::flush() {
  writable().flush();
  if (folderFlushPending_) {
    fileSystem_.flushFolder(folder_);
    folderFlushPending_ = false;
  }
}

void StorageBackend::close() {
  try {
    if (lock_) flush();
  } catch (...) {
    release();
    throw;
  }
  release();
}

void StorageBackend::release() noexcept {
  cancelCompaction();
  joinRemoval();
  file_.reset();
  if (!lock_) return;
  try {
    fileSystem_.remove(lockPath_);
  } catch (const FileError&) {
    // A lock file left behind is taken over by the next open.
  }
  lock_.reset();
}

}  // namespace kelvaro
