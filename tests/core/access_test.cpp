/*
 * Checks how `Access` decides what the signed-in user may do, which permission a route needs, and
 * that the catalogue of keys agrees with both. The fixture signs a user in, and a test then
 * remembers a grant, caches roles or removes the user's record to choose the source that decides.
 * The tests together show the order of those sources: the role of an owner, then the user's own
 * grant, then the flags and the cached role.
 */
#include "core/access/access.h"

#include <gtest/gtest.h>

#include "core/access/permission_keys.h"
#include "core/sync/offline_outbox.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class AccessChecks : public testing::Test {
protected:
  test::ShopFixture shop;

  // `flags` is a plain function pointer, so a test can pass only a lambda without captures; it
  // changes the user before the sign-in.
  void signInAs(const QString& role, void (*flags)(UserModel&) = [](UserModel&) {}) {
    UserModel user = test::userOf(u"u7"_s, role);
    flags(user);
    test::signIn(shop, user);
  }
};

TEST_F(AccessChecks, TheOwnerNobodyAndASuperAdminMayDoEverythingWhateverTheGrantSays) {
  signInAs(u"cashier"_s);
  // An empty grant would refuse a cashier everything, so each allowed answer below must come from
  // the role.
  Access::remember(u"u7"_s, QStringList{});
  for (const QString& role : {u"owner"_s, u"superAdmin"_s, u""_s}) {
    // The session keeps the user id u7 while its role changes, so the remembered grant still
    // belongs to the user being asked about.
    test::sessionOf(shop).saveSession({.token = u"t"_s, .userId = u"u7"_s, .shopId = u"shop1"_s, .role = role});

    EXPECT_TRUE(Access::can(permission::staffDelete)) << role.toStdString();
    EXPECT_TRUE(Access::canSeeCost()) << role.toStdString();
    EXPECT_TRUE(Access::canOpen(u"/settings/staff")) << role.toStdString();
  }
}

// The test calls neither `signInAs` nor `sessionOf`, so no session has been set up when the
// question is asked.
TEST_F(AccessChecks, WithoutASessionServiceEveryoneIsTheOwner) {
  EXPECT_TRUE(Access::can(permission::hrmPaySalary));
}

TEST_F(AccessChecks, ARememberedGrantIsTheWholeAnswer) {
  // The flag contradicts the grant on purpose: it allows reports, the grant leaves them out, and
  // the grant has to win.
  signInAs(u"cashier"_s, [](UserModel& u) { u.canViewReports = true; });
  Access::remember(u"u7"_s, QStringList{permission::khataView, permission::salesCreate});

  EXPECT_TRUE(Access::can(permission::salesCreate));
  EXPECT_FALSE(Access::can(permission::salesView));
  EXPECT_FALSE(Access::can(permission::reportsView)) << "the user's flag is not asked";
  EXPECT_FALSE(Access::can(permission::customersCreate));
  EXPECT_EQ(Access::granted(), (QSet<QString>{permission::khataView, permission::salesCreate}));
}

// `customersCreate` is not among the keys a role can hold, so the edit key answers for it. Viewing
// is a key of its own and does not come along with editing.
TEST_F(AccessChecks, NoRoleGrantsAddingPartiesSoEditingThemAllowsIt) {
  signInAs(u"cashier"_s);
  Access::remember(u"u7"_s, QStringList{permission::customersEdit});

  EXPECT_TRUE(Access::can(permission::customersCreate));
  EXPECT_FALSE(Access::can(permission::customersView));
}

TEST_F(AccessChecks, WithoutAGrantOfTheirOwnTheUsersFlagsDecide) {
  signInAs(u"cashier"_s, [](UserModel& u) { u.canManageExpenses = true; });
  const auto expectLegacyAnswers = [] {
    EXPECT_TRUE(Access::can(permission::salesReverse)) << "a key that no flag decides is allowed";
    EXPECT_TRUE(Access::can(permission::expensesDelete));
    EXPECT_FALSE(Access::can(permission::staffView));
    EXPECT_FALSE(Access::canSeeCost());
  };

  // A grant remembered for another user must not leak into this one's answers, though it holds the
  // very two keys that are expected to be refused.
  Access::remember(u"someone-else"_s, QStringList{permission::staffView, permission::khataSeeBuyPrice});
  expectLegacyAnswers();
  // `nullopt` means that no grant is known, unlike an empty list, which is a grant of nothing; the
  // flags therefore go on deciding.
  Access::remember(u"u7"_s, std::nullopt);
  expectLegacyAnswers();
  EXPECT_EQ(Access::granted(), std::nullopt);
}

