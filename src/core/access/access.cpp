#include "core/access/access.h"

#include <array>
#include <utility>

#include "core/access/permission_keys.h"
#include "core/constants/settings_keys.h"
#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/offline_outbox.h"
#include "data/models/user_model.h"
#include "l10n/app_trans.h"

namespace kelvaro {
namespace {

/// The keys that the older per-user flags decide, when the server granted no list.
bool UserModel::* legacyFlagFor(const QString& permission) {
  using namespace permission;
  static const std::array<std::pair<const QString*, bool UserModel::*>, 14> flags = {{
      {&khataSeeBuyPrice, &UserModel::canSeeBuyPrice},
      {&reportsView, &UserModel::canViewReports},
      {&reportsExport, &UserModel::canDownloadReports},
      {&expensesEdit, &UserModel::canManageExpenses},
      {&settingsEdit, &UserModel::canEditShop},
      {&staffEdit, &UserModel::canManageStaff},
      {&customersOverrideCreditLimit, &UserModel::canOverrideCreditLimit},
      {&expensesView, &UserModel::canManageExpenses},
      {&expensesCreate, &UserModel::canManageExpenses},
      {&expensesDelete, &UserModel::canManageExpenses},
      {&staffView, &UserModel::canManageStaff},
      {&staffCreate, &UserModel::canManageStaff},
      {&staffDelete, &UserModel::canManageStaff},
      {&settingsView, &UserModel::canEditShop},
  }};
  for (const auto& [key, flag] : flags) {
    if (*key == permission) return flag;
  }
  return nullptr;
}

struct RouteRule {
  QLatin1StringView path;
  const QString* permission;
};

/// Longer paths stand before the paths they extend: the first rule that matches wins.
std::span<const RouteRule> routeRules() {
  using namespace permission;
  static const std::array<RouteRule, 32> rules = {{
      {"/khata/accessories/form"_L1, &khataCreate},
      {"/khata/add-shipment"_L1, &khataCreate},
      {"/khata/add"_L1, &khataCreate},
      {"/khata/import"_L1, &khataCreate},
      {"/khata/sell"_L1, &salesCreate},
      {"/khata/purchase-returns"_L1, &khataView},
      {"/edit-phone"_L1, &khataEdit},
      {"/khata"_L1, &khataView},
      {"/pos"_L1, &salesCreate},
      {"/sales"_L1, &salesView},
      {"/installments"_L1, &installmentsView},
      {"/quotation"_L1, &quotationsView},
      {"/repairs/add"_L1, &repairsCreate},
      {"/repairs"_L1, &repairsView},
      {"/reports/ledger"_L1, &customersView},
      {"/reports/profit-loss"_L1, &khataSeeBuyPrice},
      {"/reports/commission"_L1, &khataSeeBuyPrice},
      {"/reports/statements"_L1, &khataSeeBuyPrice},
      {"/reports/stock-insights"_L1, &khataSeeBuyPrice},
      {"/customers"_L1, &customersView},
      {"/reports"_L1, &reportsView},
      {"/accounts/form"_L1, &accountingCreate},
      {"/accounts"_L1, &accountingView},
      {"/vouchers/form"_L1, &accountingCreate},
      {"/vouchers"_L1, &accountingView},
      {"/expenses"_L1, &expensesView},
      {"/reminders"_L1, &followupsView},
      {"/settings/complaints"_L1, &followupsView},
      {"/hrm"_L1, &hrmView},
      {"/settings/staff"_L1, &staffView},
      {"/settings/shop-details"_L1, &settingsView},
      {"/settings/receipt"_L1, &settingsView},
  }};
  return rules;
}

bool covers(QLatin1StringView path, QStringView route) {
  return route.startsWith(path) && (route.size() == path.size() || route[path.size()] == u'/');
}

DovraService* storeIfRegistered() {
  return Services::maybeFind<DovraService>();
}

bool isOwner() {
  const auto* session = Services::maybeFind<AuthService>();
  if (!session) return true;
  const QString& role = session->role().value();
  // Nobody is signed in while the role is empty; the route gates keep such a user on the public pages.
  return role.isEmpty() || role == user_role::owner || role == u"superAdmin";
}

const Value* entryOf(const ValueMap& map, QStringView key) {
  for (const auto& [entryKey, value] : map) {
    if (const auto* text = entryKey.getIf<QString>(); text && *text == key) return &value;
  }
  return nullptr;
}

/// The session's own record: the one it holds when that is still the session's user, else the stored one.
std::shared_ptr<const UserModel> sessionUser() {
  const auto* session = Services::maybeFind<AuthService>();
  if (!session) return nullptr;
  if (const auto& current = session->currentUser().value(); current && current->id == session->userId().value()) {
    return current;
  }
  return currentStaffRecord();
}

/// Calls `visit` with each element of a stored list of keys, as text, until it returns true; whether one did.
template <class Visit>
bool forEachText(const Value& list, Visit visit) {
  if (const auto* texts = list.getIf<QStringList>()) return std::ranges::any_of(*texts, visit);
  if (const auto* values = list.getIf<ValueList>()) {
    return std::ranges::any_of(*values, [&](const Value& value) {
      const auto* text = value.getIf<QString>();
      return visit(text ? *text : describe(value));
    });
  }
  return false;
}

/// The remembered list of keys when it belongs to the signed-in user; null when there is none to go by. Read in
/// place: this runs for every entry of the sidebar.
const Value* grantedList() {
  DovraService* store = storeIfRegistered();
  const auto* session = Services::maybeFind<AuthService>();
  if (!store || !session) return nullptr;

  const Value* stored = store->box(boxes::settings).valueOf(settings_key::myPermissions);
  const auto* grant = stored ? stored->getIf<ValueMap>() : nullptr;
  if (!grant) return nullptr;
  const Value* user = entryOf(*grant, u"user");
  if ((user ? describe(*user) : u"null"_s) != session->userId().value()) return nullptr;

  const Value* list = entryOf(*grant, u"list");
  return list && (list->is<QStringList>() || list->is<ValueList>()) ? list : nullptr;
}

/// Whether the user's role, as the shop's cached roles list it, grants `wanted`; none when the user has no role id
/// or the cache does not hold that role. Lets a cashier signed in without the server keep to the role's keys.
std::optional<bool> grantedByCachedRole(const QString& permission, const QString& wanted) {
  const std::shared_ptr<const UserModel> user = sessionUser();
  if (!user || !user->roleId || !storeIfRegistered()) return std::nullopt;
  const Json cached = OfflineOutbox::readCache(u"roles"_s);
  const Json& roles = json::member(cached, "roles");
  if (!roles.is_array()) return std::nullopt;
  for (const Json& role : roles) {
    const Json& id = json::member(role, "id");
    if (id.is_null() || json::textOf(id) != QString::number(*user->roleId)) continue;
    const Json& keys = json::member(role, "permissions");
    if (!keys.is_array()) return false;
    return std::ranges::any_of(keys, [&](const Json& key) {
      const QString text = json::textOf(key);
      return text == permission || text == wanted;
    });
  }
  return std::nullopt;
}

}  // namespace

bool Access::can(const QString& permission) {
  if (isOwner()) return true;

  if (const Value* list = grantedList()) {
    // No role can grant "customers.create", so whoever may edit parties may add them.
    const QString& wanted = permission == permission::customersCreate ? permission::customersEdit : permission;
    return forEachText(*list, [&](const QString& key) { return key == permission || key == wanted; });
  }

  const auto flag = legacyFlagFor(permission);
  if (!flag) {
    const QString& wanted = permission == permission::customersCreate ? permission::customersEdit : permission;
    return grantedByCachedRole(permission, wanted).value_or(true);
  }
  const std::shared_ptr<const UserModel> user = sessionUser();
  return user && (*user).*flag;
}

bool Access::canSeeCost() {
  return can(permission::khataSeeBuyPrice);
}

bool Access::deny(const QString& permission, UserPrompts& prompts) {
  if (can(permission)) return false;
  try {
    prompts.error("No access"_tr, deniedMessage());
  } catch (...) {
    // The refusal stands even when it cannot be shown.
  }
  return true;
}

QString Access::deniedMessage() {
  return "Your role does not allow this. Ask the shop owner."_tr;
}

void Access::remember(const QString& userId, const std::optional<QStringList>& permissions) {
  DovraService* store = storeIfRegistered();
  if (!store) throw std::logic_error("The store is not open.");
  store->box(boxes::settings)
      .put(settings_key::myPermissions,
           ValueMap{{u"user"_s, userId}, {u"list"_s, permissions ? Value(*permissions) : Value()}});
}

std::optional<QSet<QString>> Access::granted() {
  const Value* list = grantedList();
  if (!list) return std::nullopt;
  QSet<QString> keys;
  forEachText(*list, [&](const QString& key) {
    keys.insert(key);
    return false;
  });
  return keys;
}

std::optional<QString> Access::requiredFor(QStringView route) {
  for (const RouteRule& rule : routeRules()) {
    if (covers(rule.path, route)) return *rule.permission;
  }
  return std::nullopt;
}

bool Access::canOpen(QStringView route) {
  const std::optional<QString> permission = requiredFor(route);
  return !permission || can(*permission);
}

std::shared_ptr<const UserModel> currentStaffRecord() {
  const auto* session = Services::maybeFind<AuthService>();
  DovraService* store = storeIfRegistered();
  if (!session || !store) return nullptr;
  return store->box(boxes::users).get(session->userId().value());
}

}  // namespace kelvaro
