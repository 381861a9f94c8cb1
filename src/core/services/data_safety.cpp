#include "core/services/data_safety.h"

#include <QRegularExpression>

#include "core/format/date_formatter.h"
#include "core/interaction/user_prompts.h"
#include "data/box_names.h"
#include "data/json.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString pendingRestoreFile = u"pending_restore.txt"_s;
const QString schemaVersionFile = u"schema_version.txt"_s;
const QString countsFile = u"last_counts.json"_s;
const QString snapshotsFolder = u"snapshots"_s;
// Work folders beside the box files. A snapshot is copied into the first and renamed into "snapshots" when whole;
// a restore is copied into the second and renamed to the third when whole, and only then replaces live files.
const QString snapshotInProgress = u"snapshot-in-progress"_s;
const QString restoreStaging = u"restore-staging"_s;
const QString restoreReady = u"restore-ready"_s;
/// In a staged restore: the names of the snapshot's box files, one a line, so that a start that finishes the
/// restore knows them even when some were already moved.
const QString restoreManifest = u"box-files.txt"_s;

/// A restore whose copies were staged could not be put in place; no box may open until a start has done so.
class UnfinishedRestore : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

bool isBoxFile(const FileInfo& file) {
  return !file.isFolder && file.name.endsWith(u".dovra"_s);
}

/// A name of one folder or file directly inside another: what a snapshot id and a staged name must be.
bool isPlainName(const QString& name) {
  return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') && !name.contains(u'\\') &&
         !name.contains(u':') && !name.contains(QChar(0));
}

QString stampOf(DateTime time) {
  return QString::asprintf("%04d%02d%02d-%02d%02d%02d", time.year(), time.month(), time.day(), time.hour(),
                           time.minute(), time.second());
}

std::optional<DateTime> parseStamp(const QString& name) {
  static const QRegularExpression stamp(u"^(\\d{4})(\\d{2})(\\d{2})-(\\d{2})(\\d{2})(\\d{2})"_s);
  const QRegularExpressionMatch match = stamp.match(name);
  if (!match.hasMatch()) return std::nullopt;
  const auto field = [&](int n) { return match.capturedView(n).toInt(); };
  return DateTime::local(field(1), field(2), field(3), field(4), field(5), field(6));
}

void logFailure(const char* what, const std::exception& error) {
  qWarning("%s: %s", what, error.what());
}

}  // namespace

const std::array<const QString*, 8> DataSafety::watchedBoxes = {
    &box_name::phones,        &box_name::vouchers, &box_name::installments, &box_name::saleReversals,
    &box_name::repairTickets, &box_name::invoices, &box_name::products,     &box_name::stockMovements,
};

void SafetyReport::announce(UserPrompts& prompts) const {
  if (restoredFrom) {
    prompts.success("Restore complete"_tr, "Your data is back as it was on @when."_tr.trParams(
                                               {{"when", DateFormatter::toFull(*restoredFrom)}}));
  }
  if (!restoreFailure) return;
  prompts.error("Restore Failed"_tr,
                restoreFailure->snapshotMissing
                    ? "The safety copy chosen for the restore is no longer on this computer. Your data was not "
                      "changed."_tr.tr()
                    : "The safety copy could not be restored (@reason). Your data was not changed."_tr.trParams(
                          {{"reason", restoreFailure->reason}}));
}

DataSafety::DataSafety(QString dataDir, FileSystem& files) : dataDir_(std::move(dataDir)), files_(files) {}

QString DataSafety::snapshotsDir() const {
  return inData(snapshotsFolder);
}

QString DataSafety::inData(const QString& name) const {
  return joinPath(dataDir_, name);
}

std::vector<FileInfo> DataSafety::boxFiles(const QString& folder) {
  if (!files_.exists(folder)) return {};
  std::vector<FileInfo> found = files_.list(folder);
  std::erase_if(found, [](const FileInfo& file) { return !isBoxFile(file); });
  return found;
}

