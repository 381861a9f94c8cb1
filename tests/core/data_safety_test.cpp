/*
 * Checks how DataSafety protects the folder of box files around a start. beforeOpen carries out a
 * scheduled restore or copies data of an older schema, then afterOpen compares the record counts
 * with the previous ones and stores the new baseline. The tests work on real files in a temporary
 * folder and compare their contents byte by byte. The last two repeat a step with a fault at each
 * file operation in turn, then inspect the folder through the working file system, as the next
 * start would find it.
 */
#include "core/services/data_safety.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "support/faulty_file_system.h"
#include "support/recording_prompts.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using Files = std::map<QString, QByteArray>;

class Safety : public testing::Test {
protected:
  QTemporaryDir root;
  // The members build on one another in this order: root gives data its path, and safety is made
  // from data.
  QString data = root.filePath(u"data"_s);
  ManualClock clock{DateTime::local(2026, 3, 9, 14, 5, 0)};
  DataSafety safety{data};
  FileSystem& disk = FileSystem::system();

  QString inData(const QString& name) const { return joinPath(data, name); }
  QString snapshot(const QString& id) const { return joinPath(joinPath(data, u"snapshots"_s), id); }

  /// Without flushing, which the fault loops would otherwise spend most of their time on.
  static void put(const QString& folder, const Files& files) {
    // Adds to what the folder holds and does not clear it first, so tests can lay files over
    // earlier ones. With no files it makes an empty folder.
    QDir().mkpath(folder);
    for (const auto& [name, bytes] : files) {
      QFile file(joinPath(folder, name));
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(bytes);
    }
  }

  /// The box files of a folder with what they hold.
  Files boxesIn(const QString& folder) {
    Files found;
    // A missing folder counts as one without boxes.
    if (!disk.exists(folder)) return found;
    for (const FileInfo& file : disk.list(folder)) {
      // The full ending matters: "invoices.dovrac" and "phones.lock" are not box files.
      if (!file.isFolder && file.name.endsWith(u".dovra"_s)) found[file.name] = disk.read(joinPath(folder, file.name));
    }
    return found;
  }

  std::vector<QString> snapshotIds() {
    std::vector<QString> ids;
    // Uses a new DataSafety, so the answer comes from the disk and not from anything the fixture's
    // object remembers.
    for (const SnapshotInfo& info : DataSafety(data).listSnapshots()) ids.push_back(info.id);
    return ids;
  }

  QByteArray read(const QString& name) { return disk.read(inData(name)); }
};

const Files live = {{u"phones.dovra"_s, "old phones"}, {u"invoices.dovra"_s, "old invoices"}};

TEST_F(Safety, FirstStartTakesNoCopyAndRecordsTheVersionAndZeroCounts) {
  auto report = safety.beforeOpen();
  ASSERT_TRUE(report.has_value());
  safety.afterOpen(*report, [](const QString&) { return 0; });

  // A missing version counts as an older schema, but without box files there is nothing to copy.
  EXPECT_TRUE(snapshotIds().empty());
  EXPECT_EQ(read(u"schema_version.txt"_s), "1");
  EXPECT_EQ(read(u"last_counts.json"_s),
            R"({"phones":0,"vouchers":0,"installments":0,"sale_reversals":0,"repair_tickets":0,"invoices":0,)"
            R"("products":0,"stock_movements":0})");
}

TEST_F(Safety, DataOfAnOlderSchemaIsCopiedBeforeTheBoxesOpen) {
  // A missing or unreadable version counts as 0, and white space around the number is ignored. The
  // current version is 1; a higher one such as 7 is neither copied nor overwritten.
  const struct {
    std::optional<QByteArray> version;
    bool copied;
  } cases[] = {{std::nullopt, true}, {"abc", true}, {" 0\n", true}, {"1", false}, {"7", false}};
  for (const auto& [version, copied] : cases) {
    SCOPED_TRACE(version.value_or("none").toStdString());
    // Each case needs an empty folder, or the copy made by the case before would be listed again.
    disk.remove(data);
    put(data, live);
    if (version) disk.write(inData(u"schema_version.txt"_s), *version);

    auto report = safety.beforeOpen();
    ASSERT_TRUE(report.has_value());
    safety.afterOpen(*report, [](const QString&) { return 0; });

    EXPECT_EQ(snapshotIds(), copied ? std::vector{u"20260309-140500_v0_to_v1"_s} : std::vector<QString>{});
    EXPECT_EQ(read(u"schema_version.txt"_s), copied ? "1" : *version);
  }
}

