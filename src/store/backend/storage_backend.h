#pragma once

#include <QByteArrayView>
#include <QString>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "store/io/frame_io_helper.h"

namespace kelvaro {

class BufferedFileWriter;
class DovraCipher;
class FileLock;
class FileSystem;
class Keystore;
class TypeRegistry;
class WritableFile;

/// What opening a box repaired: damage in the middle of its file, with good frames after it.
struct RepairReport {
  /// The damaged file as it was, kept beside the box file.
  QString damagedCopy;
  /// The runs of bytes that were dropped; whatever frames they held are lost.
  std::vector<ByteRange> lost;

  qint64 lostBytes() const;
};

/// The files of one open box in the data folder: NAME.dovra with its frames, NAME.lock held while it is open,
/// NAME.dovrac while it is being compacted and NAME.dovrao, a second name of the file it replaces, until that file is
/// removed. Every write goes through the `FileSystem`, so that tests can fail it.
class StorageBackend {
public:
  /// Nothing is touched until `open`.
  StorageBackend(FileSystem& fileSystem, QString folder, QString name, const DovraCipher* cipher);
  StorageBackend(const StorageBackend&) = delete;
  StorageBackend& operator=(const StorageBackend&) = delete;
  /// Lets go of the files without flushing them.
  ~StorageBackend();

  /// Locks the box, reads its file into the index and repairs it: a torn tail is cut, damage in the middle is
  /// copied aside and the file rewritten without it. Throws `FileError` when another process holds the box or the
  /// disk fails, `DovraError` when the file was written under another key or none (the file is left as it is),
  /// and the decoding error of a good frame that cannot be read. A failed open holds nothing.
  void open(const TypeRegistry& registry, Keystore& keystore);

  const std::optional<RepairReport>& repairReport() const { return repair_; }

  /// The length of the good part of the file: where the next frame goes.
  qint64 length() const { return length_; }

  /// Appends frames in one write. A failure cuts the file back, or, when even that fails, before the next write,
  /// so that no part of a failed append can ever be read.
  void append(QByteArrayView frames);
  /// Moves the end of the file on by `length` bytes that are written later, by `writeReserved`: for a commit whose
  /// disk work runs on a thread aside. Nothing else may touch the file in between.
  void reserve(qint64 length) { length_ += length; }
  /// Writes the frames reserved from `at` on, on any thread while the box's own thread leaves the file alone. A
  /// failure throws and leaves the cut to `cutBack`, on the box's thread.
  void writeReserved(qint64 at, QByteArrayView frames);
  /// Drops everything from `length` on. False when the file could not be cut yet; it is then cut before the next
  /// append or flush.
  bool cutBack(qint64 length) noexcept;

  /// Returns once everything appended would survive a power cut.
  void flush();

  /// Rewrites the file with the live frames alone, through NAME.dovrac, which is flushed before it replaces the
  /// file. A failure leaves the file as it was, and compacting may be tried again.
  void compact(Keystore& keystore);

  /// Compaction aside, for a box that goes on being written meanwhile: the live frames are copied into NAME.dovrac
  /// on a thread of its own, which calls `copied` once the copy is flushed. Then `finishCompaction`, on the box's
  /// thread and outside a commit, either sets off the copy of what was appended since, or, when nothing was, puts the
  /// copy in place of the file and moves the frames' offsets. Its failure leaves the file as it was.
  void startCompaction(const Keystore& keystore, std::function<void()> copied);
  /// True once the file was replaced, false while a further copy runs. Throws what the copy threw; the compaction is
  /// over then.
  bool finishCompaction(Keystore& keystore);
  bool isCompacting() const { return aside_ != nullptr; }
  /// Waits for the copy and removes it.
  void cancelCompaction() noexcept;

  /// Flushes and lets go of the files; they are let go even when the flush fails.
  void close();

private:
  void openFile(const TypeRegistry& registry, Keystore& keystore);
  void cleanUpCompaction();
  void repair(QByteArrayView bytes, std::vector<ByteRange> damaged, Keystore& keystore);
  /// Replaces the file by the live frames, which `copy` hands to the writer in the order of their offsets.
  void rewrite(Keystore& keystore, const std::function<void(qint64 offset, qint64 length, BufferedFileWriter&)>& copy,
               const std::function<void()>& beforeReplacing);
  /// Puts NAME.dovrac, flushed and let go, in place of the file. The old file keeps its second name NAME.dovrao
  /// through the rename, which then frees nothing and so returns at once; the file is removed on a thread aside.
  void replaceByCopy();
  /// Waits for the removal of the last replaced file.
  void joinRemoval() noexcept;
  WritableFile& writable();
  void release() noexcept;
  /// Runs the copy of the ranges of the file that `rangesToCopy` gives, in that order, to the end of NAME.dovrac on
  /// the thread aside, which calls it first.
  void copyAside(std::function<std::vector<std::pair<qint64, qint64>>()> rangesToCopy);

  /// A compaction aside under way.
  struct Aside {
    /// The live frames when it began, offset and length in the key order of their entries, and where each lands in
    /// the copy, which `placeFrames` works out.
    std::vector<std::pair<qint64, qint64>> frames;
    std::vector<qint64> moved;
    /// Places the frames in the copy in the file's order, and returns their ranges in that order.
    std::vector<std::pair<qint64, qint64>> placeFrames();
    /// The file's length then, the dead frames it held and the length of their copy: what was appended since goes
    /// after it, as it is.
    qint64 startLength = 0;
    qint64 deletedBefore = 0;
    qint64 framesLength = 0;
    /// How much of the file the copies set off so far cover.
    qint64 copiedTo = 0;
    std::unique_ptr<WritableFile> target;
    std::function<void()> copied;
    std::thread worker;
    std::exception_ptr error;
  };

  FileSystem& fileSystem_;
  QString folder_;
  QString name_;
  QString path_;
  QString compactionPath_;
  QString replacedPath_;
  QString lockPath_;
  const DovraCipher* cipher_;
  std::unique_ptr<FileLock> lock_;
  std::unique_ptr<WritableFile> file_;
  qint64 length_ = 0;
  bool cutPending_ = false;
  bool folderFlushPending_ = false;
  std::optional<RepairReport> repair_;
  std::unique_ptr<Aside> aside_;
  std::thread removal_;
};

}  // namespace kelvaro
