/*
 * Checks that a signal copes with listeners that destroy another listener's owner, or the signal
 * itself, during a notification.
 */
#include "platform/signal.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

TEST(Signal, ListenerThatGoesDuringANotificationIsNotCalled) {
  Signal<int> signal;
  auto page = std::make_unique<QObject>();
  int heard = 0;
  const Connection closer = signal.connect([&](int value) {
    if (value == 2) page.reset();
  });
  signal.connect(page.get(), [&](int value) { heard += value; });

  signal.notify(1);
  // The closer was connected first and destroys the page, so 2 is not added to the 1 already
  // heard.
  signal.notify(2);
  EXPECT_EQ(heard, 1);
}

TEST(Signal, MayBeDestroyedByItsListener) {
  auto signal = std::make_unique<Signal<>>();
  const Connection first = signal->connect([&] { signal.reset(); });
  const Connection second = signal->connect([] { FAIL(); });
  signal->notify();
}

}  // namespace
}  // namespace kelvaro
