/*
 * Runs the system's file operations against a real temporary folder: appending, truncating,
 * reading at an offset, replacing, listing, locking and failing. Each test gets a fixture of its
 * own, so no file is carried from one test to the next. Tests write through the shared disk object
 * and then read back what the disk holds.
 */
#include "platform/file_system.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

// What the store asks of the disk, on whichever system the program runs; the folder's name is Urdu, as a shop's
// user name may be, so that a path outside ASCII is taken whole.
class RealDisk : public testing::Test {
protected:
  // Declared before `folder`, whose initial value needs this path; members are initialised in the
  // order of their declaration.
  QTemporaryDir temporary;
  FileSystem& disk = FileSystem::system();
  QString folder = joinPath(temporary.path(), u"دکان data"_s);

  void SetUp() override { disk.createFolder(folder); }
  QString path(const QString& name) const { return joinPath(folder, name); }
};

TEST_F(RealDisk, AppendsTruncatesAndReadsAnywhere) {
  {
    const auto file = disk.openForAppend(path(u"box"_s));
    file->append("first ");
    file->append("second");
    file->flush();
    // Cuts "first second" to "first", and the next append must land at byte 5, not at the old end:
    // 5 + 6 bytes make the 11 checked below.
    file->truncate(5);
    file->append("-third");
    file->flush();
  }
  EXPECT_EQ(disk.read(path(u"box"_s)), "first-third");
  EXPECT_EQ(disk.size(path(u"box"_s)), 11);

  // Opening for append keeps what the file holds.
  disk.openForAppend(path(u"box"_s))->append("!");
  const auto file = disk.openForRead(path(u"box"_s));
  char bytes[8] = {};
  // The file now holds 12 bytes, so a read of 8 from offset 6 comes back short with 6; one that
  // starts past the end gives 0 and does not throw.
  EXPECT_EQ(file->read(6, bytes, 8), 6);
  EXPECT_EQ(QByteArray(bytes, 6), "third!");
  EXPECT_EQ(file->read(40, bytes, 8), 0);
}

TEST_F(RealDisk, ReplacesInOneStepAndListsInNameOrder) {
  disk.write(path(u"b.json"_s), "old");
  disk.replace(path(u"b.json"_s), "new");
  disk.write(path(u"a.json"_s), "a");
  disk.createFolder(path(u"c"_s));

  EXPECT_EQ(disk.read(path(u"b.json"_s)), "new");
  EXPECT_FALSE(disk.exists(path(u"b.json.new"_s)));
  const std::vector<FileInfo> listed = disk.list(folder);
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed[0].name, u"a.json"_s);
  EXPECT_EQ(listed[1].name, u"b.json"_s);
  EXPECT_EQ(listed[1].size, 3);
  EXPECT_TRUE(listed[2].isFolder);

  disk.remove(path(u"c"_s));
  // Removing what does not exist is no error, unlike listing or renaming it.
  disk.remove(path(u"never"_s));
  EXPECT_FALSE(disk.exists(path(u"c"_s)));
}

TEST_F(RealDisk, ALockIsHeldAgainstEveryOtherOpenUntilItGoes) {
  auto held = disk.tryLock(path(u"lock"_s));
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(disk.tryLock(path(u"lock"_s)), nullptr);
  // Destroying the lock object is what releases the lock.
  held.reset();
  EXPECT_NE(disk.tryLock(path(u"lock"_s)), nullptr);
}

TEST_F(RealDisk, FailuresNameTheOperationAndThePath) {
  try {
    disk.read(path(u"missing"_s));
    // Without this, a read that returned normally would let the test pass.
    FAIL() << "read a missing file";
  } catch (const FileError& error) {
    EXPECT_TRUE(QString::fromStdString(error.what()).contains(u"missing"_s)) << error.what();
  }
  EXPECT_THROW(disk.list(path(u"missing"_s)), FileError);
  EXPECT_THROW(disk.rename(path(u"missing"_s), path(u"other"_s)), FileError);
}

}  // namespace
}  // namespace kelvaro
