/*
 * Drives the roles controller against a local development server and compares its list, the
 * "roles" cache in the offline outbox, the toasts and the server's request count around each
 * change. The fixture puts the API service in place and signs an owner in before it fetches the
 * controller and loads the list. Tests go offline by stopping the server, and come back by
 * starting it, flushing the outbox and loading again. Others script what /roles answers, or save
 * another session over the first to change the role or the shop.
 */
#include "modules/staff/roles_controller.h"

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/sync/offline_outbox.h"
#include "support/dev_server.h"
#include "support/finish.h"
#include "support/recording_prompts.h"
#include "support/shop_fixture.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

/// The owner of a shop on the development server, with the program's one roles controller.
class Roles : public testing::Test {
protected:
  // The session is saved before the controller is fetched and loaded, so the first list is asked
  // for as the owner. Finishing the load here means no test begins with one still running.
  Roles()
      : api(Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = server.baseUrl()}))),
        owner(server.createOwner(u"owner@example.com"_s)) {
    signInAs(owner, user_role::owner);
    roles = &RolesController::get(prompts);
    test::finish(roles->loadRoles());
  }
  // A destructor's body runs before its members go, so the services are cleared while the server
  // and the shop still stand.
  ~Roles() override { Services::clear(); }

  // Saves over the current session. The role is given apart from the account, so one account can
  // come back with fewer rights.
  void signInAs(const test::DevServer::Account& account, const QString& role) {
    test::sessionOf(shop).saveSession(
        {.token = account.token, .userId = account.userId, .shopId = account.shopId, .role = role});
  }
  QStringList names() const {
    QStringList names;
    for (const Role& role : roles->roles()) names.append(role.name);
    return names;
  }

  // Members are initialised in this order, whatever the constructor's list says: the server must
  // stand before the API service takes its base URL and before the owner is created on it.
  test::ShopFixture shop;
  test::DevServer server;
  ApiService& api;
  test::DevServer::Account owner;
  test::RecordingPrompts prompts;
  RolesController* roles = nullptr;
};

TEST_F(Roles, ARoleMadeOfflineIsListedCachedAndSentOnceOnline) {
  server.stop();
  const QStringList keys{u"sales.view"_s, u"sales.create"_s, u"custom.key"_s};
  // The first text is the description, the second the name. Both are trimmed for the role itself,
  // so the blank description becomes empty and " Seller " becomes "Seller".
  EXPECT_TRUE(test::finish(roles->createRole(u"  "_s, u" Seller "_s, keys)));
  ASSERT_EQ(roles->roles().size(), 1);
  const Role made = roles->roles()[0];
  // A role made offline carries a negative id until the server has given it a real one.
  EXPECT_LT(made.id, 0);
  EXPECT_EQ(made.name, u"Seller"_s);
  EXPECT_EQ(made.description, u""_s);
  EXPECT_EQ(made.memberCount, 0);
  // Two of the three sales keys in the catalogue are held, hence 2 of 3. The custom key changes no
  // count, but it must stay among the permissions, as the last line of this test checks.
  const auto sales = std::ranges::find(made.moduleCounts, u"sales"_s, [](const auto& each) { return each.first; });
  ASSERT_NE(sales, made.moduleCounts.end());
  EXPECT_EQ(sales->second, (ModuleCount{.have = 2, .total = 3})) << "keys outside the catalogue count nowhere";
  EXPECT_EQ(prompts.toasts.back().message, u"Role \" Seller \" created."_s) << "the name as typed";
  EXPECT_EQ(Role::fromJson(OfflineOutbox::readCache(u"roles"_s)["roles"][0]), made);

  // Copies a role that the server does not know yet, so the outbox has to carry both creations.
  test::finish(roles->duplicateRole(made));
  EXPECT_EQ(names(), (QStringList{u"Seller"_s, u"Seller (copy)"_s}));

  server.start();
  // Flushing comes before loading: the server has to hold both roles before its list is asked for.
  test::finish(OfflineOutbox::flush());
  test::finish(roles->loadRoles());
  EXPECT_EQ(names(), (QStringList{u"Seller"_s, u"Seller (copy)"_s}));
  // The names are the same before and after the sync, so the positive ids are what shows that the
  // list now holds the server's roles.
  for (const Role& role : roles->roles()) EXPECT_GT(role.id, 0);
  EXPECT_TRUE(roles->roles()[0].permissions.contains(u"custom.key"_s));
}

TEST_F(Roles, OnlineChangesTakeTheServersRoleAndRefusalsChangeNothing) {
  ASSERT_TRUE(test::finish(roles->createRole(u"Front desk"_s, u"Cashier"_s, {u"sales.view"_s})));
  const Role cashier = roles->roles()[0];
  EXPECT_GT(cashier.id, 0);
  ASSERT_TRUE(test::finish(roles->updateRole(cashier, {}, u"Senior cashier"_s, {u"sales.view"_s, u"sales.create"_s})));
  ASSERT_EQ(roles->roles().size(), 1);
  EXPECT_EQ(roles->roles()[0].name, u"Senior cashier"_s);
  EXPECT_EQ(roles->roles()[0].permissions.size(), 2);

  // Taken before the refused creation, so that a write to the cache would show even if the list in
  // memory stayed the same.
  const Json cachedBefore = OfflineOutbox::readCache(u"roles"_s);
  EXPECT_FALSE(test::finish(roles->createRole({}, u"   "_s, {})));
  EXPECT_EQ(prompts.toasts.back().message, u"The name field is required."_s);
  EXPECT_EQ(roles->roles().size(), 1);
  EXPECT_EQ(OfflineOutbox::readCache(u"roles"_s), cachedBefore);
  // The loading flag has to drop after a refusal as well as after a success.
  EXPECT_FALSE(roles->isLoading().value());
}

