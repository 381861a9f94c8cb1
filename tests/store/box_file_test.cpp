#include <QElapsedTimer>
#include <map>

#include <gmock/gmock.h>

#include "store/backend/compaction_strategy.h"
#include "store_fixture.h"

namespace kelvaro::test {
namespace {

using testing::ElementsAre;

const QString settingsFile = u"settings.dovra"_s;

class BoxFiles : public StoreTest {
protected:
  /// Puts keys 1 to `count` one by one, and gives where each frame starts, and the end.
  std::vector<qint64> writeFrames(int count) {
    std::vector<qint64> starts{0};
    for (int key = 1; key <= count; ++key) {
      settings().put(key, u"value %1"_s.arg(key));
      starts.push_back(fileBytes(settingsFile).size());
    }
    store->close();
    return starts;
  }

  std::vector<BoxKey> keys() { return {settings().keys().begin(), settings().keys().end()}; }
};

TEST_F(BoxFiles, CutATornOrDamagedTail) {
  const std::vector<qint64> starts = writeFrames(3);
  const QByteArray whole = fileBytes(settingsFile);
  QByteArray badChecksum = whole;
  badChecksum[whole.size() - 1] = char(badChecksum[whole.size() - 1] ^ 1);
  const std::pair<const char*, QByteArray> cases[] = {
      {"torn last frame", whole.first(whole.size() - 1)},
      {"bad last checksum", badChecksum},
      {"three bytes of a next frame", whole + QByteArray("\x14\x00\x00", 3)},
  };
  for (const auto& [damage, bytes] : cases) {
    SCOPED_TRACE(damage);
    const bool partOfThird = bytes.size() != whole.size() + 3;
    writeFile(settingsFile, bytes);
    reopen();
    EXPECT_EQ(keys().size(), partOfThird ? 2u : 3u);
    EXPECT_EQ(settings().repairReport(), std::nullopt);
    EXPECT_EQ(fileBytes(settingsFile), whole.first(partOfThird ? starts[2] : starts[3]));

    settings().put(9, u"next"_s);  // lands where the good part ends
    reopen();
    EXPECT_EQ(settings().get(9), Value(u"next"_s));
    store->close();
  }
}

TEST_F(BoxFiles, OpenAnEmptyOrMissingFileAsAnEmptyBox) {
  writeFile(settingsFile, {});
  EXPECT_TRUE(settings().isEmpty());
  EXPECT_TRUE(phones().isEmpty());
  EXPECT_TRUE(FileSystem::system().exists(pathOf(u"phones.dovra"_s)));
}

// Damage with good frames after it: whatever the bad run held is lost, but nothing after it, and the damaged file
// is kept as it was.
TEST_F(BoxFiles, RepairDamageInTheMiddleOnceAndReportIt) {
  const std::vector<qint64> starts = writeFrames(5);
  const QByteArray whole = fileBytes(settingsFile);
  const qint64 second = starts[1];
  const std::pair<const char*, qsizetype> cases[] = {{"in the value", second + 12}, {"in the length", second}};
  for (const auto& [damage, at] : cases) {
    SCOPED_TRACE(damage);
    QByteArray damaged = whole;
    damaged[at] = char(damaged[at] ^ 0x40);
    writeFile(settingsFile, damaged);

    reopen();
    EXPECT_THAT(keys(), ElementsAre(1, 3, 4, 5));
    const auto report = settings().repairReport();
    ASSERT_TRUE(report.has_value());
    EXPECT_THAT(report->lost, ElementsAre(ByteRange{second, starts[2] - second}));
    EXPECT_EQ(FileSystem::system().read(report->damagedCopy), damaged);
    EXPECT_TRUE(report->damagedCopy.startsWith(pathOf(settingsFile)));
    EXPECT_FALSE(report->damagedCopy.endsWith(u".dovra"_s));
    EXPECT_EQ(fileBytes(settingsFile), whole.first(second) + whole.sliced(starts[2]));

    reopen();
    EXPECT_EQ(settings().repairReport(), std::nullopt);
    EXPECT_THAT(keys(), ElementsAre(1, 3, 4, 5));
    store->close();
    FileSystem::system().remove(report->damagedCopy);
  }
}

// A file of several megabytes is read on several threads: the frames come out in the file's order, a later one of
// a key over an earlier one, and damage anywhere is found and repaired as in a small file.
TEST_F(BoxFiles, ReadALargeFileWholeAndRepairItsDamage) {
  constexpr int count = 6000;
  const QString filler(1000, u'x');
  std::vector<std::pair<BoxKey, Value>> values;
  for (int key = 0; key < count; ++key) values.emplace_back(key, filler + QString::number(key));
  settings().putAllValues(values);
  settings().put(7, u"changed"_s);
  settings().remove(8);
  store->close();
  const QByteArray whole = fileBytes(settingsFile);
  ASSERT_GT(whole.size(), 5 << 20);

  reopen();
  EXPECT_EQ(settings().length(), count - 1);
  EXPECT_EQ(settings().get(7), Value(u"changed"_s));
  EXPECT_FALSE(settings().containsKey(8));
  EXPECT_EQ(settings().get(count - 1), Value(filler + QString::number(count - 1)));
  EXPECT_EQ(settings().repairReport(), std::nullopt);
  store->close();

  // A byte of a frame three quarters in, well past the first run of frames.
  QByteArray damaged = whole;
  const qsizetype at = whole.size() * 3 / 4;
  damaged[at] = char(damaged[at] ^ 0x40);
  writeFile(settingsFile, damaged);
  reopen();
  EXPECT_EQ(settings().length(), count - 2);
  const auto report = settings().repairReport();
  ASSERT_TRUE(report.has_value());
  ASSERT_EQ(report->lost.size(), 1u);
  EXPECT_LE(report->lost[0].offset, at);
  EXPECT_GT(report->lost[0].offset + report->lost[0].length, at);
  store->close();
  FileSystem::system().remove(report->damagedCopy);
}

TEST_F(BoxFiles, RefuseAnotherKeyOrNoneAndLeaveTheFileAsItIs) {
  phones().put("p1", phone("111"));
  phones().put("p2", phone("222"));
  store->close();
  const QByteArray written = fileBytes(u"phones.dovra"_s);

  const DovraAesCipher otherKey{QByteArray(32, '\x08')};
  for (const DovraCipher* wrong :
       {static_cast<const DovraCipher*>(&otherKey), static_cast<const DovraCipher*>(nullptr)}) {
    reopen();
    EXPECT_THROW(store->openBox<Phone>(u"phones"_s, wrong), DovraError);
    EXPECT_FALSE(store->isBoxOpen(u"phones"_s));
    EXPECT_EQ(fileBytes(u"phones.dovra"_s), written);
  }
  reopen();
  EXPECT_EQ(phones().length(), 2);
}

TEST_F(BoxFiles, CompactOnlyPastBothThresholds) {
  struct Case {
    qint64 live, dead;
    bool compacts;
  };
  for (const auto& [live, dead, compacts] : {Case{1000, 60, false}, Case{0, 60, false}, Case{406, 61, true},
                                             Case{407, 61, false}, Case{600, 90, false}, Case{0, 61, true}}) {
    EXPECT_EQ(defaultCompactionStrategy(live, dead), compacts) << live << " live, " << dead << " dead";
  }
}

TEST_F(BoxFiles, CompactAfterTheWriteThatPassesTheThresholds) {
  std::vector<std::pair<BoxKey, Value>> records;
  for (int key = 0; key < 400; ++key) records.emplace_back(key, key);
  settings().putAllValues(records);
  const qint64 full = fileBytes(settingsFile).size();

  records.resize(60);
  settings().putAllValues(records);  // 60 dead frames: kept
  EXPECT_GT(fileBytes(settingsFile).size(), full);

  records.resize(2);
  store->commit([&] {
    settings().putAllValues(records);  // 62 of 400: compacted, once the commit is over
    EXPECT_GT(fileBytes(settingsFile).size(), full);
  });
  EXPECT_EQ(fileBytes(settingsFile).size(), full);
}

TEST_F(BoxFiles, CompactToTheLiveFramesInTheirOrder) {
  const QByteArray big(70'000, 'x');  // more than the 64,000 bytes of a buffer
  settings().put("a", 1);
  settings().put("big", big);
  settings().put("a", 2);
  settings().put("gone", 3);
  settings().remove("gone");
  settings().put("z", 4);
  settings().compact();
  settings().put("a", 5);  // the offsets after the first compaction must be right for the second
  settings().compact();
  store->close();

  const QByteArray compacted = fileBytes(settingsFile);
  writeFile(settingsFile, {});
  settings().put("big", big);
  settings().put("z", 4);
  settings().put("a", 5);
  store->close();
  EXPECT_EQ(compacted, fileBytes(settingsFile));
}

// The copy aside runs while the box is written; what was written meanwhile reaches the compacted file.
TEST_F(BoxFiles, CompactAsideWhileTheBoxIsWritten) {
  std::map<int, Value> expected;
  const auto put = [&](int key, Value value) {
    settings().put(key, value);
    expected[key] = std::move(value);
  };
  for (const bool closedMeanwhile : {false, true}) {
    SCOPED_TRACE(closedMeanwhile ? "closed during the copy" : "left to finish");
    writeFile(settingsFile, {});
    reopen();
    store->setCompactsAside(true);
    expected.clear();
    std::vector<std::pair<BoxKey, Value>> records;
    for (int key = 0; key < 400; ++key) records.emplace_back(key, key);
    settings().putAllValues(records);
    for (int key = 0; key < 400; ++key) expected[key] = key;
    const qint64 full = fileBytes(settingsFile).size();
    for (int key = 0; key < 62; ++key) put(key, key + 1);  // the last one sets the copy off
    put(5, u"later"_s);
    put(1000, u"new"_s);
    settings().remove(7);
    expected.erase(7);
    if (closedMeanwhile) {
      store->close();
    } else {
      const qint64 grown = fileBytes(settingsFile).size();
      QElapsedTimer waited;
      waited.start();
      while (fileBytes(settingsFile).size() >= grown && waited.elapsed() < 10'000) deliverEvents();
      // The live frames, and the three written meanwhile as they are.
      EXPECT_LT(fileBytes(settingsFile).size(), full + 200);
      EXPECT_FALSE(FileSystem::system().exists(pathOf(u"settings.dovrac"_s)));
      put(6, u"after"_s);  // lands where the compacted file ends
      // The next compaction copies the frames where the swap said they now stand.
      settings().compact();
    }
    reopen();
    EXPECT_FALSE(FileSystem::system().exists(pathOf(u"settings.dovrac"_s)));
    EXPECT_EQ(settings().length(), qsizetype(expected.size()));
    for (const auto& [key, value] : expected) EXPECT_EQ(settings().get(key), value) << key;
    store->close();
  }
}

TEST_F(BoxFiles, CleanUpAfterAnInterruptedCompaction) {
  settings().put("a", 1);
  store->close();
  const QByteArray whole = fileBytes(settingsFile);

  writeFile(u"settings.dovrac"_s, whole.first(3));  // the rename had not happened
  reopen();
  EXPECT_EQ(settings().get("a"), Value(1));
  EXPECT_FALSE(FileSystem::system().exists(pathOf(u"settings.dovrac"_s)));
  store->close();

  FileSystem::system().rename(pathOf(settingsFile), pathOf(u"settings.dovrac"_s));  // the old file was gone
  reopen();
  EXPECT_EQ(settings().get("a"), Value(1));
  EXPECT_EQ(fileBytes(settingsFile), whole);
}

// The box file is given a second name just before the copy is renamed over it; a crash may leave that name behind,
// on the box file itself or on the file that was replaced.
TEST_F(BoxFiles, CleanUpTheReplacedFileOfAnInterruptedCompaction) {
  settings().put("a", 1);
  store->close();
  const QByteArray whole = fileBytes(settingsFile);
  FileSystem& disk = FileSystem::system();

  writeFile(u"settings.dovrac"_s, whole.first(3));
  disk.link(pathOf(settingsFile), pathOf(u"settings.dovrao"_s));  // the rename had not happened
  reopen();
  EXPECT_EQ(settings().get("a"), Value(1));
  store->close();
  EXPECT_FALSE(disk.exists(pathOf(u"settings.dovrac"_s)));
  EXPECT_FALSE(disk.exists(pathOf(u"settings.dovrao"_s)));
  EXPECT_EQ(fileBytes(settingsFile), whole);

  writeFile(u"settings.dovrao"_s, QByteArray(1000, 'x'));  // the file the compaction replaced
  reopen();
  EXPECT_EQ(settings().get("a"), Value(1));
  store->close();
  EXPECT_FALSE(disk.exists(pathOf(u"settings.dovrao"_s)));
  EXPECT_EQ(fileBytes(settingsFile), whole);
}

}  // namespace
}  // namespace kelvaro::test
