/*
 * Checks the owner's PIN: its format, the salted digest kept in the settings box, the lock after
 * wrong tries and a change that fails half-way. Most tests go through `setPin` and `verify` on one
 * `OwnerApproval`, which counts wrong tries from call to call, so the order of calls matters. The
 * fixture's clock is moved by hand to age a lock.
 */
#include "core/services/owner_approval.h"

#include <gtest/gtest.h>

#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "support/faulty_file_system.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class OwnerPin : public testing::Test {
protected:
  test::ShopFixture shop;
  OwnerApproval approval{shop.dovra};

  Box<Value>& settings() { return shop.box(boxes::settings); }
};

TEST(OwnerPinDigest, IsTheIteratedDigestOfTheSaltTextAndThePin) {
  // The stored hash is this digest, so a change in how it is made would no longer match the PINs
  // already set.
  EXPECT_EQ(OwnerApproval::digest(u"c2FsdHNhbHRzYWx0", u"1234"), u"gR8hDGxd95nqapOfHWXplllSshwoKMyte2YbPlvEvm4="_s);
}

TEST(OwnerPinDigest, AcceptsFourToEightDigitsOnly) {
  for (const QStringView pin : {u"0000", u"12345678"})
    EXPECT_TRUE(OwnerApproval::isValidPin(pin)) << pin.toString().toStdString();
  // The last one has four digits, but they aren't ASCII digits.
  for (const QStringView pin : {u"123", u"123456789", u"12a4", u"12 4", u"", u"١٢٣٤"}) {
    EXPECT_FALSE(OwnerApproval::isValidPin(pin)) << pin.toString().toStdString();
  }
}

TEST_F(OwnerPin, IsSetVerifiedChangedAndTurnedOff) {
  EXPECT_FALSE(approval.isEnabled());
  EXPECT_TRUE(approval.verify(u"anything")) << "no PIN, nothing to check";

  EXPECT_EQ(approval.setPin(u"12a4"), refuse("Use 4 to 8 digits."_tr));
  EXPECT_FALSE(settings().containsKey(u"owner_pin_salt"_s));

  ASSERT_TRUE(approval.setPin(u"2468"));
  EXPECT_TRUE(approval.isEnabled());
  const QString salt = settings().get(u"owner_pin_salt"_s)->as<QString>();
  const QString hash = settings().get(u"owner_pin_hash"_s)->as<QString>();
  EXPECT_EQ(salt.size(), 16);
  EXPECT_EQ(hash, OwnerApproval::digest(salt, u"2468"));
  EXPECT_FALSE(approval.verify(u"1357"));
  EXPECT_TRUE(approval.verify(u"2468"));

  ASSERT_TRUE(approval.setPin(u"2468"));
  EXPECT_NE(settings().get(u"owner_pin_salt"_s)->as<QString>(), salt);
  EXPECT_NE(settings().get(u"owner_pin_hash"_s)->as<QString>(), hash) << "a fresh salt every time";

  approval.clear();
  EXPECT_FALSE(approval.isEnabled());
  EXPECT_FALSE(settings().containsKey(u"owner_pin_salt"_s));
  EXPECT_TRUE(approval.verify(u"0000"));
}

TEST_F(OwnerPin, TheFifthWrongTryInARowLocksEveryTryFor30Seconds) {
  ASSERT_TRUE(approval.setPin(u"2468"));
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(approval.verify(u"1111"));
  EXPECT_TRUE(approval.verify(u"2468")) << "the right PIN starts the count again";
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(approval.verify(u"1111"));
  EXPECT_EQ(approval.lockedSeconds(), 0);

  EXPECT_FALSE(approval.verify(u"1111"));
  EXPECT_EQ(approval.lockedSeconds(), 30);
  // 30 less 29.5 leaves 0.5 s, reported as 0. Going back one second leaves 1.5 s, reported as 1,
  // and the try made there is refused without making the lock longer. One second forward leaves
  // 0.5 s again, where `verify` already accepts the right PIN.
  shop.clock.advance(29s + 500ms);
  EXPECT_EQ(approval.lockedSeconds(), 0) << "rounded down";
  shop.clock.advance(-1s);
  EXPECT_FALSE(approval.verify(u"2468")) << "locked, even for the right PIN";
  EXPECT_EQ(approval.lockedSeconds(), 1);

  shop.clock.advance(1s);
  EXPECT_TRUE(approval.verify(u"2468"));
}

TEST_F(OwnerPin, ANewPinEndsALock) {
  ASSERT_TRUE(approval.setPin(u"2468"));
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(approval.verify(u"1111"));
  ASSERT_TRUE(approval.setPin(u"1357"));
  EXPECT_EQ(approval.lockedSeconds(), 0);
  EXPECT_TRUE(approval.verify(u"1357"));
}

TEST(OwnerPinOnAFailingDisk, AChangeThatFailsAnywhereLeavesTheOldPinInForce) {
  test::TemporaryFolders folders;
  test::MemoryCredentialStore credentials;
  test::FaultyFileSystem disk;
  Dovra root;
  DovraService store(root, credentials, disk);
  ASSERT_TRUE(store.initDovra(folders.applicationSupport()));
  OwnerApproval approval(store);
  ASSERT_TRUE(approval.setPin(u"2468"));

  // Fail each file operation of the change in turn, until the change no longer reaches the failing one.
  int failures = 0;
  // The loop has no fixed end: once n is past the last file operation of `setPin`, no fault occurs
  // and the break is taken with the new PIN in force.
  for (int n = 1;; ++n) {
    disk.failAt(n);
    try {
      ASSERT_TRUE(approval.setPin(u"1357"));
    } catch (const FileError&) {
      ++failures;
      // The wrong PIN goes first and the right one after it, which starts the count of wrong tries
      // again; otherwise five failing rounds would set off the lock.
      EXPECT_FALSE(approval.verify(u"1357")) << "failure at operation " << n;
      EXPECT_TRUE(approval.verify(u"2468")) << "failure at operation " << n;
      continue;
    }
    if (!disk.faulted()) break;
    // A fault that the store rode out: the change went through, so put the old PIN back for the next round.
    ASSERT_TRUE(approval.verify(u"1357"));
    // Zero switches the faults off, so that none strikes while the old PIN is put back.
    disk.failAt(0);
    ASSERT_TRUE(approval.setPin(u"2468"));
  }
  disk.failAt(0);
  // Without a single failure the loop would have proved nothing.
  EXPECT_GT(failures, 0);
  EXPECT_TRUE(approval.verify(u"1357"));
}

}  // namespace
}  // namespace kelvaro