TEST_F(AccessChecks, WithoutAGrantTheUsersCachedRoleDecidesTheKeysNoFlagCovers) {
  signInAs(u"cashier"_s, [](UserModel& u) {
    u.roleId = 4;
    u.canManageExpenses = true;
  });
  // Two roles are cached so that the id has to match: user role 4 gets `khata.delete`, while
  // `sales.reverse` belongs to role 3 and must stay refused.
  OfflineOutbox::writeCache(
      u"roles"_s, Json{{"roles", Json::array({{{"id", 3}, {"permissions", Json::array({"sales.reverse"})}},
                                              {{"id", 4}, {"permissions", Json::array({"khata.delete"})}}})}});

  EXPECT_TRUE(Access::can(permission::khataDelete));
  EXPECT_FALSE(Access::can(permission::salesReverse));
  EXPECT_FALSE(Access::can(permission::hrmPaySalary));
  EXPECT_TRUE(Access::can(permission::expensesDelete)) << "the flags still decide their own keys";

  // A role the cache does not hold leaves the keys allowed, as before.
  signInAs(u"cashier"_s, [](UserModel& u) { u.roleId = 9; });
  // The same key was refused under role 4; role 9 has no entry in the cache, so the answer falls
  // back to allowed.
  EXPECT_TRUE(Access::can(permission::salesReverse));
}

TEST_F(AccessChecks, WithoutTheUsersRecordEveryFlaggedKeyIsRefused) {
  signInAs(u"cashier"_s, [](UserModel& u) { u.canManageStaff = true; });
  // The record is taken out of both the session and the stored box, so that neither can still
  // supply the flag set above.
  test::sessionOf(shop).updateCurrentUser(nullptr);
  shop.box(boxes::users).remove(u"u7"_s);

  EXPECT_FALSE(Access::can(permission::staffView));
  // No flag decides this key, so losing the record does not refuse it.
  EXPECT_TRUE(Access::can(permission::khataEdit));
}

TEST_F(AccessChecks, ARefusalIsToastedOnceAndAnAllowedKeyShowsNothing) {
  signInAs(u"cashier"_s);
  Access::remember(u"u7"_s, QStringList{permission::salesCreate});

  EXPECT_FALSE(Access::deny(permission::salesCreate, shop.prompts));
  EXPECT_TRUE(shop.prompts.toasts.empty());

  EXPECT_TRUE(Access::deny(permission::salesReverse, shop.prompts));
  // An assertion rather than an expectation, because the next lines index the first toast.
  ASSERT_EQ(shop.prompts.toasts.size(), 1u);
  EXPECT_EQ(shop.prompts.toasts[0].kind, ToastKind::error);
  EXPECT_EQ(shop.prompts.toasts[0].title, u"No access"_s);
  EXPECT_EQ(shop.prompts.toasts[0].message, Access::deniedMessage());
}

TEST(AccessRoutes, TheFirstRuleThatCoversARouteGivesItsPermission) {
  // The pairs probe where a rule ends. `/khata/add/phone` falls under the adding rule, but
  // `/khata/addx` does not and gets the wider khata rule; `/posx` likewise is not covered by
  // `/pos` and needs nothing. `/khata/accessories/form` needs the create key although its parent
  // needs only the view key, so the narrower rule has to be met first.
  const std::vector<std::pair<QString, std::optional<QString>>> routes = {
      {u"/khata/accessories"_s, permission::khataView},
      {u"/khata/accessories/form"_s, permission::khataCreate},
      {u"/khata/addx"_s, permission::khataView},
      {u"/khata/add/phone"_s, permission::khataCreate},
      {u"/khata/add-shipment"_s, permission::khataCreate},
      {u"/khata/sell"_s, permission::salesCreate},
      {u"/pos"_s, permission::salesCreate},
      {u"/reports/aging"_s, permission::reportsView},
      {u"/reports/ledger/customers"_s, permission::customersView},
      {u"/reports/profit-loss"_s, permission::khataSeeBuyPrice},
      {u"/repairs/add"_s, permission::repairsCreate},
      {u"/accounts/day-close"_s, permission::accountingView},
      {u"/vouchers/form"_s, permission::accountingCreate},
      {u"/settings/complaints"_s, permission::followupsView},
      {u"/settings/receipt"_s, permission::settingsView},
      {u"/dashboard"_s, std::nullopt},
      {u"/settings"_s, std::nullopt},
      {u"/settings/backup"_s, std::nullopt},
      {u"/posx"_s, std::nullopt},
  };
  for (const auto& [route, permission] : routes)
    EXPECT_EQ(Access::requiredFor(route), permission) << route.toStdString();
}

TEST(PermissionCatalogue, HoldsThe48KeysThatRolesGrantAndEveryKeyTheRoutesNeed) {
  QSet<QString> keys;
  for (const PermissionModule& module : permissionModules()) {
    for (const PermissionAction& action : module.actions) keys.insert(module.permissionOf(action));
  }
  EXPECT_EQ(keys.size(), 48);
  // Since no role can grant this key, a catalogue that listed it would offer a choice the 48 do
  // not include.
  EXPECT_FALSE(keys.contains(permission::customersCreate));

  for (const QString& route : {u"/khata/add"_s, u"/edit-phone"_s, u"/installments"_s, u"/quotation"_s, u"/repairs"_s,
                               u"/customers"_s, u"/reports/commission"_s, u"/accounts/form"_s, u"/expenses"_s,
                               u"/reminders"_s, u"/hrm"_s, u"/settings/staff"_s, u"/settings/shop-details"_s}) {
    // The optional is dereferenced unchecked, so a route added to this list must be one that has a
    // rule.
    EXPECT_TRUE(keys.contains(*Access::requiredFor(route))) << route.toStdString();
  }
}

}  // namespace
}  // namespace kelvaro