TEST_F(Roles, AnAnswerWithoutRolesEmptiesTheListAndNoAnswerLeavesIt) {
  ASSERT_TRUE(test::finish(roles->createRole({}, u"Cashier"_s, {})));
  server.stop();
  // With the server stopped and the cache entry gone, a load has nothing to read, and the role
  // already in memory must survive it.
  OfflineOutbox::removeCache(u"roles"_s);
  test::finish(roles->loadRoles());
  EXPECT_EQ(roles->roles().size(), 1) << "offline with nothing cached";
  server.start();
  // An answer that arrives but has no "roles" counts as an empty list, unlike no answer at all.
  server.answer("/roles", Json::object(), 200, 1);
  test::finish(roles->loadRoles());
  EXPECT_TRUE(roles->roles().isEmpty());
  // A role without an id cannot be read, so this load ends in the error toast.
  server.answer("/roles", Json{{"roles", {{{"name", "no id"}}}}}, 200, 1);
  test::finish(roles->loadRoles());
  EXPECT_EQ(prompts.toasts.back().message, u"Could not load roles."_s);
}

TEST_F(Roles, ARoleThatALoadAlreadyListedIsNotListedTwice) {
  // A load asked before the role was made answers after the server made it: the list holds it when the creation's
  // own answer comes.
  const Json made{{"id", 7}, {"name", "Cashier"}};
  server.answer("/roles", Json{{"roles", {made}}}, 200, 1);
  test::finish(roles->loadRoles());
  // The creation is answered with id 7, which the list already holds. Adding it without comparing
  // ids would give two entries.
  server.answer("/roles", Json{{"role", made}}, 200, 1);
  ASSERT_TRUE(test::finish(roles->createRole({}, u"Cashier"_s, {})));
  ASSERT_EQ(roles->roles().size(), 1);
  EXPECT_EQ(roles->roles()[0].id, 7);
}

TEST_F(Roles, AUserWhoMayOnlyViewHrCannotCreateEditOrCopyARole) {
  ASSERT_TRUE(test::finish(roles->createRole({}, u"Cashier"_s, {u"sales.view"_s})));
  // The same account returns as a cashier whose remembered permissions hold just hrm.view: enough
  // to load the roles, not to change them.
  signInAs(owner, user_role::cashier);
  Access::remember(owner.userId, QStringList{u"hrm.view"_s});
  test::finish(roles->loadRoles());
  const Role cashier = roles->roles()[0];
  const Json cached = OfflineOutbox::readCache(u"roles"_s);
  // Counted after the load, so that a request sent by one of the refused changes would raise it.
  const int sent = server.requests("/roles");

  EXPECT_FALSE(test::finish(roles->createRole({}, u"Boss"_s, {u"staff.edit"_s})));
  EXPECT_FALSE(test::finish(roles->updateRole(cashier, {}, u"Cashier"_s, {u"staff.edit"_s})));
  test::finish(roles->duplicateRole(cashier));
  EXPECT_EQ(server.requests("/roles"), sent);
  // Offline, a creation would normally go to the outbox and the cache, so the refusal has to come
  // before both.
  server.stop();
  EXPECT_FALSE(test::finish(roles->createRole({}, u"Boss"_s, {u"staff.edit"_s}))) << "nor queued offline";
  EXPECT_EQ(OfflineOutbox::pendingCount(), 0);
  EXPECT_EQ(OfflineOutbox::readCache(u"roles"_s), cached);
  ASSERT_EQ(roles->roles().size(), 1);
  EXPECT_EQ(roles->roles()[0], cashier);
}

TEST_F(Roles, SigningInToAnotherShopShowsAndCachesThatShopsRoles) {
  ASSERT_TRUE(test::finish(roles->createRole({}, u"First shop's role"_s, {})));
  const auto second = server.createOwner(u"second@example.com"_s, u"Second Mobiles"_s);
  // Posted straight to the server with the second owner's token, so the controller can learn of
  // this role only by loading.
  server.call("POST", "/roles", Json{{"name", "Second shop's role"}}, second.token);

  signInAs(second, user_role::owner);
  // Checked before any load: the change of session alone has to empty the list.
  EXPECT_TRUE(roles->roles().isEmpty()) << "the first shop's roles are gone at once";
  test::finish(roles->loadRoles());
  EXPECT_EQ(names(), QStringList{u"Second shop's role"_s});

  ASSERT_TRUE(test::finish(roles->createRole({}, u"Another"_s, {})));
  const Json cached = OfflineOutbox::readCache(u"roles"_s);
  // The loaded role and the new one make two; a role left over from the first shop would make
  // three.
  ASSERT_EQ(cached["roles"].size(), 2u);
  EXPECT_EQ(cached["roles"][0]["name"], "Second shop's role");
  EXPECT_EQ(cached["roles"][1]["name"], "Another");
}

}  // namespace
}  // namespace kelvaro
