/*
 * Checks that the sidebar's entries, the module catalogue and the routes agree, and that the rules
 * for showing an entry work one by one. The first tests compare the fixed tables. The `Sidebar`
 * fixture then builds a `NavAudience` by hand from a user, a branch flag and a set of refused
 * routes, and passes it with a shop to `NavItems::visibleLeaves`. A later test takes the audience
 * from the signed-in session, so that stored grants and branches decide. Exact counts and
 * positions are asserted, so adding or moving an entry means changing numbers here.
 */
#include "core/navigation/nav_items.h"

#include <QSet>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/branches/branches.h"
#include "core/navigation/module_catalog.h"
#include "core/navigation/routes.h"
#include "data/models/shop_model.h"
#include "data/models/user_model.h"
#include "support/signed_in.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

std::vector<std::string> keysOf(const std::vector<AppTrans>& labels) {
  std::vector<std::string> keys;
  for (const AppTrans& label : labels) keys.emplace_back(label.source());
  return keys;
}

TEST(ModuleCatalog, ListsThirteenModulesAndTheirPagesInOrder) {
  // The lists are compared element by element, so a module that only changes its place fails here
  // too.
  EXPECT_EQ(allModuleKeys(), (QStringList{u"khata"_s, u"sales"_s, u"installments"_s, u"quotations"_s, u"repairs"_s,
                                          u"customers"_s, u"accounting"_s, u"expenses"_s, u"reports"_s, u"followups"_s,
                                          u"hrm"_s, u"staff"_s, u"settings"_s}));
  const QStringList& pages = allPageKeys();
  EXPECT_EQ(pages.size(), 33);
  EXPECT_EQ(pages.front(), u"khata.list"_s);
  EXPECT_EQ(pages.back(), u"hrm.list"_s);
  EXPECT_EQ(QSet<QString>(pages.begin(), pages.end()).size(), pages.size());
  for (const ModuleInfo& module : moduleCatalog()) {
    // The flag is compared both ways: it must be true for these two modules and false for the
    // other eleven.
    EXPECT_EQ(module.alwaysOn, module.key == u"staff"_s || module.key == u"settings"_s) << module.key.toStdString();
    for (const PageInfo& page : module.pages) EXPECT_EQ(moduleOfPage(page.key), module.key);
  }
  EXPECT_EQ(moduleOfPage(u"reports.stock_insights"_s), u"reports"_s);
  // A key without a dot gives itself back, while the one above gives the part before its dot.
  EXPECT_EQ(moduleOfPage(u"installments"_s), u"installments"_s);
  // The marker is the page key with a minus sign in front; in a shop's module list it takes that
  // page out of a module that is on.
  EXPECT_EQ(offMarkerOf(u"sales.invoices"_s), u"-sales.invoices"_s);
}

TEST(NavItems, HasThirtySevenDistinctLeavesEachOnTheCatalogue) {
  const auto all = NavItems::all();
  // ASSERT ends the test on a wrong count, because index 36 below could otherwise read past the
  // end.
  ASSERT_EQ(all.size(), 37u);
  EXPECT_EQ(all[0].path, route::dashboard);
  EXPECT_EQ(all[1].path, route::today);
  EXPECT_EQ(all[2].path, route::khata);
  EXPECT_EQ(all[36].path, route::settings);
  QSet<QString> paths;
  for (const NavLeaf& leaf : all) {
    paths.insert(leaf.path);
    if (leaf.pageKey) {
      EXPECT_TRUE(allPageKeys().contains(*leaf.pageKey)) << leaf.path.toStdString();
      EXPECT_EQ(moduleOfPage(*leaf.pageKey), leaf.moduleKey) << leaf.path.toStdString();
    }
  }
  EXPECT_EQ(paths.size(), 37);

  std::vector<std::string> headings;
  size_t grouped = 0;
  for (const NavGroup& group : NavItems::groups()) {
    headings.emplace_back(group.labelKey.source());
    grouped += group.leaves.size();
  }
  EXPECT_EQ(headings,
            (std::vector<std::string>{"navGroupPurchase", "navGroupSale", "navGroupRepairs", "navGroupReports",
                                      "navGroupFinancials", "navGroupPeople", "navGroupFollowUps", "navGroupHrm"}));
  // With 37 leaves in all, four stand outside the groups.
  EXPECT_EQ(grouped, 33u);
  // Index 5 is the sixth heading above, "navGroupPeople".
  EXPECT_EQ(NavItems::groups()[5].leaves.back().path, route::settingsStaff);
}