TEST_F(Safety, WarnsOfABoxThatLostMoreThanHalfOfAtLeastTwenty) {
  // The limits from both sides: 20 to 9 warns, 20 to 10 is exactly half and does not, and 19 is
  // too few to judge. 20.7 is read as 20. A null is passed over and the boxes after it are still
  // compared, but "many" ends the comparison: vouchers come before installments and warn, invoices
  // come after and do not.
  const struct {
    const char* previous;
    qint64 now;
    QStringList warnings;
  } cases[] = {
      {R"({"phones":20})", 9, {u"phones: 20 → 9"_s}},
      {R"({"phones":20.7})", 9, {u"phones: 20 → 9"_s}},
      {R"({"phones":20})", 10, {}},
      {R"({"phones":19})", 0, {}},
      {R"({"phones":null,"invoices":120})", 0, {u"invoices: 120 → 0"_s}},
      {R"({"vouchers":50,"installments":"many","invoices":120})", 0, {u"vouchers: 50 → 0"_s}},
      {"not json", 0, {}},
  };
  for (const auto& [previous, now, warnings] : cases) {
    SCOPED_TRACE(previous);
    put(data, {});
    disk.write(inData(u"schema_version.txt"_s), "1");
    disk.write(inData(u"last_counts.json"_s), previous);

    SafetyReport report;
    // The callback gives every box the same count, so only boxes with a previous count can warn.
    safety.afterOpen(report, [&](const QString&) { return now; });
    EXPECT_EQ(report.warnings, warnings);
    // The baseline moves only at a start without a warning, and not past a count that cannot be read.
    const bool kept = !warnings.isEmpty() || QByteArray(previous).contains("many");
    EXPECT_EQ(read(u"last_counts.json"_s) == previous, kept);
  }
}

TEST_F(Safety, CopiesOfOneSecondGetNumberedNames) {
  put(data, live);
  const auto first = safety.createSnapshot(u"manual"_s);
  // The clock stands still, so both copies would get the same name. The number is added to the end
  // of the id and therefore shows up in the reason as well.
  const auto second = safety.createSnapshot(u"manual"_s);

  ASSERT_TRUE(first && second);
  EXPECT_EQ(second->id, u"20260309-140500_manual-1"_s);
  EXPECT_EQ(second->reason, u"manual-1"_s);
  EXPECT_EQ(second->createdAt, DateTime::local(2026, 3, 9, 14, 5, 0));
  // "old phones" has 10 bytes and "old invoices" 12.
  EXPECT_EQ(second->sizeBytes, 22);
  // Newest first holds within the same second too: the numbered copy comes before the plain one.
  EXPECT_EQ(safety.listSnapshots(), (std::vector{*second, *first}));
  EXPECT_EQ(boxesIn(second->path), live);
}

TEST_F(Safety, PruningNeverDeletesTheCopyJustTakenOrTheOneScheduled) {
  put(data, live);
  for (const int day : {10, 11, 12}) {
    clock.set(DateTime::local(2026, 3, day, 9));
    safety.createSnapshot(u"manual"_s);
  }
  // Scheduling protects the oldest copy from the pruning below.
  ASSERT_TRUE(safety.requestRestore(u"20260310-090000_manual"_s));
  put(snapshot(u"notes"_s), {});  // holds no box file: not a copy, never pruned

  clock.set(DateTime::local(2026, 3, 1, 9));  // the clock was set back
  const auto taken = safety.createSnapshot(u"manual"_s);

  ASSERT_TRUE(taken);
  // Three copies are kept. By date alone the one just taken, dated the 1st, would go; it and the
  // scheduled one of the 10th are spared, so the 11th goes instead.
  EXPECT_EQ(snapshotIds(),
            (std::vector{u"20260312-090000_manual"_s, u"20260310-090000_manual"_s, u"20260301-090000_manual"_s}));
  EXPECT_TRUE(disk.exists(snapshot(u"notes"_s)));
}