std::optional<QString> DataSafety::snapshotFolder(const QString& id) {
  if (!isPlainName(id)) return std::nullopt;
  return joinPath(snapshotsDir(), id);
}

std::optional<SnapshotInfo> DataSafety::describe(const FileInfo& folder) {
  const QString path = joinPath(snapshotsDir(), folder.name);
  const std::vector<FileInfo> found = boxFiles(path);
  if (found.empty()) return std::nullopt;
  SnapshotInfo info{.id = folder.name, .path = path, .createdAt = parseStamp(folder.name).value_or(folder.modified)};
  const qsizetype separator = folder.name.indexOf(u'_');
  if (separator >= 0) info.reason = folder.name.mid(separator + 1);
  for (const FileInfo& file : found) info.sizeBytes += file.size;
  return info;
}

// ---- Before and after the opening ----

Result<SafetyReport> DataSafety::beforeOpen() {
  SafetyReport report;
  const auto unfinished = [](const std::exception& error) {
    logFailure("A restore could not be finished", error);
    return refuse("Restore Failed"_tr,
                  "Kelvaro could not finish going back to a safety copy, so it did not open. Nothing is lost: free "
                  "some disk space or restart the computer, then open Kelvaro again."_tr);
  };

  bool staged = false;
  try {
    files_.createFolder(dataDir_);
    staged = files_.exists(inData(restoreReady));
  } catch (const std::exception& error) {
    return unfinished(error);  // a staged restore cannot be ruled out
  }

  try {
    if (staged) finishStagedRestore();
    // Left by a crash while copying: never whole, so never used.
    files_.remove(inData(snapshotInProgress));
    files_.remove(inData(restoreStaging));
    if (files_.exists(inData(pendingRestoreFile))) applyPendingRestore(report);
    if (const int stored = storedVersion(); stored < schemaVersion && hasData()) {
      createSnapshot(u"v%1_to_v%2"_s.arg(stored).arg(schemaVersion));
    }
  } catch (const UnfinishedRestore& error) {
    return unfinished(error);
  } catch (const std::exception& error) {
    logFailure("Preparing the data folder failed", error);
  }
  return report;
}

void DataSafety::afterOpen(SafetyReport& report, const std::function<qint64(const QString& box)>& count) {
  try {
    // Version 1 is the first, so no step leads to it: reaching it only records the number. A later version adds
    // its step before the number is written.
    for (int version = storedVersion(); version < schemaVersion;) {
      ++version;
      files_.replace(inData(schemaVersionFile), QByteArray::number(version));
    }
  } catch (const std::exception& error) {
    logFailure("Migration failed", error);
    return;
  }
  checkCounts(report, count);
}

void DataSafety::checkCounts(SafetyReport& report, const std::function<qint64(const QString& box)>& count) {
  try {
    std::array<qint64, watchedBoxes.size()> now{};
    for (size_t i = 0; i < watchedBoxes.size(); ++i) now[i] = count(*watchedBoxes[i]);

    Json previous = Json::object();
    try {
      if (files_.exists(inData(countsFile))) previous = Json::parse(files_.read(inData(countsFile)).toStdString());
    } catch (const std::exception&) {
      // An unreadable baseline is no baseline.
    }
    if (!previous.is_object()) previous = Json::object();

    bool fell = false;
    for (size_t i = 0; i < watchedBoxes.size(); ++i) {
      const qint64 before = json::number(previous, watchedBoxes[i]->toStdString(), 0).value_or(0);
      if (before >= 20 && 2 * now[i] < before) {
        report.warnings << u"%1: %2 → %3"_s.arg(*watchedBoxes[i]).arg(before).arg(now[i]);
        fell = true;
      }
    }
    // After a fall the old baseline stays, so the warning returns at every start until the counts recover.
    if (fell) return;
    Json counts = Json::object();
    for (size_t i = 0; i < watchedBoxes.size(); ++i) counts[watchedBoxes[i]->toStdString()] = now[i];
    files_.replace(inData(countsFile), QByteArray::fromStdString(counts.dump()));
  } catch (const std::exception&) {
    // The check is a help, not a condition of opening: what it found so far stays in the report.
  }
}