TEST(NavItems, EachReturnsRegisterIsAnEntryOfItsGroupWithItsRoutesRight) {
  const auto pathsOf = [](const NavGroup& group) {
    QStringList paths;
    for (const NavLeaf& leaf : group.leaves) paths.append(leaf.path);
    return paths;
  };
  EXPECT_TRUE(pathsOf(NavItems::groups()[0]).contains(route::khataPurchaseReturns));
  EXPECT_TRUE(pathsOf(NavItems::groups()[1]).contains(route::salesReturns));
  for (const QString& path : {route::khataPurchaseReturns, route::salesReturns}) {
    EXPECT_FALSE(NavItems::isSubPage(path));
    EXPECT_EQ(NavItems::parentRouteFor(path), path);
    // The two keys are the group's heading and the entry's own label; a leaf shown without a
    // heading, such as khata, gives one.
    EXPECT_EQ(NavItems::breadcrumbKeysFor(path).size(), 2u);
  }

  // The two registers need different rights, so a cashier can see one and not the other, as in the
  // session test below.
  EXPECT_EQ(Access::requiredFor(route::khataPurchaseReturns), permission::khataView);
  EXPECT_EQ(Access::requiredFor(route::salesReturns), permission::salesView);
}

/// A shop, the people in it and the routes they may open, as the sidebar sees them.
class Sidebar : public testing::Test {
protected:
  ShopModel shop;
  std::shared_ptr<const UserModel> owner = user(user_role::owner);
  std::shared_ptr<const UserModel> cashier = user(user_role::cashier);
  QSet<QString> closedRoutes;  // what Access would refuse
  bool branches = true;

  // The id is the role, so two users of one role share an id. The permission flags keep their
  // defaults until a test sets them on the result, which is not const for that reason.
  static std::shared_ptr<UserModel> user(const QString& role) {
    auto made = std::make_shared<UserModel>();
    made->id = role;
    made->role = role;
    return made;
  }

  QStringList visibleTo(const std::shared_ptr<const UserModel>& who) const { return visibleTo(who, &shop); }
  QStringList visibleTo(const std::shared_ptr<const UserModel>& who, const ShopModel* in) const {
    // `canOpen` refuses only what is in `closedRoutes`, so while that is empty the result depends
    // on the user, the branch flag and the shop alone.
    const NavAudience audience{
        .user = who,
        .shopHasBranches = branches,
        .canOpen = [this](const QString& path) { return !closedRoutes.contains(path); },
    };
    QStringList paths;
    for (const NavLeaf* leaf : NavItems::visibleLeaves(audience, in)) paths.append(leaf->path);
    return paths;
  }
};

TEST_F(Sidebar, AShopWithEveryModuleOnShowsTheOwnerEveryEntryButTheFixedOnes) {
  // A null shop must give the same result as one with every module on. The casts give both
  // elements one type, without which the type of the braced list can't be deduced.
  for (const ShopModel* everyModuleOn :
       {static_cast<const ShopModel*>(&shop), static_cast<const ShopModel*>(nullptr)}) {
    const QStringList paths = visibleTo(owner, everyModuleOn);
    // 37 leaves less the three checked below.
    EXPECT_EQ(paths.size(), 34);
    EXPECT_EQ(paths.front(), route::khata);
    EXPECT_FALSE(paths.contains(route::dashboard));
    EXPECT_FALSE(paths.contains(route::today));
    EXPECT_FALSE(paths.contains(route::settings));
  }
}