TEST_F(Safety, RestoreReplacesEveryBoxFileWithTheCopy) {
  put(data, live);
  for (const int day : {10, 11}) {
    clock.set(DateTime::local(2026, 3, day, 9));
    safety.createSnapshot(u"manual"_s);
  }
  const Files restored = {{u"phones.dovra"_s, "restored phones"}};
  // The copy made before the restore is the fourth, so this one is pruned in the same start. Its
  // files must have been used before that happens.
  put(snapshot(u"20260301-090000_manual"_s), restored);  // the oldest of three
  // Laid over the live files. The loans box is not in the copy and must disappear, and the lock,
  // the half-compacted file and the counts belong to the boxes being replaced. The old count of
  // 200 phones would otherwise be held against the restored data.
  put(data, {{u"loans.dovra"_s, "made after the copy"},
             {u"phones.lock"_s, ""},
             {u"invoices.dovrac"_s, "half compacted"},
             {u"last_counts.json"_s, R"({"phones":200})"},
             {u"schema_version.txt"_s, "1"}});
  ASSERT_TRUE(safety.requestRestore(u"20260301-090000_manual"_s));
  // Includes the loans box, which the copy taken before the restore must hold as well.
  const Files before = boxesIn(data);

  clock.set(DateTime::local(2026, 3, 12, 9));
  // A new object, so the request has to be found on disk.
  const auto report = DataSafety(data).beforeOpen();

  ASSERT_TRUE(report.has_value());
  EXPECT_FALSE(report->restoreFailure);
  EXPECT_EQ(boxesIn(data), restored);
  for (const char* gone : {"phones.lock", "invoices.dovrac", "last_counts.json", "pending_restore.txt"}) {
    EXPECT_FALSE(disk.exists(inData(QString::fromUtf8(gone)))) << gone;
  }
  EXPECT_EQ(snapshotIds(), (std::vector{u"20260312-090000_before_restore"_s, u"20260311-090000_manual"_s,
                                        u"20260310-090000_manual"_s}));
  EXPECT_EQ(boxesIn(snapshot(u"20260312-090000_before_restore"_s)), before);
}

TEST_F(Safety, AScheduledCopyThatIsGoneLeavesTheDataAndSaysSo) {
  put(data, live);
  const auto taken = safety.createSnapshot(u"manual"_s);
  ASSERT_TRUE(taken && safety.requestRestore(taken->id));
  // The copy vanishes between the request and the start that should carry it out.
  disk.remove(taken->path);

  const auto report = safety.beforeOpen();

  ASSERT_TRUE(report.has_value());
  EXPECT_EQ(boxesIn(data), live);
  // The request is dropped, so later starts do not fail over it again.
  EXPECT_FALSE(safety.pendingRestore());
  test::RecordingPrompts prompts;
  report->announce(prompts);
  ASSERT_EQ(prompts.toastTitles(), std::vector{u"Restore Failed"_s});
  EXPECT_EQ(prompts.toasts[0].kind, ToastKind::error);
}

TEST_F(Safety, OnlyACopyInTheSnapshotsFolderCanBeScheduled) {
  put(data, live);
  put(snapshot(u"empty"_s), {});
  // The id ".." leads to the data folder itself, which does hold box files, so looking for box
  // files is not enough to accept an id.
  for (const QString& id : {u"20260101-000000_manual"_s, u"empty"_s, u".."_s, u"../data"_s, u""_s}) {
    EXPECT_EQ(safety.requestRestore(id), refuse(u"Snapshot not found: "_s + id)) << id.toStdString();
  }
  EXPECT_FALSE(safety.pendingRestore());
}

enum class Fault { failure, crash };

/// Runs `step` on a fresh data folder through a file system that fails at its first operation, then at its second,
/// and so on until it runs through: failing that one operation, or, for a crash, that one and all that follow.
template <class Setup, class Step>
void atEveryOperation(Setup setup, Step step) {
  for (const Fault fault : {Fault::failure, Fault::crash}) {
    // There is no need to know how many operations a step makes: if it makes 12, run 13 meets no
    // fault and ends the loop. That last run still goes through the step's checks, so the
    // undisturbed path is covered too.
    for (int n = 1;; ++n) {
      SCOPED_TRACE(testing::Message() << (fault == Fault::crash ? "crash" : "failure") << " at operation " << n);
      // Each run starts from the same folder and prepares it without faults, so only the step's
      // own operations are counted.
      setup();
      test::FaultyFileSystem faulty;
      if (fault == Fault::crash) {
        faulty.cutPowerAt(n);
      } else {
        faulty.failAt(n);
      }
      step(faulty);
      if (!faulty.faulted()) break;
    }
  }
}

