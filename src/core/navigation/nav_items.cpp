/*
 * Keeps the navigation entries in one ordered table and answers from it what a user may see and
 * which title, parent and breadcrumb a location has. The groups are slices of that table, cut by a
 * separate list of sizes, so the two must change together. An entry shows only when the shop's
 * switches, the user's rights and the access check for its path all agree. Titles of other pages
 * come from a second table, which is asked first; what neither table names falls to the entry with
 * the longest covering path, then to the dashboard.
 */
#include "core/navigation/nav_items.h"

#include <array>
#include <utility>

#include "core/access/access.h"
#include "core/branches/branches.h"
#include "core/navigation/module_catalog.h"
#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "data/models/shop_model.h"
#include "data/models/user_model.h"

namespace kelvaro {

namespace {

using namespace Qt::StringLiterals;

// The leaves of `NavItems::all`, in its order. The groups are runs of it, so they are counted here.
constexpr qsizetype fixedLeavesBefore = 3;  // "/dashboard", "/today", "/khata"
// One size for each heading in `groups()`, in the same order. They add up to 33; with the 3
// entries before them that makes 36 of the 37 entries, and the last one, settings, stays outside
// the groups.
constexpr std::array<qsizetype, 8> groupSizes = {5, 6, 1, 5, 9, 4, 2, 1};

// The blank lines in the table mark the group borders. An entry added to a group needs that
// group's size raised too, or each later group starts one entry early. The module key of an entry
// need not match its heading: aging stands among the financial entries but obeys the customers
// module.
const std::vector<NavLeaf>& leaves() {
  namespace module = module_key;
  namespace page = page_key;
  static const std::vector<NavLeaf> all = {
      {route::dashboard, "dashboard"_L1, "navDashboard"_tr, {}, {}},
      {route::today, "today"_L1, "navToday"_tr, {}, {}},
      {route::khata, "menu_book"_L1, "navKhata"_tr, module::khata, page::khataList},

      {route::khataPurchases, "shopping_cart"_L1, "navPurchases"_tr, module::khata, page::khataPurchases},
      {route::khataPurchaseReturns, "assignment_returned"_L1, "Purchase Returns"_tr, module::khata,
       page::khataPurchaseReturns},
      {route::khataModels, "category"_L1, "navModels"_tr, module::khata, page::khataModels},
      {route::khataBranchTransfers, "swap_horiz"_L1, "navBranchTransfers"_tr, module::khata, page::khataBranchTransfers,
       NavRule::shopHasBranches},
      {route::khataAccessories, "headphones"_L1, "navAccessories"_tr, module::khata, page::khataAccessories},

      {route::pos, "point_of_sale"_L1, "navPos"_tr, module::sales, page::salesPos},
      {route::sales, "sell"_L1, "navSales"_tr, module::sales, page::salesList},
      {route::salesInvoices, "receipt_long"_L1, "navInvoices"_tr, module::sales, page::salesInvoices},
      {route::salesWarranty, "verified_user"_L1, "navWarranty"_tr, module::sales, page::salesWarranty},
      {route::salesReturns, "assignment_return"_L1, "Sale Returns"_tr, module::sales, page::salesReturns},
      {route::quotation, "request_quote"_L1, "navQuotation"_tr, module::quotations, page::quotationsList},

      {route::repairs, "build"_L1, "navRepairs"_tr, module::repairs, page::repairsList},

      {route::reports, "bar_chart"_L1, "navReports"_tr, module::reports, page::reportsList, NavRule::reportsTab},
      {route::reportsCenter, "dashboard_customize"_L1, "navReportCenter"_tr, module::reports, page::reportsCenter,
       NavRule::reportsTab},
      {route::reportsCustom, "tune"_L1, "navCustomReports"_tr, module::reports, page::reportsCustom,
       NavRule::reportsTab},
      {route::reportsCommission, "percent"_L1, "navCommission"_tr, module::reports, page::reportsCommission},
      {route::reportsStockInsights, "insights"_L1, "navStockInsights"_tr, module::reports, page::reportsStockInsights,
       NavRule::reportsTab},

      {route::reportsAging, "hourglass_bottom"_L1, "navAging"_tr, module::customers, page::customersAging},
      {route::accounts, "account_balance"_L1, "navAccounts"_tr, module::accounting, page::accountingAccounts},
      {route::vouchers, "receipt"_L1, "navVouchers"_tr, module::accounting, page::accountingVouchers},
      {route::accountsPayables, "payments"_L1, "navPayables"_tr, module::accounting, page::accountingPayables},
      {route::accountsCheques, "money"_L1, "navCheques"_tr, module::accounting, page::accountingCheques},
      {route::accountsLoans, "handshake"_L1, "navLoans"_tr, module::accounting, page::accountingLoans},
      {route::accountsTransfer, "sync_alt"_L1, "navAccountTransfer"_tr, module::accounting, page::accountingTransfer},
      {route::reportsStatements, "assessment"_L1, "navStatements"_tr, module::accounting, page::accountingStatements},
      {route::expenses, "account_balance_wallet"_L1, "navExpenses"_tr, module::expenses, page::expensesList,
       NavRule::expenses},

      {route::reportsLedgerCustomers, "people"_L1, "navCustomers"_tr, module::customers, page::customersList},
      {route::reportsLedgerSuppliers, "local_shipping"_L1, "navSuppliers"_tr, module::customers,
       page::customersSuppliers},
      {route::customersImport, "upload_file"_L1, "navImportParties"_tr, module::customers, page::customersImport},
      {route::settingsStaff, "badge"_L1, "navStaff"_tr, module::staff, {}, NavRule::staffManagement},

      {route::reminders, "notifications"_L1, "navReminders"_tr, module::followups, page::followupsReminders},
      {route::settingsComplaints, "feedback"_L1, "navDemands"_tr, module::followups, page::followupsDemands},

      {route::hrm, "groups"_L1, "navHrm"_tr, module::hrm, page::hrmList, NavRule::ownerOnly},

      {route::settings, "settings"_L1, "navSettings"_tr, module::settings, {}},
  };
  return all;
}

// Found by position, so this entry must stay third in the table.
const NavLeaf& khataLeaf() {
  return leaves()[2];
}

// Found by position, so this entry must stay first. It is the last resort for titles and
// breadcrumbs.
const NavLeaf& dashboardLeaf() {
  return leaves()[0];
}

/// The titles of the pages that are no sidebar entry.
const std::vector<std::pair<QString, AppTrans>>& subPageLabels() {
  static const std::vector<std::pair<QString, AppTrans>> labels = {
      {route::khataDetail, "pagePhoneDetail"_tr},
      {route::khataSell, "pageSellPhone"_tr},
      {route::khataAdd, "pageAddPurchase"_tr},
      {route::quotationManual, "pageManualQuotation"_tr},
      {route::editPhone, "pageEditPhone"_tr},
      {route::installmentsDetail, "pageQistDetail"_tr},
      {route::installmentsEdit, "pageEditQist"_tr},
      {route::khataEditSale, "pageEditSale"_tr},
      {route::reportsLedgerPerson, "pageStatement"_tr},
      {route::accountsDayClose, "pageDayClose"_tr},
      {route::khataAccessoriesForm, "pageProductForm"_tr},
      {route::accountsAuditLog, "pageAuditLog"_tr},
      {route::reportsProfitLoss, "pageProfitLoss"_tr},
      {route::khataImport, "pageImportStock"_tr},
      {route::settingsBackup, "pageBackup"_tr},
      {route::dashboardAllActions, "pageAllActions"_tr},
      {route::settingsProfile, "pageProfile"_tr},
      {route::settingsReceipt, "pageReceiptSettings"_tr},
      {route::settingsNotifications, "pageNotifications"_tr},
      {route::settingsShopDetails, "pageShopDetails"_tr},
  };
  return labels;
}

// Compares whole paths, so a location with anything appended to a listed path finds no title here.
std::optional<AppTrans> subPageLabelOf(const QString& route) {
  for (const auto& [path, label] : subPageLabels()) {
    if (path == route) return label;
  }
  return std::nullopt;
}

/// The phone pages that live outside "/khata" but go back to it.
bool returnsToKhata(const QString& path) {
  return path == route::editPhone || path == route::installmentsDetail || path == route::installmentsEdit ||
         path == route::khataEditSale;
}

/// Whether `path` is the location or the location begins with it followed by "/".
bool covers(const QString& path, const QString& location) {
  // "/khata" covers "/khata/x" but not "/khatabook". Once the location is known to start with the
  // path, a different size means a longer location, so the index below is within it.
  if (!location.startsWith(path)) return false;
  return location.size() == path.size() || location[path.size()] == u'/';
}

}  // namespace

// The user and the branch flag are read once, now, while `canOpen` asks `Access` anew at each
// call. Without a session there is no user, and without a store no branches.
NavAudience NavAudience::current() {
  const auto* session = Services::maybeFind<AuthService>();
  auto* store = Services::maybeFind<DovraService>();
  return {
      .user = session ? session->currentUser().value() : nullptr,
      .shopHasBranches = store && Branches::isEnabled(*store),
      .canOpen = [](const QString& path) { return Access::canOpen(path); },
  };
}

// An entry without a module, such as the dashboard, has no switch and is always enabled, as is
// every entry while there is no shop. One with a module but no page, such as staff, follows the
// module's switch; the others follow their page's.
bool NavLeaf::enabledFor(const ShopModel* shop) const {
  if (!shop || !moduleKey) return true;
  if (!pageKey) return shop->moduleEnabled(*moduleKey);
  return shop->pageEnabled(*pageKey, *moduleKey);
}

bool NavLeaf::visibleFor(const UserModel* user, bool shopHasBranches) const {
  // The rules that ask about rights need a user, so their entries stay hidden while there is none.
  switch (rule) {
    case NavRule::always:
      return true;
    case NavRule::shopHasBranches:
      return shopHasBranches;
    case NavRule::reportsTab:
      return user && user->canAccessReportsTab();
    case NavRule::expenses:
      return user && user->canAccessExpenses();
    case NavRule::staffManagement:
      return user && user->canAccessStaffManagement();
    case NavRule::ownerOnly:
      return user && user->isOwner();
  }
  // Reached only by a value that matches no case; such an entry is hidden.
  return false;
}

std::span<const NavLeaf> NavItems::all() {
  return leaves();
}

std::span<const NavGroup> NavItems::groups() {
  static const std::vector<NavGroup> groups = [] {
    const std::array<std::pair<AppTrans, QLatin1StringView>, 8> headings = {{
        {"navGroupPurchase"_tr, "inventory_2"_L1},
        {"navGroupSale"_tr, "storefront"_L1},
        {"navGroupRepairs"_tr, "handyman"_L1},
        {"navGroupReports"_tr, "analytics"_L1},
        {"navGroupFinancials"_tr, "account_balance"_L1},
        {"navGroupPeople"_tr, "groups"_L1},
        {"navGroupFollowUps"_tr, "event_note"_L1},
        {"navGroupHrm"_tr, "work"_L1},
    }};
    std::vector<NavGroup> built;
    // The first group takes the entries at index 3 to 7, the second those at 8 to 13, and so on.
    // `first` requires that many entries to remain, so sizes adding up to more than the table
    // holds would be undefined behaviour.
    std::span<const NavLeaf> rest = NavItems::all().subspan(fixedLeavesBefore);
    for (size_t i = 0; i < headings.size(); ++i) {
      const auto size = size_t(groupSizes[i]);
      // The group refers to entries of the table and copies none, so an entry has the same address
      // here as in `all()`.
      built.push_back({headings[i].first, headings[i].second, rest.first(size)});
      rest = rest.subspan(size);
    }
    return built;
  }();
  return groups;
}

std::vector<const NavLeaf*> NavItems::visibleLeaves(const NavAudience& audience, const ShopModel* shop) {
  // Stops at the first refusal, so `canOpen` is asked only about entries that passed both other
  // checks. It must hold a callable.
  const auto shows = [&](const NavLeaf& leaf) {
    return leaf.enabledFor(shop) && leaf.visibleFor(audience.user.get(), audience.shopHasBranches) &&
           audience.canOpen(leaf.path);
  };
  std::vector<const NavLeaf*> visible;
  // Khata is the one entry outside the groups that is offered here; dashboard, today and settings
  // are never in the result. The pointers lead into the static table and outlive both arguments.
  if (shows(khataLeaf())) visible.push_back(&khataLeaf());
  for (const NavGroup& group : groups()) {
    for (const NavLeaf& leaf : group.leaves) {
      if (shows(leaf)) visible.push_back(&leaf);
    }
  }
  return visible;
}

// Only an exact match counts as an entry, so an unknown path, or one below an entry, is a
// sub-page.
bool NavItems::isSubPage(const QString& path) {
  if (path == route::dashboard) return false;
  return std::ranges::none_of(all(), [&](const NavLeaf& leaf) { return leaf.path == path; });
}

const NavLeaf* NavItems::leafForLocation(const QString& location) {
  const NavLeaf* best = nullptr;
  for (const NavLeaf& leaf : all()) {
    // The longest path wins whatever the table order: where "/a" and "/a/b" both cover a location,
    // "/a/b" is taken. The result stays null when nothing covers it.
    if (covers(leaf.path, location) && (!best || leaf.path.size() > best->path.size())) best = &leaf;
  }
  return best;
}

QString NavItems::parentRouteFor(const QString& path) {
  // Must come before the search by prefix, which knows nothing of this exception. An entry's own
  // path covers itself and so comes back unchanged.
  if (returnsToKhata(path)) return route::khata;
  const NavLeaf* leaf = leafForLocation(path);
  return leaf ? leaf->path : route::dashboard;
}

AppTrans NavItems::labelKeyForRoute(const QString& route) {
  // The exact title goes first, as the search below would give a sub-page the title of the entry
  // that covers it.
  if (const auto label = subPageLabelOf(route)) return *label;
  if (const NavLeaf* leaf = leafForLocation(route)) return leaf->labelKey;
  return dashboardLeaf().labelKey;
}

// An entry in a group gives the group and the page, and an entry outside the groups gives itself
// alone. Any other route gives the entry that holds it and then its own title.
std::vector<AppTrans> NavItems::breadcrumbKeysFor(const QString& route) {
  // A page named as what holds it ("HR" in the group "HR") is named once.
  const auto trail = [](AppTrans outer, AppTrans page) -> std::vector<AppTrans> {
    // Different keys can translate to the same words, so the texts are compared as well; the
    // length of the trail can therefore depend on the language.
    if (outer == page || outer.tr() == page.tr()) return {page};
    return {outer, page};
  };
  const std::optional<AppTrans> subPageLabel = subPageLabelOf(route);
  if (!subPageLabel && !isSubPage(route)) {
    for (const NavGroup& group : groups()) {
      for (const NavLeaf& leaf : group.leaves) {
        if (leaf.path == route) return trail(group.labelKey, labelKeyForRoute(route));
      }
    }
    // Reached by entries that belong to no group, such as the dashboard.
    return {labelKeyForRoute(route)};
  }
  const NavLeaf* parent = leafForLocation(route);
  // Needed only when no entry covers the route: a phone page that returns to khata then finds the
  // khata entry, and any other route the dashboard.
  if (!parent) parent = leafForLocation(parentRouteFor(route));
  if (!parent) parent = &dashboardLeaf();
  // A route without a title of its own gets the label of its covering entry, which equals the
  // parent's, so `trail` shortens the result to one name.
  return trail(parent->labelKey, subPageLabel.value_or(labelKeyForRoute(route)));
}

}  // namespace kelvaro
