#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <set>

#include "platform/file_system.h"

namespace kelvaro::test {

/// The real disk, with a fault on demand. Every operation counts, those on open files too. An armed fault either
/// fails one operation, or cuts the power: that operation and every later one fail until `restorePower`, which puts
/// the disk back as a power cut would leave it. A failing append first writes part of its bytes.
class FaultyFileSystem final : public FileSystem {
public:
  FaultyFileSystem() = default;

  /// The `n`th operation from now fails; the others succeed. 0 fails none.
  void failAt(int n) { arm(n, false); }
  /// The `n`th operation from now and all after it fail.
  void cutPowerAt(int n) { arm(n, true); }
  /// From now on only operations on a path that contains `part` count and fail; all of them when it is empty.
  void onlyOn(const QString& part);
  /// Stops failing, and drops every byte that was not flushed to its file and every name created, renamed or
  /// removed since its folder was last flushed. Whoever wrote through this file system must be gone. Folders are
  /// not followed, so this cannot undo the renaming or removal of a folder with files in it.
  void restorePower();

  /// From now on a flush is not passed on to the disk: what it flushed counts as safe here all the same, which is all
  /// that `restorePower` needs. For tests of many operations, which would otherwise wait on the disk at each one.
  void keepFlushesInMemory() { flushesToDisk_ = false; }
  /// Whether the armed fault has happened.
  bool faulted() const;
  /// Operations since the fault was last armed.
  int operations() const;

  bool exists(const QString& path) override;
  qint64 size(const QString& path) override;
  QByteArray read(const QString& path) override;
  std::vector<FileInfo> list(const QString& folder) override;
  std::unique_ptr<ReadableFile> openForRead(const QString& path) override;
  std::unique_ptr<WritableFile> openForAppend(const QString& path) override;
  std::unique_ptr<FileLock> tryLock(const QString& path) override;
  void createFolder(const QString& path) override;
  void rename(const QString& from, const QString& to) override;
  void link(const QString& from, const QString& to) override;
  void remove(const QString& path) override;
  void flushFolder(const QString& path) override;

private:
  class File;
  friend class File;

  /// The content of one file: as it is, and as it would be after a power cut.
  struct Content {
    QByteArray current;
    QByteArray durable;
  };

  void arm(int n, bool powerCut);
  /// Counts an operation; throws when it is the one that fails. The lock must be held.
  void count(const char* operation, const QString& path);
  /// Starts following the path, taking what is on the disk as safe.
  void track(const QString& path);

  FileSystem& disk_ = FileSystem::system();
  mutable std::mutex mutex_;
  int failAt_ = 0;
  bool powerCut_ = false;
  int operations_ = 0;
  bool faulted_ = false;
  bool powerOff_ = false;
  bool flushesToDisk_ = true;
  QString only_;
  std::map<QString, std::shared_ptr<Content>> names_;
  std::map<QString, std::shared_ptr<Content>> durableNames_;
  std::set<QString> tracked_;
};

}  // namespace kelvaro::test
