/*
 * Starts the storage service repeatedly on one data folder and checks what survives: the key, the
 * boxes, a scheduled restore and the record counts. A start opens the folder with a credential
 * store, and the end of its scope closes it, so the next start sees only what is on disk and in
 * that credential store. Where a start must be refused, the whole folder is compared before and
 * after to show that nothing was touched.
 */
#include "core/services/dovra_service.h"

#include <QDirIterator>
#include <QFile>
#include <map>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// Every file below the folder with what it holds, but the empty ones that only carry locks.
std::map<QString, QByteArray> everythingIn(const QString& folder) {
  // Keyed by relative path, so comparing two of these maps finds added, removed and changed files
  // alike. A file that cannot be opened is skipped.
  std::map<QString, QByteArray> found;
  for (QDirIterator entry(folder, QDir::Files, QDirIterator::Subdirectories); entry.hasNext();) {
    QFile file(entry.next());
    if (!file.open(QIODevice::ReadOnly)) continue;
    if (file.size() > 0) found[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
  }
  return found;
}

PhoneRecord phone(const QString& id) {
  PhoneRecord made;
  made.clientId = id;
  made.brand = u"Samsung"_s;
  made.imei = u"356938035643809"_s;
  return made;
}

/// One start of the program on a data folder: its own store root, over the given credential store.
struct Start {
  explicit Start(const QString& folder, CredentialStore& credentials, FileSystem& files = FileSystem::system())
      : service(root, credentials, files), opened(service.initDovra(folder)) {}

  // The order of these members matters: the service is built over `root`, and `opened` is filled
  // by a call on the service, so each must exist before the next.
  Dovra root;
  DovraService service;
  Result<> opened;
};

class Storage : public testing::Test {
protected:
  test::TemporaryFolders folders;
  QString data = folders.applicationSupport();
  test::MemoryCredentialStore credentials;
  ManualClock clock{test::ShopFixture::startTime()};
};

TEST_F(Storage, TheFirstStartMakesTheKeyAndEveryBoxAndTheNextOnlyReadsTheKey) {
  {
    // The inner scope closes this start's store before the second one opens the same folder.
    Start first(data, credentials);
    ASSERT_TRUE(first.opened);
    EXPECT_TRUE(first.service.isOpen());
    first.service.box(boxes::phones).put(u"p1"_s, phone(u"p1"_s));
    first.service.box(boxes::settings).put(u"lang"_s, Value(u"ur"_s));
  }
  ASSERT_EQ(credentials.writes, 1);
  const QString key = credentials.values.at(DovraService::storeKeyName);
  // 32 random bytes in Base64 take eleven groups of four characters, the last one padded: 44.
  EXPECT_EQ(key.size(), 44);
  EXPECT_EQ(QByteArray::fromBase64(key.toLatin1()).size(), 32);
  // Two boxes were written to, yet each box has its file, because a start opens them all. A box
  // added to the program changes this number.
  EXPECT_EQ(QDir(data).entryList({u"*.dovra"_s}, QDir::Files).size(), 28);

  Start second(data, credentials);
  ASSERT_TRUE(second.opened);
  EXPECT_EQ(credentials.writes, 1);
  EXPECT_EQ(second.service.box(boxes::phones).get(u"p1"_s)->brand, u"Samsung"_s);
  EXPECT_TRUE(second.service.initDovra(data)) << "a second call does nothing";
}

TEST_F(Storage, OnlyTheSettingsCanBeReadWithoutTheKey) {
  {
    Start first(data, credentials);
    ASSERT_TRUE(first.opened);
    first.service.box(boxes::phones).put(u"p1"_s, phone(u"p1"_s));
    first.service.box(boxes::settings).put(u"lang"_s, Value(u"ur"_s));
  }
  Dovra root;
  // The root is used without the service here, so no key is ever supplied.
  root.init(data);
  EXPECT_EQ(root.openBox<Value>(box_name::settings).get(u"lang"_s), Value(u"ur"_s));
  EXPECT_THROW(root.openBox<PhoneRecord>(box_name::phones), DovraError);
}

TEST_F(Storage, NoNewKeyIsMadeWhileTheDataNeedsTheOldOne) {
  {
    Start first(data, credentials);
    ASSERT_TRUE(first.opened);
    first.service.box(boxes::phones).put(u"p1"_s, phone(u"p1"_s));
    // A restore that went ahead would replace the box files before the key is missed.
    ASSERT_TRUE(first.service.dataSafety()->requestRestore(first.service.snapshotNow()->id));
    // Written after the copy, so a restore would take p2 away and the comparison of the folder
    // would show it.
    first.service.box(boxes::phones).put(u"p2"_s, phone(u"p2"_s));
  }
  const auto before = everythingIn(data);

  // One store answers but holds no key, the other cannot be asked. Both must stop the start, with
  // different messages, and neither may be given a new key, since the phones written under the old
  // one could not be read with it.
  test::MemoryCredentialStore lost;
  test::MemoryCredentialStore locked;
  locked.unreachable = true;
  for (test::MemoryCredentialStore* store : {&lost, &locked}) {
    Start again(data, *store);
    ASSERT_FALSE(again.opened);
    EXPECT_THAT(again.opened.error().message.toStdString(),
                testing::HasSubstr(store == &lost ? "missing" : "cannot reach"));
    EXPECT_FALSE(again.service.isOpen());
    EXPECT_EQ(store->writes, 0);
  }
  EXPECT_EQ(everythingIn(data), before);
}

TEST_F(Storage, AKeyIsMadeWhenOnlyTheSettingsHoldData) {
  {
    Start first(data, credentials);
    ASSERT_TRUE(first.opened);
    first.service.box(boxes::settings).put(u"lang"_s, Value(u"ur"_s));
  }
  test::MemoryCredentialStore fresh;
  // The other box files exist from the first start but hold no records, so their mere presence
  // must not block a new key.
  Start again(data, fresh);
  ASSERT_TRUE(again.opened);
  EXPECT_EQ(fresh.writes, 1);
  EXPECT_EQ(again.service.box(boxes::settings).get(u"lang"_s), Value(u"ur"_s));
}

TEST_F(Storage, ARestoreScheduledWhileOpenTakesPlaceAtTheNextStartBeforeAnyBoxOpens) {
  QString copy;
  {
    Start first(data, credentials);
    ASSERT_TRUE(first.opened);
    Box<PhoneRecord>& phones = first.service.box(boxes::phones);
    phones.put(u"p1"_s, phone(u"p1"_s));
    copy = first.service.snapshotNow()->id;
    phones.put(u"p2"_s, phone(u"p2"_s));
    ASSERT_TRUE(first.service.dataSafety()->requestRestore(copy));
  }

  Start next(data, credentials);
  ASSERT_TRUE(next.opened);
  EXPECT_FALSE(next.service.safetyReport().restoreFailure);
  EXPECT_TRUE(next.service.safetyReport().restoredFrom) << "the start says the restore was carried out";
  // p1 was there when the copy was made and p2 came later, so finding only p1 shows that the box
  // was opened from the restored file.
  const Box<PhoneRecord>& phones = next.service.box(boxes::phones);
  EXPECT_TRUE(phones.containsKey(u"p1"_s));
  EXPECT_FALSE(phones.containsKey(u"p2"_s));
  EXPECT_EQ(next.service.recordCount(box_name::phones), 1);
  // The request is used up; if it stayed, each further start would throw away newer records again.
  EXPECT_FALSE(next.service.dataSafety()->pendingRestore());
}

TEST_F(Storage, ASecondProcessIsTurnedAwayWithNothingChanged) {
  Start running(data, credentials);
  ASSERT_TRUE(running.opened);
  running.service.box(boxes::phones).put(u"p1"_s, phone(u"p1"_s));
  // With a restore scheduled, a second start that went ahead would replace the files under the running one.
  ASSERT_TRUE(running.service.dataSafety()->requestRestore(running.service.snapshotNow()->id));
  running.service.box(boxes::phones).put(u"p2"_s, phone(u"p2"_s));
  const auto before = everythingIn(data);

  // A real second process is needed to show that the folder is held against other processes, not
  // just against another object in this one.
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    test::MemoryCredentialStore itsOwn;
    Start second(data, itsOwn);
    const bool turnedAway = !second.opened && second.opened.error().message == u"Kelvaro is already open."_s;
    // _exit skips destructors and exit handlers, so the child neither closes its inherited copy of
    // the running store nor removes the shared temporary folder. Status 1 means turned away as
    // expected, and the parent checks WIFEXITED first so that a crash is not taken for an answer.
    _exit(turnedAway ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(everythingIn(data), before);
  EXPECT_TRUE(running.service.dataSafety()->pendingRestore());
}

TEST_F(Storage, ABoxRepairedInItsMiddleIsReportedAfterTheCounts) {
  {
    Start first(data, credentials);
    ASSERT_TRUE(first.opened);
    for (const QString& id : {u"p1"_s, u"p2"_s, u"p3"_s}) first.service.box(boxes::phones).put(id, phone(id));
  }
  const QString phones = joinPath(data, u"phones.dovra"_s);
  QByteArray bytes = FileSystem::system().read(phones);
  // XOR with a value other than zero always changes the byte. The middle of the file falls within
  // the records, so one of the three is lost and those around it must still be read.
  bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x5a);
  FileSystem::system().write(phones, bytes);

  Start next(data, credentials);
  ASSERT_TRUE(next.opened);
  ASSERT_EQ(next.service.safetyReport().warnings.size(), 1);
  EXPECT_THAT(next.service.safetyReport().warnings[0].toStdString(),
              testing::MatchesRegex("phones: repaired, [0-9]+ damaged bytes left out and kept in "
                                    "phones\\.dovra\\.damaged-.*"));
  EXPECT_EQ(next.service.box(boxes::phones).length(), 2);
  // The count saved by this start is the one after the repair, 2 and not 3.
  EXPECT_EQ(FileSystem::system().read(joinPath(data, u"last_counts.json"_s)).left(12), R"({"phones":2,)");
}

}  // namespace
}  // namespace kelvaro
