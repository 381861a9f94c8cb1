/*
 * Takes the staff controller through adding, changing and removing staff, online and offline, and
 * checks the users box, the stored PINs, the outbox and the toasts. Someone added offline first
 * lives under a temporary id; flushing the outbox moves the user and their PIN to the server's id.
 * The tests therefore look people up by email, which stays the same throughout. The settings box
 * holds a check value for each PIN under a key made from the user's id.
 */
#include "modules/staff/staff_controller.h"

#include <gtest/gtest.h>

#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/offline_outbox.h"
#include "core/sync/sync_service.h"
#include "modules/auth/auth_notifier.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/recording_prompts.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The owner of a shop on the development server, on the staff page.
class Staff : public testing::Test {
protected:
  Staff()
      : api(Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}))),
        owner(server.createOwner(u"owner@example.com"_s)) {
    test::sessionOf(shop).saveSession(
        {.token = owner.token, .userId = owner.userId, .shopId = owner.shopId, .role = user_role::owner});
  }
  ~Staff() override { Services::clear(); }

  // Gives null when nobody listed has this email, which the tests use to show that someone is
  // gone.
  std::shared_ptr<const UserModel> listed(const QString& email) const {
    for (const auto& user : staff->staffList()) {
      if (user->email == email) return user;
    }
    return nullptr;
  }
  // Reads the check value stored for this user and matches the PIN against it. False also when
  // nothing is stored under the id.
  bool pinWorks(const QString& userId, const QString& pin) const {
    const OptionalText stored = Settings(shop.box(boxes::settings)).get(setting::staffPin(userId));
    return stored && AuthNotifier::pinMatches(*stored, pin);
  }

  // Declaration order matters: the API service and the owner both need the running server, and the
  // controller takes the prompts declared above it.
  test::ShopFixture shop;
  test::DevServer server;
  ApiService& api;
  test::DevServer::Account owner;
  test::RecordingPrompts prompts;
  std::shared_ptr<StaffController> staff = std::make_shared<StaffController>(prompts);
};

TEST_F(Staff, ACashierAddedOfflineIsListedAtOnceAndMovesToTheServersIdWithTheirPin) {
  server.stop();
  // The spaces around the name and the PIN are dropped before storing, so "4321" must match
  // although " 4321 " was typed.
  test::finish(staff->addStaff({.name = u" Bilal "_s, .email = u"bilal@example.com"_s, .pin = u" 4321 "_s}));
  const auto added = listed(u"bilal@example.com"_s);
  ASSERT_NE(added, nullptr);
  // A leading minus marks an id given on this device while the server could not be asked.
  EXPECT_TRUE(added->id.startsWith(u'-'));
  EXPECT_EQ(added->name, u"Bilal"_s);
  EXPECT_TRUE(pinWorks(added->id, u"4321"_s));
  const OptionalText stored = Settings(shop.box(boxes::settings)).get(setting::staffPin(added->id));
  EXPECT_FALSE(stored->contains(u"4321"_s)) << "only a check value is kept";
  EXPECT_TRUE(prompts.toasts.back().message.contains(u"after the next sync"_s));

  server.start();
  // Sends the queued creation. The record then has to leave its old key in the users box, and the
  // PIN has to follow to the new id, or the cashier could no longer use it.
  test::finish(OfflineOutbox::flush());
  staff->loadStaff();
  const auto moved = listed(u"bilal@example.com"_s);
  ASSERT_NE(moved, nullptr);
  EXPECT_FALSE(moved->id.startsWith(u'-'));
  EXPECT_FALSE(shop.box(boxes::users).containsKey(added->id));
  EXPECT_TRUE(pinWorks(moved->id, u"4321"_s));
  // A wrong PIN must fail, or the match above would prove nothing.
  EXPECT_FALSE(pinWorks(moved->id, u"1234"_s));
}

TEST_F(Staff, OneRemovedOfflineStaysRemovedAfterAStaffDownload) {
  test::finish(staff->addStaff({.name = u"Bilal"_s, .email = u"bilal@example.com"_s, .pin = u"4321"_s}));
  const QString id = listed(u"bilal@example.com"_s)->id;
  server.stop();
  test::finish(staff->removeStaff(id));
  EXPECT_EQ(listed(u"bilal@example.com"_s), nullptr);
  server.start();
  // The removal is still waiting in the outbox when the page opens, while the server was never
  // told of it. The download must not bring the user back.
  Services::put(std::make_unique<SyncService>());
  test::finish(staff->open());
  EXPECT_EQ(listed(u"bilal@example.com"_s), nullptr);
  EXPECT_EQ(prompts.toastTitles().back(), u"Removed"_s);
}

TEST_F(Staff, AnIdThatWouldNameAnotherPathChangesThisDeviceOnly) {
  // In a URL path ".." means the parent, so a request built from this id would reach something
  // other than a staff member.
  UserModel odd = test::userOf(u".."_s, user_role::cashier);
  odd.shopId = owner.shopId;
  shop.box(boxes::users).put(odd.id, odd);
  // Compared again at the end: together with the empty outbox it shows that the four changes were
  // neither sent nor queued.
  const qint64 before = server.requests("/staff");
  test::finish(staff->updatePermissions(odd.id, {.canViewReports = true}));
  EXPECT_TRUE(test::finish(staff->assignRole(odd.id, 3, u"Seller"_s)));
  test::finish(staff->resetPin(odd.id, u"9999"_s));
  test::finish(staff->removeStaff(odd.id));
  EXPECT_TRUE(shop.box(boxes::users).get(odd.id)->canViewReports);
  EXPECT_EQ(shop.box(boxes::users).get(odd.id)->roleName, u"Seller"_s);
  // Removal leaves the record in the box and marks it inactive.
  EXPECT_FALSE(shop.box(boxes::users).get(odd.id)->isActive);
  EXPECT_TRUE(pinWorks(odd.id, u"9999"_s));
  EXPECT_EQ(OfflineOutbox::pendingCount(), 0);
  EXPECT_EQ(server.requests("/staff"), before);
}

TEST_F(Staff, AServerRefusalWritesNothingAndSaysWhy) {
  test::finish(staff->addStaff({.name = u"Bilal"_s, .email = u"not an address"_s, .pin = u"4321"_s}));
  EXPECT_EQ(prompts.toasts.back().message, u"The email must be a valid email address."_s);
  // Passes with an empty list or with one that lacks the refused email.
  EXPECT_TRUE(staff->staffList().isEmpty() || !listed(u"not an address"_s));
  EXPECT_FALSE(staff->isLoading().value());
}

}  // namespace
}  // namespace kelvaro
