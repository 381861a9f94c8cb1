#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/result.h"
#include "platform/date_time.h"
#include "platform/file_system.h"

namespace kelvaro {

class UserPrompts;

/// One safety copy: a folder in "snapshots" of the data folder holding a copy of every box file.
struct SnapshotInfo {
  /// The folder's name: the local time of the copy, "yyyyMMdd-HHmmss", "_" and the reason, with "-1", "-2", ...
  /// after it when that name was taken.
  QString id;
  QString path;
  /// From the name; the folder's modification time when the name does not start with a time.
  DateTime createdAt;
  /// What follows the first "_" of the name: "manual", "before_restore", "v0_to_v1", "manual-1", ...
  QString reason;
  /// Of the box files in the folder.
  qint64 sizeBytes = 0;

  bool operator==(const SnapshotInfo&) const = default;
};

/// What the checks around the opening of the store found, for the one run.
struct SafetyReport {
  /// The restore that was scheduled for this start and was not carried out. The data was left as it was.
  struct RestoreFailure {
    /// The scheduled copy was gone, or held no box files.
    bool snapshotMissing = false;
    /// The system's reason, otherwise.
    QString reason;
  };

  /// Shown on the backup page: boxes that hold far fewer records than at the last start ("phones: 120 → 45"),
  /// then boxes that were repaired when they were opened.
  QStringList warnings;
  std::optional<RestoreFailure> restoreFailure;
  /// When the safety copy that this start went back to was taken; none when no restore was carried out.
  std::optional<DateTime> restoredFrom;

  /// Shows what the user must hear at once, once the window is up: an error "Restore Failed", or that the scheduled
  /// restore was carried out.
  void announce(UserPrompts& prompts) const;
};

/// Guards the shop's data on this computer without a server: safety copies of all box files, a return to one of
/// them at the next start, the schema version of the data folder, and a check that no important box has shrunk
/// sharply since the last start. All state lives in files of the data folder, beside the box files.
///
/// The store must be closed, and the data folder locked by this process, for `beforeOpen`. Everything runs on the
/// UI thread; times come from `Clock`.
class DataSafety {
public:
  static constexpr int schemaVersion = 1;
  static constexpr int snapshotsKept = 3;
  /// The boxes whose counts are compared from one start to the next, in the order the counts are stored. The names'
  /// own constants: the Windows build may make them after this class's values.
  static const std::array<const QString*, 8> watchedBoxes;

  explicit DataSafety(QString dataDir, FileSystem& files = FileSystem::system());

  const QString& dataDir() const { return dataDir_; }
  QString snapshotsDir() const;

  /// Prepares the data folder before any box opens: carries out a scheduled restore, and takes a copy before the
  /// data moves to a new schema version. Returns the report of this start. Its own failures go to the log and are
  /// not passed on, with one exception: a restore whose copies were staged but could not all be put in place
  /// refuses, and keeps refusing at every start until one has put them all in place, so that no box ever opens on
  /// a mix of old and restored files.
  Result<SafetyReport> beforeOpen();

  /// After every box is open: writes the schema version, then compares the record counts of the watched boxes with
  /// those of the last start (`count` gives the keys of an open box, 0 for one that is not) and adds a warning for
  /// each that fell below half of at least 20. The new counts become the baseline only when nothing fell.
  /// Never throws.
  void afterOpen(SafetyReport& report, const std::function<qint64(const QString& box)>& count);

  /// Drops the baseline of record counts, after the user cleared records on purpose: the next start takes its own
  /// counts as the baseline and warns of nothing. Never throws.
  void forgetCounts() noexcept;

  /// Copies every box file into a new snapshot, which appears whole or not at all, then deletes the oldest
  /// snapshots beyond three, never the new one or the one scheduled for restore. None when the data folder holds
  /// no box files. Throws `FileError`; then no snapshot was added and none was deleted. Boxes that are open must be
  /// flushed first.
  std::optional<SnapshotInfo> createSnapshot(const QString& reason);

  /// Newest name first. Folders without box files are left out.
  std::vector<SnapshotInfo> listSnapshots();

  /// Schedules the return to the snapshot at the next start, in place of an earlier choice. Refused, with nothing
  /// changed, when the snapshot is not there or holds no box files.
  Result<> requestRestore(const QString& id);
  void cancelRestore();
  /// The snapshot scheduled for the next start.
  std::optional<QString> pendingRestore();

  /// The data folder holds at least one box file.
  bool hasData();
  /// The schema version of the data in the folder; 0 when none was recorded or it cannot be read.
  int storedVersion();

private:
  struct Staged;

  QString inData(const QString& name) const;
  std::vector<FileInfo> boxFiles(const QString& folder);
  std::optional<SnapshotInfo> describe(const FileInfo& folder);
  std::optional<QString> snapshotFolder(const QString& id);

  SnapshotInfo copyIntoSnapshot(const std::vector<FileInfo>& files, const QString& reason);
  void prune(const QString& justTaken);
  void applyPendingRestore(SafetyReport& report);
  void finishStagedRestore();
  void checkCounts(SafetyReport& report, const std::function<qint64(const QString& box)>& count);

  QString dataDir_;
  FileSystem& files_;
};

}  // namespace kelvaro