TEST_F(Safety, ACopyAppearsWholeOrNotAtAllWhateverOperationFails) {
  std::vector<QString> earlier;
  atEveryOperation(
      [&] {
        disk.remove(data);
        put(data, live);
        // Already as many copies as are kept, newest first as they are listed, so a successful
        // copy also has to prune.
        earlier = {u"20260303-000000_manual"_s, u"20260302-000000_manual"_s, u"20260301-000000_manual"_s};
        for (const QString& id : earlier) put(snapshot(id), live);
      },
      [&](FileSystem& faulty) {
        std::optional<SnapshotInfo> taken;
        try {
          taken = DataSafety(data, faulty).createSnapshot(u"manual"_s);
        } catch (const FileError&) {
          // Pruning may begin only once the new copy is in place. Otherwise a failure here could
          // cost an old copy and give nothing for it.
          EXPECT_EQ(snapshotIds(), earlier) << "nothing added, nothing deleted";
        }
        // Whatever the outcome, a copy that is listed must be complete; a half-made one may not
        // show up.
        for (const SnapshotInfo& info : DataSafety(data).listSnapshots()) EXPECT_EQ(boxesIn(info.path), live);
        if (taken) EXPECT_EQ(snapshotIds().front(), taken->id);
        EXPECT_EQ(boxesIn(data), live);

        // The next copy must succeed whatever the fault left behind, bring the number back to
        // three and clear away the unfinished folder.
        const auto next = DataSafety(data).createSnapshot(u"manual"_s);
        ASSERT_TRUE(next);
        EXPECT_EQ(snapshotIds().size(), 3u);
        EXPECT_EQ(boxesIn(next->path), live);
        EXPECT_FALSE(disk.exists(inData(u"snapshot-in-progress"_s)));
      });
}

TEST_F(Safety, ARestoreIsWholeOrNotBegunWhateverOperationFails) {
  // Shares only the name phones.dovra with the live files, with other contents, so any mix of the
  // two sets differs from both.
  const Files restored = {{u"phones.dovra"_s, "restored phones"}, {u"cheques.dovra"_s, "restored cheques"}};
  const Files withExtra = [] {
    Files files = live;
    files[u"loans.dovra"_s] = "made after the copy";
    return files;
  }();
  atEveryOperation(
      [&] {
        disk.remove(data);
        put(data, withExtra);
        put(data, {{u"phones.lock"_s, ""}, {u"schema_version.txt"_s, "1"}});
        put(snapshot(u"20260301-090000_manual"_s), restored);
        ASSERT_TRUE(safety.requestRestore(u"20260301-090000_manual"_s));
      },
      [&](FileSystem& faulty) {
        const auto first = DataSafety(data, faulty).beforeOpen();
        const Files after = boxesIn(data);
        // A report means the boxes may be opened. Without one the start must stop, as the files
        // may be half replaced.
        if (first) {
          // The boxes would open now: on the files of before, or on those of the copy, never on a mix.
          EXPECT_TRUE(after == withExtra || after == restored);
          // A reported failure means the restore was given up with the data untouched. Old data
          // without a reported failure is allowed only while the request is still pending, so that
          // a later start can carry it out.
          if (first->restoreFailure) EXPECT_EQ(after, withExtra);
          if (after == withExtra && !first->restoreFailure) EXPECT_TRUE(DataSafety(data).pendingRestore());
        } else {
          // Staged but not all in place: the next start puts the rest in place before anything opens.
          const auto next = DataSafety(data).beforeOpen();
          ASSERT_TRUE(next.has_value());
          EXPECT_FALSE(next->restoreFailure);
          EXPECT_EQ(boxesIn(data), restored);
        }
        // The copies must be whole too: one taken before the restore holds the replaced files, the
        // other the files restored from it.
        for (const SnapshotInfo& info : DataSafety(data).listSnapshots()) {
          const Files held = boxesIn(info.path);
          EXPECT_TRUE(held == (info.reason == u"before_restore"_s ? withExtra : restored)) << info.id.toStdString();
        }
      });
}

}  // namespace
}  // namespace kelvaro