void DataSafety::forgetCounts() noexcept {
  try {
    files_.remove(inData(countsFile));
  } catch (const std::exception&) {
    // Without the file removed, the next start warns once of what was cleared.
  }
}

// ---- Snapshots ----

std::optional<SnapshotInfo> DataSafety::createSnapshot(const QString& reason) {
  const std::vector<FileInfo> found = boxFiles(dataDir_);
  if (found.empty()) return std::nullopt;
  SnapshotInfo taken = copyIntoSnapshot(found, reason);
  prune(taken.id);
  return taken;
}

SnapshotInfo DataSafety::copyIntoSnapshot(const std::vector<FileInfo>& found, const QString& reason) {
  const QString base = stampOf(Clock::now()) + u'_' + reason;
  QString name = base;
  for (int n = 1; files_.exists(joinPath(snapshotsDir(), name)); ++n) name = base + u'-' + QString::number(n);

  const QString partial = inData(snapshotInProgress);
  const QString path = joinPath(snapshotsDir(), name);
  try {
    files_.remove(partial);
    files_.createFolder(partial);
    for (const FileInfo& file : found) files_.copy(inData(file.name), joinPath(partial, file.name));
    files_.flushFolder(partial);
    files_.createFolder(snapshotsDir());
    files_.rename(partial, path);
  } catch (...) {
    try {
      files_.remove(partial);
    } catch (const std::exception& error) {
      logFailure("A partial safety copy could not be removed", error);
    }
    throw;
  }
  try {
    files_.flushFolder(snapshotsDir());
  } catch (const std::exception& error) {
    // The copy is whole and in place; only a power cut in the next moments could still take its name back.
    logFailure("The snapshots folder could not be flushed", error);
  }

  SnapshotInfo info{.id = name, .path = path, .createdAt = parseStamp(name).value_or(Clock::now())};
  info.reason = name.mid(name.indexOf(u'_') + 1);
  for (const FileInfo& file : found) info.sizeBytes += file.size;
  return info;
}

std::vector<SnapshotInfo> DataSafety::listSnapshots() {
  std::vector<SnapshotInfo> snapshots;
  if (!files_.exists(snapshotsDir())) return snapshots;
  for (const FileInfo& entry : files_.list(snapshotsDir())) {
    if (!entry.isFolder) continue;
    if (auto info = describe(entry)) snapshots.push_back(std::move(*info));
  }
  std::ranges::sort(snapshots, [](const SnapshotInfo& a, const SnapshotInfo& b) { return a.id > b.id; });
  return snapshots;
}

void DataSafety::prune(const QString& justTaken) {
  try {
    const std::optional<QString> scheduled = pendingRestore();
    const std::vector<SnapshotInfo> all = listSnapshots();
    auto excess = qsizetype(all.size()) - snapshotsKept;
    for (auto oldest = all.rbegin(); oldest != all.rend() && excess > 0; ++oldest) {
      if (oldest->id == justTaken || oldest->id == scheduled) continue;
      // A folder that will not go counts as gone: no newer copy is deleted in its place.
      --excess;
      try {
        files_.remove(oldest->path);
      } catch (const std::exception& error) {
        logFailure("An old safety copy could not be deleted", error);
      }
    }
  } catch (const std::exception& error) {
    logFailure("Old safety copies could not be pruned", error);
  }
}

// ---- Restore ----

Result<> DataSafety::requestRestore(const QString& id) {
  const std::optional<QString> folder = snapshotFolder(id);
  if (!folder || boxFiles(*folder).empty()) {
    return refuse("Snapshot not found: @id"_tr.trParams({{"id", id}}));
  }
  files_.replace(inData(pendingRestoreFile), id.toUtf8());
  return {};
}

void DataSafety::cancelRestore() {
  files_.remove(inData(pendingRestoreFile));
}

