#pragma once

#include <QString>
#include <QTest>
#include <cstddef>

#include <gtest/gtest.h>

#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro::test {

// Made before the shop that writes through it.
struct FailingDisk {
  FaultyFileSystem files;
};

/// A shop whose disk fails on demand, its owner signed in. Each test fails the first write of one box file under a
/// page's action, and then finds the error toast, no toast of success and the box as it was.
class FailedWrite : protected FailingDisk, public testing::Test {
protected:
  FailedWrite() { signIn(shop, userOf(QStringLiteral("owner"), QStringLiteral("owner"))); }

  /// The next write to a file of `box` fails.
  void failNextWriteOf(const QString& box) {
    files.onlyOn(box);
    files.failAt(1);
  }
  /// The failed write was told as an error, and nothing was told as done since `from`. A loaded machine may take a
  /// while over a write that goes aside, so its telling is waited for.
  void expectToldAsFailedSince(std::size_t from) {
    static_cast<void>(QTest::qWaitFor([&] { return files.faulted() && shop.prompts.toasts.size() > from; }, 10'000));
    EXPECT_TRUE(files.faulted());
    ASSERT_GT(shop.prompts.toasts.size(), from) << "no toast";
    for (std::size_t each = from; each < shop.prompts.toasts.size(); ++each) {
      EXPECT_NE(shop.prompts.toasts[each].kind, ToastKind::success) << shop.prompts.toasts[each].title.toStdString();
    }
    EXPECT_EQ(shop.prompts.toasts.back().kind, ToastKind::error);
    files.failAt(0);
  }

  ShopFixture shop{files};
  RecordingSync sync;
};

}  // namespace kelvaro::test
