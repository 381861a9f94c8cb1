#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/date_time.h"

namespace kelvaro {

/// A file operation failed; the message names the operation, the path and the system's reason.
class FileError : public std::runtime_error {
public:
  explicit FileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

/// A file that is open for writing at its end. Closed, without a flush, when destroyed.
class WritableFile {
public:
  virtual ~WritableFile() = default;

  /// Hands the bytes to the system, unbuffered. A failure may leave any first part of them in the file.
  virtual void append(QByteArrayView bytes) = 0;
  /// Cuts the file; later appends continue from there.
  virtual void truncate(qint64 length) = 0;
  /// Returns once the content and the length would survive a power cut.
  virtual void flush() = 0;
};

/// A file that is open for reading anywhere in it. Closed when destroyed.
class ReadableFile {
public:
  virtual ~ReadableFile() = default;

  /// Reads up to `count` bytes from `offset` into `into` and returns how many it read: fewer only at the end.
  virtual qsizetype read(qint64 offset, char* into, qsizetype count) = 0;
};

/// An exclusive lock on a file, held until destroyed or until the process ends.
class FileLock {
public:
  virtual ~FileLock() = default;
};

struct FileInfo {
  QString name;
  bool isFolder = false;
  qint64 size = 0;
  DateTime modified;
};

/// The disk, as far as the program's own data is concerned. Tests put a failing one in its place.
/// Every operation throws `FileError` when it fails, and may be called from any thread.
class FileSystem {
public:
  /// The real one.
  static FileSystem& system();

  virtual ~FileSystem() = default;

  virtual bool exists(const QString& path) = 0;
  virtual qint64 size(const QString& path) = 0;
  virtual QByteArray read(const QString& path) = 0;
  /// What the folder holds, in the order of the names.
  virtual std::vector<FileInfo> list(const QString& folder) = 0;

  virtual std::unique_ptr<ReadableFile> openForRead(const QString& path) = 0;
  /// Creates the file when it is missing, and keeps what it holds.
  virtual std::unique_ptr<WritableFile> openForAppend(const QString& path) = 0;
  /// Creates the file when it is missing. Null when someone else, in this process or another, holds the lock.
  virtual std::unique_ptr<FileLock> tryLock(const QString& path) = 0;

  /// Creates its parents too; does nothing when it exists.
  virtual void createFolder(const QString& path) = 0;
  /// Replaces a file at `to` in one step. Neither may be open: Windows refuses that.
  virtual void rename(const QString& from, const QString& to) = 0;
  /// Gives the file at `from` a second name, `to`, which must not exist: one file under both, until either is
  /// removed. Throws `FileError` too where the disk keeps no such names.
  virtual void link(const QString& from, const QString& to) = 0;
  /// Removes a file, or a folder with all it holds; does nothing when it is missing.
  virtual void remove(const QString& path) = 0;
  /// Returns once the names created, renamed and removed in the folder would survive a power cut.
  virtual void flushFolder(const QString& path) = 0;

  /// Creates or overwrites the file and flushes it.
  void write(const QString& path, QByteArrayView bytes);
  /// As `write`, through a temporary file and a rename: a failure leaves the old content.
  void replace(const QString& path, QByteArrayView bytes);
  void copy(const QString& from, const QString& to) { write(to, read(from)); }
};

/// The folder and the name, joined by Qt's separator "/", which every system's file functions here take.
QString joinPath(const QString& folder, const QString& name);

}  // namespace kelvaro