TEST_F(Sidebar, ASwitchedOffPageHidesOnlyItsEntry) {
  // "khata" is on and none of its pages is named without a marker, so all of them show except the
  // one marked off. "settings" is on as well, yet its own entry stays out.
  shop.enabledModules = QStringList{u"khata"_s, offMarkerOf(page_key::khataAccessories), u"staff"_s, u"settings"_s};
  EXPECT_EQ(visibleTo(owner), (QStringList{route::khata, route::khataPurchases, route::khataPurchaseReturns,
                                           route::khataModels, route::khataBranchTransfers, route::settingsStaff}));
}

TEST_F(Sidebar, AModuleListThatNamesAPageShowsOnlyTheNamedPagesAndThoseThatFollowTheModule) {
  // Naming one page limits the module to named pages, so the khata list, purchase returns and
  // models go. Transfers and accessories stay without being named. The staff entry is missing too:
  // this list doesn't have "staff".
  shop.enabledModules = QStringList{u"khata"_s, page_key::khataPurchases};
  EXPECT_EQ(visibleTo(owner),
            (QStringList{route::khataPurchases, route::khataBranchTransfers, route::khataAccessories}));
  branches = false;
  EXPECT_EQ(visibleTo(owner), (QStringList{route::khataPurchases, route::khataAccessories}));
}

