#pragma once

#include <QString>
#include <algorithm>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace kelvaro {

class FileLock;
class FileSystem;
class WritableFile;

/// Makes a commit over several box files all or nothing across crashes and power cuts. Before the commit's first
/// append the lengths of the box files go into the journal, flushed; once the commit's files are flushed the
/// journal is cleared again. A journal left behind is undone, by cutting the files back, before any box opens.
/// One process at a time owns a data folder, so that none cuts back the files of another's commit.
class CommitJournal {
public:
  struct Length {
    QString box;
    qint64 length = 0;
  };

  /// Takes the folder, creating it, and undoes what a crash left behind. Throws `FileError` when another process
  /// owns the folder, or the disk fails.
  CommitJournal(FileSystem& fileSystem, QString folder);
  CommitJournal(const CommitJournal&) = delete;
  CommitJournal& operator=(const CommitJournal&) = delete;
  ~CommitJournal();

  const QString& folder() const { return folder_; }
  FileSystem& fileSystem() const { return fileSystem_; }

  /// Records the lengths to cut the box files back to, and returns once they would survive a power cut. A box
  /// recorded twice in one commit is cut back to its first length.
  void record(std::span<const Length> lengths);
  /// Whether the commit under way has recorded the box.
  bool covers(const QString& box) const { return std::ranges::find(covered_, box) != covered_.end(); }
  /// Forgets them, once the commit is on the disk or undone there.
  void clear();
  bool isClear() const { return covered_.empty() && !dirty_; }

private:
  void undoLeftBehind();

  FileSystem& fileSystem_;
  QString folder_;
  QString path_;
  QString ownerPath_;
  std::unique_ptr<FileLock> owner_;
  std::unique_ptr<WritableFile> file_;
  std::vector<QString> covered_;
  /// A record may be in the file although none is covered: one whose writing failed.
  bool dirty_ = false;
};

}  // namespace kelvaro
