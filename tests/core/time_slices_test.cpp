#include "core/util/time_slices.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <vector>

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace std::chrono_literals;

/// Two slices that each end at once, and note `number` in `resumed` after each pause.
QCoro::Task<> twoSlices(std::vector<int>* resumed, int number) {
  TimeSlices slices(0ms);
  for (int slice = 0; slice < 2; ++slice) {
    if (slices.due()) co_await slices.pause();
    resumed->push_back(number);
  }
}

// Three jobs whose slices ran out together: had each its own timer, all three would go on in one turn of the event
// loop, and the window would wait for the three slices at once.
TEST(TimeSlices, LetOnePausedSliceGoOnAtEachTurn) {
  std::vector<int> resumed;
  std::vector<QCoro::Task<>> jobs;
  for (int number = 1; number <= 3; ++number) jobs.push_back(twoSlices(&resumed, number));
  ASSERT_TRUE(resumed.empty());

  QElapsedTimer waited;
  waited.start();
  while (resumed.size() < 6 && waited.elapsed() < 5'000) {
    const size_t before = resumed.size();
    QCoreApplication::processEvents();
    ASSERT_LE(resumed.size(), before + 1);
  }
  // The one that has waited longest first.
  EXPECT_EQ(resumed, (std::vector{1, 2, 3, 1, 2, 3}));
}

/// Three slices, each noted in `order` by its number; the second starts `window`.
QCoro::Task<> startingTheWindow(std::vector<int>* order, QTimer* window) {
  TimeSlices slices(0ms);
  for (int slice = 1; slice <= 3; ++slice) {
    if (slices.due()) co_await slices.pause();
    order->push_back(slice);
    if (slice == 2) window->start();
  }
}

// What came due while a slice ran, such as the window's painting, goes before the next slice: two slices back to back
// would keep the window waiting for both.
TEST(TimeSlices, LetWhatFellDueDuringASliceGoFirst) {
  std::vector<int> order;
  QTimer window;
  window.setSingleShot(true);
  window.setInterval(0);
  QObject::connect(&window, &QTimer::timeout, [&order] { order.push_back(0); });
  QCoro::Task<> job = startingTheWindow(&order, &window);

  QElapsedTimer waited;
  waited.start();
  while (order.size() < 4 && waited.elapsed() < 5'000) QCoreApplication::processEvents();
  EXPECT_EQ(order, (std::vector{1, 2, 0, 3}));
}

}  // namespace
}  // namespace kelvaro
