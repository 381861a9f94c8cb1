/*
 * Checks the store against a second process: an open store keeps others out of its folder, and a
 * writer killed in mid-work leaves whole commits behind. Children are made with `fork` and report
 * through their exit status or the signal that ended them. The parent closes its own store before
 * a writer child starts, since an open one holds the folder's lock.
 */
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "store_fixture.h"

namespace kelvaro::test {
namespace {

using namespace std::chrono_literals;
using OtherProcesses = StoreTest;

/// Runs `child` in a forked process and gives its exit status.
int exitStatusOf(const std::function<bool()>& child) {
  const pid_t pid = fork();
  // The child must not return into GoogleTest, and `_exit` also skips the exit handlers copied
  // from the parent.
  if (pid == 0) _exit(child() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(OtherProcesses, StayOutOfAnOpenBoxAndItsFolder) {
  phones();
  const QString lock = pathOf(u"phones.lock"_s);
  EXPECT_EQ(exitStatusOf([&] { return FileSystem::system().tryLock(lock) == nullptr; }), 0);
  EXPECT_EQ(exitStatusOf([&] {
              try {
                Dovra other;
                other.init(folder.path());
              } catch (const FileError&) {
                return true;
              }
              return false;
            }),
            0);

  // Once the store is closed the same call must succeed, which shows that the open store caused
  // the refusal.
  store.reset();
  EXPECT_EQ(exitStatusOf([&] { return FileSystem::system().tryLock(lock) != nullptr; }), 0);
}

/// Books sale after sale, each one a commit over three boxes, until it is killed.
[[noreturn]] void sellUntilKilled(const QString& folder) {
  try {
    Dovra store;
    store.init(folder);
    Box<Value>& sales = store.openBox<Value>(u"sales"_s);
    Box<Value>& counter = store.openBox<Value>(u"counter"_s);
    Box<Value>& totals = store.openBox<Value>(u"totals"_s);
    qint64 n = sales.length();
    for (;;) {
      ++n;
      store.commit([&] {
        // After n = 3 the boxes hold counter 3, three sales and the sum 6, so a commit applied in
        // part shows as a mismatch.
        counter.put("n", n);
        sales.put(n, QString(int(n % 50), u'x'));
        totals.putAll({{"n", n}, {"sum", n * (n + 1) / 2}});
      });
    }
  } catch (...) {
  }
  _exit(2);
}

TEST_F(OtherProcesses, KilledWhileCommittingLeaveEachCommitWholeOrAbsent) {
  store.reset();
  std::mt19937 random(7);
  qint64 before = 0;
  for (int round = 0; round < 5; ++round) {
    const pid_t child = fork();
    if (child == 0) sellUntilKilled(folder.path());
    // 50 to 249 ms, so that the kills land at different points.
    std::this_thread::sleep_for(std::chrono::milliseconds(50 + random() % 200));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself";

    reopen();
    const qint64 n = store->openBox<Value>(u"sales"_s).length();
    EXPECT_GE(n, before);
    EXPECT_EQ(store->openBox<Value>(u"counter"_s).get("n", 0), Value(n));
    EXPECT_EQ(store->openBox<Value>(u"totals"_s).get("n", 0), Value(n));
    EXPECT_EQ(store->openBox<Value>(u"totals"_s).get("sum", 0), Value(n * (n + 1) / 2));
    before = n;
    store.reset();
  }
  EXPECT_GT(before, 0);
}

}  // namespace
}  // namespace kelvaro::test