std::optional<QString> DataSafety::pendingRestore() {
  const QString marker = inData(pendingRestoreFile);
  if (!files_.exists(marker)) return std::nullopt;
  return QString::fromUtf8(files_.read(marker)).trimmed();
}

bool DataSafety::hasData() {
  return !boxFiles(dataDir_).empty();
}

int DataSafety::storedVersion() {
  try {
    const QString file = inData(schemaVersionFile);
    if (!files_.exists(file)) return 0;
    bool valid = false;
    const int version = QString::fromUtf8(files_.read(file)).trimmed().toInt(&valid, 10);
    return valid ? version : 0;
  } catch (const std::exception&) {
    return 0;
  }
}

void DataSafety::applyPendingRestore(SafetyReport& report) {
  const auto failed = [&](const std::exception& error) {
    logFailure("The scheduled restore was not carried out", error);
    report.restoreFailure = SafetyReport::RestoreFailure{.reason = QString::fromUtf8(error.what())};
  };

  std::vector<FileInfo> source;
  std::optional<QString> sourceFolder;
  QString id;
  try {
    id = pendingRestore().value_or(QString());
    // Gone first, whatever follows, so that a restore is attempted at one start only.
    files_.remove(inData(pendingRestoreFile));
    sourceFolder = snapshotFolder(id);
    if (sourceFolder) source = boxFiles(*sourceFolder);
  } catch (const std::exception& error) {
    return failed(error);
  }
  if (source.empty()) {
    report.restoreFailure = SafetyReport::RestoreFailure{.snapshotMissing = true};
    return;
  }

  // Until the staged copies are whole, every live file stays as it is.
  QString beforeRestore;
  const QString staging = inData(restoreStaging);
  try {
    if (const std::vector<FileInfo> live = boxFiles(dataDir_); !live.empty()) {
      beforeRestore = copyIntoSnapshot(live, u"before_restore"_s).id;
    }
    files_.createFolder(staging);
    QByteArray manifest;
    for (const FileInfo& file : source) {
      files_.copy(joinPath(*sourceFolder, file.name), joinPath(staging, file.name));
      manifest += file.name.toUtf8() + '\n';
    }
    files_.write(joinPath(staging, restoreManifest), manifest);
    files_.flushFolder(staging);
    // From here on the restore is always finished, at this start or a later one.
    files_.rename(staging, inData(restoreReady));
  } catch (const std::exception& error) {
    try {
      files_.remove(staging);
    } catch (const std::exception& cleanup) {
      logFailure("The staged restore could not be removed", cleanup);
    }
    return failed(error);
  }

  finishStagedRestore();
  report.restoredFrom = parseStamp(id).value_or(Clock::now());
  // Now that the restored files are in place; the copy restored from may go, the one taken before may not.
  prune(beforeRestore);
}

void DataSafety::finishStagedRestore() {
  try {
    const QString ready = inData(restoreReady);
    QStringList names = QString::fromUtf8(files_.read(joinPath(ready, restoreManifest))).split(u'\n');
    names.removeIf([](const QString& name) { return !isPlainName(name); });

    for (const FileInfo& file : files_.list(dataDir_)) {
      if (file.isFolder) continue;
      // Lock and compaction files belong to the box files that are replaced; live boxes the copy lacks start empty.
      const bool replaced = file.name.endsWith(u".lock"_s) || file.name.endsWith(u".dovrac"_s) ||
                            file.name.endsWith(u".dovrao"_s) || (isBoxFile(file) && !names.contains(file.name));
      if (replaced) files_.remove(inData(file.name));
    }
    for (const QString& name : names) {
      if (files_.exists(joinPath(ready, name))) files_.rename(joinPath(ready, name), inData(name));
    }
    // The restored state has no baseline: this start's counts become the next one.
    files_.remove(inData(countsFile));
    files_.flushFolder(dataDir_);
    files_.remove(ready);
  } catch (const std::exception& error) {
    throw UnfinishedRestore(error.what());
  }
}

}  // namespace kelvaro
