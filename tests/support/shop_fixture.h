#pragma once

#include <QString>

#include "core/services/dovra_service.h"
#include "platform/clock.h"
#include "store/dovra.h"
#include "support/memory_credential_store.h"
#include "support/recording_prompts.h"
#include "support/temporary_folders.h"

namespace kelvaro::test {

/// A shop for one test: a store in a temporary folder with every box open under a test key, registered as the
/// storage service; time standing still at `startTime` until the test moves `clock`; toasts and questions
/// recorded in `prompts`. A test fixture holds one as `shop`; it leaves nothing behind.
///
///   class Till : public testing::Test {
///   protected:
///     test::ShopFixture shop;
///   };
class ShopFixture {
public:
  /// Monday 9 March 2026, 10:00 local time.
  static DateTime startTime();
  /// What the credential store holds as the store key.
  static QByteArray testKey();

  /// Over `files`, which must outlive it. Throws when the store does not open.
  explicit ShopFixture(FileSystem& files = FileSystem::system());
  ShopFixture(const ShopFixture&) = delete;
  ShopFixture& operator=(const ShopFixture&) = delete;
  /// Ends every registered service, then closes the store.
  ~ShopFixture();

  template <BoxValue T>
  Box<T>& box(const StoreBox<T>& which) const {
    return dovra.box(which);
  }
  QString dataDir() { return folders.applicationSupport(); }

  TemporaryFolders folders;
  ManualClock clock{startTime()};
  MemoryCredentialStore credentials;
  RecordingPrompts prompts;
  Dovra root;
  DovraService& dovra;
};

}  // namespace kelvaro::test
