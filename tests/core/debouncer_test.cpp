/*
 * Drives the debouncer with real timers: a test queues actions, runs the event loop past the 300
 * ms delay, and reads from captured variables which action ran and when.
 */
#include "core/util/debouncer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace std::chrono_literals;

/// Lets the event loop run, timers and all, for about `duration`.
void runEventsFor(std::chrono::milliseconds duration) {
  QEventLoop loop;
  QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(Debouncer, RunsTheLastActionOnceThreeHundredMillisecondsAfterABurst) {
  Debouncer debouncer;
  std::vector<int> ran;
  QElapsedTimer clock;
  clock.start();
  qint64 lastCallAt = 0;
  qint64 ranAt = 0;
  for (int call = 1; call <= 5; ++call) {
    lastCallAt = clock.elapsed();
    debouncer.call([&, call] {
      ran.push_back(call);
      ranAt = clock.elapsed();
    });
    // Each 50 ms gap is shorter than the delay, so a new call replaces the one before; the fifth
    // is left waiting.
    if (call < 5) runEventsFor(50ms);
  }
  EXPECT_TRUE(ran.empty());
  runEventsFor(600ms);

  EXPECT_EQ(ran, std::vector{5});
  EXPECT_GE(ranAt - lastCallAt, 300);
  EXPECT_FALSE(debouncer.isPending());
}

TEST(Debouncer, ADisposedActionNeverRunsAndALaterCallStartsAfresh) {
  Debouncer debouncer;
  int ran = 0;
  debouncer.call([&] { ++ran; });
  debouncer.dispose();
  EXPECT_FALSE(debouncer.isPending());
  runEventsFor(450ms);
  EXPECT_EQ(ran, 0);

  // Ten is added, so a total of 11 would show that the disposed action had run too.
  debouncer.call([&] { ran += 10; });
  runEventsFor(450ms);
  EXPECT_EQ(ran, 10);
}

TEST(Debouncer, AnActionMayDestroyItsDebouncer) {
  auto debouncer = std::make_unique<Debouncer>();
  bool ran = false;
  debouncer->call([&] {
    // The closure goes on to use its captures, so the debouncer must keep a running action alive
    // beyond its own end.
    debouncer.reset();  // as a page that closes on its reload would
    ran = true;
  });
  runEventsFor(450ms);
  EXPECT_TRUE(ran);
  EXPECT_EQ(debouncer, nullptr);
}

}  // namespace
}  // namespace kelvaro
