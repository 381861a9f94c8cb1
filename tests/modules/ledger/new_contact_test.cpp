/*
 * Checks addContact() against a fixture shop: what it stores, when it refuses, and what is left
 * after a failed write. A refusal comes back as an error value with a title and message, while a
 * disk failure is thrown. A recording sync counts the requests, which shows that one is made after
 * a successful save and none otherwise.
 */
#include "modules/ledger/new_contact.h"

#include <gtest/gtest.h>

#include "core/services/store_boxes.h"
#include "support/faulty_file_system.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(NewContact, WritesOneTrimmedRecordWithEmptyFieldsAbsentAndAsksForASync) {
  test::ShopFixture shop;
  test::RecordingSync sync;
  // The notes hold nothing but spaces, so they must be stored as absent, just like the CNIC and
  // address not given. Trimming touches the ends alone: the space inside the phone number stays.
  const auto saved = addContact(shop.dovra, u"shop-1"_s, true,
                                {.name = u"  Asif Khan "_s, .phone = u" 0300 1234567 "_s, .notes = u"  "_s}, sync);
  ASSERT_TRUE(saved);
  const auto stored = shop.box(boxes::contacts).get(saved->clientId);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->name, u"Asif Khan"_s);
  EXPECT_EQ(stored->phone, u"0300 1234567"_s);
  EXPECT_EQ(stored->cnic, std::nullopt);
  EXPECT_EQ(stored->address, std::nullopt);
  EXPECT_EQ(stored->notes, std::nullopt);
  EXPECT_EQ(stored->type, u"customer"_s);
  EXPECT_EQ(stored->shopId, u"shop-1"_s);
  EXPECT_FALSE(stored->serverId);
  EXPECT_TRUE(stored->isActive);
  EXPECT_FALSE(stored->isSynced);
  EXPECT_EQ(stored->createdAt, test::ShopFixture::startTime());
  EXPECT_EQ(stored->updatedAt, stored->createdAt);
  EXPECT_EQ(sync.requests, 1);

  // The same name again is another contact.
  const auto again = addContact(shop.dovra, u"shop-1"_s, false, {.name = u"Asif Khan"_s}, sync);
  ASSERT_TRUE(again);
  // Contacts are told apart by client id, not by name, so saving again does not overwrite.
  EXPECT_NE(again->clientId, saved->clientId);
  EXPECT_EQ(again->type, u"supplier"_s);
  EXPECT_EQ(shop.box(boxes::contacts).length(), 2);
}

TEST(NewContact, ANameOfSpacesIsRefusedAndAFailedWriteLeavesNothing) {
  test::FaultyFileSystem disk;
  test::ShopFixture shop{disk};
  test::RecordingSync sync;
  // A phone number does not make up for a blank name.
  const auto refused = addContact(shop.dovra, u"shop-1"_s, true, {.name = u"   "_s, .phone = u"0300"_s}, sync);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().title, u"Name"_s);
  EXPECT_EQ(refused.error().message, u"Name is required"_s);

  disk.failAt(1);
  // The failure reaches the caller as an exception. The zero counts below cover this call and the
  // refused one.
  EXPECT_ANY_THROW((void)addContact(shop.dovra, u"shop-1"_s, true, {.name = u"Asif"_s}, sync));
  EXPECT_EQ(shop.box(boxes::contacts).length(), 0);
  EXPECT_EQ(sync.requests, 0);
}

}  // namespace
}  // namespace kelvaro