TEST_F(Sidebar, EachRuleDecidesForItsOwnEntries) {
  struct Case {
    const char* who;
    std::shared_ptr<const UserModel> user;
    QString path;
    bool shown;
  };
  const auto reporter = user(u"manager"_s);
  reporter->canViewReports = true;
  const auto staffHead = user(u"manager"_s);
  staffHead->canManageStaff = true;
  staffHead->canManageExpenses = true;
  staffHead->canViewReports = true;
  // The shop has every module on and no route is closed, so each row is decided by the entry's own
  // rule. Commission is open to a cashier, while the other report pages listed are not. The rows
  // that expect false catch a rule that has grown too wide.
  const std::vector<Case> cases = {
      {"cashier", cashier, route::reports, false},
      {"cashier", cashier, route::reportsCenter, false},
      {"cashier", cashier, route::reportsCustom, false},
      {"cashier", cashier, route::reportsStockInsights, false},
      {"cashier", cashier, route::reportsCommission, true},
      {"cashier", cashier, route::expenses, false},
      {"cashier", cashier, route::settingsStaff, false},
      {"cashier", cashier, route::khataBranchTransfers, true},
      {"reporter", reporter, route::reports, true},
      {"reporter", reporter, route::reportsStockInsights, true},
      {"staff head", staffHead, route::settingsStaff, true},
      {"staff head", staffHead, route::expenses, true},
      {"staff head", staffHead, route::hrm, false},  // HR is the owner's alone, whatever the flags say
      {"owner", owner, route::hrm, true},
      {"nobody", nullptr, route::reports, false},
      {"nobody", nullptr, route::hrm, false},
      {"nobody", nullptr, route::khataBranchTransfers, true},  // the branch rule asks nobody
      {"nobody", nullptr, route::pos, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(visibleTo(c.user).contains(c.path), c.shown) << c.who << " " << c.path.toStdString();
  }
}

TEST_F(Sidebar, OneBranchHidesTransfersFromEveryoneAndARefusedRouteHidesItsEntry) {
  branches = false;
  EXPECT_FALSE(visibleTo(owner).contains(route::khataBranchTransfers));
  // Closing khata itself doesn't take its neighbours along: purchases is judged by its own route
  // and stays.
  closedRoutes = {route::reportsCommission, route::khata};
  const QStringList paths = visibleTo(cashier);
  EXPECT_FALSE(paths.contains(route::reportsCommission));
  EXPECT_FALSE(paths.contains(route::khata));
  EXPECT_TRUE(paths.contains(route::khataPurchases));
}

TEST(SidebarOfTheSession, FollowsTheGrantOfTheSignedInUserAndTheBranches) {
  test::ShopFixture shop;
  const UserModel cashier = test::userOf(u"u2"_s, user_role::cashier);
  test::signIn(shop, cashier);
  Access::remember(cashier.id, QStringList{permission::khataView, permission::salesCreate});
  // The audience is built anew on each call, so a changed grant or an added branch shows up in the
  // next result.
  const auto paths = [] {
    QStringList shown;
    for (const NavLeaf* leaf : NavItems::visibleLeaves(NavAudience::current(), nullptr)) shown.append(leaf->path);
    return shown;
  };
  // Sale returns need "sales.view", which this cashier lacks.
  EXPECT_EQ(paths(), (QStringList{route::khata, route::khataPurchases, route::khataPurchaseReturns, route::khataModels,
                                  route::khataAccessories, route::pos}));
  // Until a branch is added, transfers stay hidden although this cashier may view khata.
  ASSERT_TRUE(Branches::add(shop.dovra, u"Saddar"_s));
  EXPECT_TRUE(paths().contains(route::khataBranchTransfers));
  // The second grant replaces the first and isn't added to it: `khataView` is gone, and the
  // purchase returns with it.
  Access::remember(cashier.id, QStringList{permission::salesView});
  EXPECT_TRUE(paths().contains(route::salesReturns));
  EXPECT_FALSE(paths().contains(route::khataPurchaseReturns));
}

TEST(NavItems, FindsEachRoutesLeafParentTitleAndBreadcrumb) {
  struct Case {
    QString route;
    QString leaf;  // empty: none
    QString parent;
    std::vector<std::string> breadcrumb;
  };
  // A page without an entry of its own belongs to one above it, as the phone's detail page does to
  // khata. Leaf and parent can differ: `editPhone` has no leaf, yet khata is its parent. A route
  // that fits nowhere falls back to the dashboard with no leaf. "/khatax" is such a route: it only
  // resembles khata, so matching on the leading letters alone would be wrong.
  const std::vector<Case> cases = {
      {route::reportsLedgerCustomers,
       route::reportsLedgerCustomers,
       route::reportsLedgerCustomers,
       {"navGroupPeople", "navCustomers"}},
      {route::reportsLedgerPerson, route::reports, route::reports, {"navReports", "pageStatement"}},
      {route::accountsDayClose, route::accounts, route::accounts, {"navAccounts", "pageDayClose"}},
      {route::installmentsSetup, {}, route::dashboard, {"navDashboard"}},
      {route::khataDetail, route::khata, route::khata, {"navKhata", "pagePhoneDetail"}},
      {route::editPhone, {}, route::khata, {"navKhata", "pageEditPhone"}},
      {route::reportsAging, route::reportsAging, route::reportsAging, {"navGroupFinancials", "navAging"}},
      {route::settingsStaff, route::settingsStaff, route::settingsStaff, {"navGroupPeople", "navStaff"}},
      {route::dashboard, route::dashboard, route::dashboard, {"navDashboard"}},
      {route::khata, route::khata, route::khata, {"navKhata"}},
      {route::settingsBackup, route::settings, route::settings, {"navSettings", "pageBackup"}},
      {route::repairsAdd, route::repairs, route::repairs, {"navRepairs"}},
      {route::hrm, route::hrm, route::hrm, {"navHrm"}},
      {route::repairs, route::repairs, route::repairs, {"navRepairs"}},
      {u"/khatax"_s, {}, route::dashboard, {"navDashboard"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route.toStdString());
    const NavLeaf* leaf = NavItems::leafForLocation(c.route);
    EXPECT_EQ(leaf ? leaf->path : QString(), c.leaf);
    EXPECT_EQ(NavItems::parentRouteFor(c.route), c.parent);
    EXPECT_EQ(keysOf(NavItems::breadcrumbKeysFor(c.route)), c.breadcrumb);
  }
  EXPECT_EQ(NavItems::labelKeyForRoute(route::accountsAuditLog).source(), "pageAuditLog");
  EXPECT_EQ(NavItems::labelKeyForRoute(u"/nowhere"_s).source(), "navDashboard");
  EXPECT_FALSE(NavItems::isSubPage(route::dashboard));
  // A route with its own entry is no sub-page, even where its name puts it under another one.
  EXPECT_FALSE(NavItems::isSubPage(route::settingsStaff));
  EXPECT_TRUE(NavItems::isSubPage(route::khataDetail));
}

}  // namespace
}  // namespace kelvaro
