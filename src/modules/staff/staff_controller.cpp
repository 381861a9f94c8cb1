#include "modules/staff/staff_controller.h"

#include <stdexcept>

#include "core/access/access.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/services/owner_approval.h"
#include "core/services/refusal_message.h"
#include "core/settings/settings.h"
#include "core/settings/settings_keys.h"
#include "core/sync/offline_outbox.h"
#include "core/sync/sync_service.h"
#include "data/json.h"
#include "data/models/role.h"
#include "l10n/app_trans.h"
#include "platform/stable_sort.h"
#include "store/dovra.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString staffKind = u"staff"_s;

DovraService& store() {
  return Services::find<DovraService>();
}

/// The request path of the user's `tail` ("" or "/reset-pin"); none for an id that would name another path.
std::optional<QString> pathOf(const QString& userId, const QString& tail = {}) {
  const std::optional<QString> segment = pathSegment(userId);
  if (!segment) return std::nullopt;
  return u"/staff/"_s + *segment + tail;
}

/// Known to the server, or to be once its create is sent: the id reads as a whole number.
bool serverKnown(const QString& userId) {
  bool whole = false;
  userId.toLongLong(&whole);
  return whole;
}

/// A flag of the server's answer, else the one of `fallback`, else `otherwise`.
bool flagOf(const Json& details, const std::vector<std::pair<QString, bool>>& fallback, const char* key,
            bool otherwise) {
  if (const Json& value = json::member(details, key); value.is_boolean()) return value.get<bool>();
  for (const auto& [name, on] : fallback) {
    if (name == QLatin1String(key)) return on;
  }
  return otherwise;
}

void setFlags(UserModel& user, const Json& details, const std::vector<std::pair<QString, bool>>& role) {
  user.canSeeBuyPrice = flagOf(details, role, "can_see_buy_price", user.canSeeBuyPrice);
  user.canDownloadReports = flagOf(details, role, "can_download_reports", user.canDownloadReports);
  user.canEditShop = flagOf(details, role, "can_edit_shop", user.canEditShop);
  user.canManageStaff = flagOf(details, role, "can_manage_staff", user.canManageStaff);
  user.canManageExpenses = flagOf(details, role, "can_manage_expenses", user.canManageExpenses);
  user.canViewReports = flagOf(details, role, "can_view_reports", user.canViewReports);
}

OptionalText textOf(const Json& details, const char* key) {
  const Json& value = json::member(details, key);
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_number_integer()) return QString::number(value.get<qint64>());
  return std::nullopt;
}

}  // namespace

StaffController::StaffController(UserPrompts& prompts)
    : prompts_(prompts), staffList_(list<std::shared_ptr<const UserModel>>()), isLoading_(field(false)) {}

QCoro::Task<> StaffController::open() {
  const auto self = shared_from_this();
  if (auto* sync = Services::maybeFind<SyncService>(); sync && OfflineOutbox::isOnline()) {
    try {
      co_await sync->pullStaff();
    } catch (const std::exception&) {
      // The list shows what this device has.
    }
  }
  loadStaff();
}

void StaffController::loadStaff() {
  const QString shopId = Services::find<AuthService>().shopId().value();
  std::vector<std::shared_ptr<const UserModel>> users;
  for (auto& user : store().box(boxes::users).records()) {
    if (user->shopId == shopId && user->isActive) users.push_back(std::move(user));
  }
  stableSort(users, [](const auto& a, const auto& b) {
    if (a->isOwner() != b->isOwner()) return a->isOwner();
    return a->name < b->name;
  });
  staffList_.setValue(std::move(users));
}

std::vector<std::pair<QString, bool>> StaffController::roleFlags(std::optional<qint64> roleId) {
  if (!roleId) return {};
  const Json cached = OfflineOutbox::readCache(u"roles"_s);
  const Json& roles = json::member(cached, "roles");
  if (!roles.is_array()) return {};
  for (const Json& each : roles) {
    try {
      const Role role = Role::fromJson(each);
      if (role.id == *roleId) return role.legacyFlags();
    } catch (const std::exception&) {
      // A role the cache holds in another shape is passed over.
    }
  }
  return {};
}

QCoro::Task<bool> StaffController::addStaff(NewCashier cashier) {
  if (Access::deny(u"staff.create"_s, prompts_)) co_return false;
  const auto self = shared_from_this();
  isLoading_.set(true);
  const QString name = cashier.name.trimmed();
  const QString email = cashier.email.trimmed();
  const QString phone = cashier.phone.value_or(QString()).trimmed();
  const QString pin = cashier.pin.trimmed();
  try {
    const qint64 tempId = OfflineOutbox::newTempId();
    const QString localId = QString::number(tempId);
    Json body = {{"name", name.toStdString()}, {"email", email.toStdString()}};
    if (!phone.isEmpty()) body["phone"] = phone.toStdString();
    if (cashier.roleId) body["role_id"] = *cashier.roleId;
    body["can_see_buy_price"] = cashier.canSeeBuyPrice;
    for (const char* flag :
         {"can_download_reports", "can_edit_shop", "can_manage_staff", "can_manage_expenses", "can_view_reports"}) {
      body[flag] = false;
    }
    body["pin"] = pin.toStdString();
    const QString shopId = Services::find<AuthService>().shopId().value();
    // The cashier is kept here in one commit with the queued create, so that a failure leaves neither.
    const auto keep = [&](const std::optional<Json>& answer) {
      const Json& staff = answer ? json::member(*answer, "staff") : Json();
      const Json details = staff.is_object() ? staff : Json::object();
      const auto role = staff.is_object() ? std::vector<std::pair<QString, bool>>() : roleFlags(cashier.roleId);

      UserModel user;
      user.id = textOf(details, "backend_id").value_or(localId);
      user.shopId = shopId;
      user.name = name;
      user.email = email;
      user.role = user_role::cashier;
      user.phone = phone.isEmpty() ? OptionalText() : OptionalText(phone);
      user.canSeeBuyPrice = cashier.canSeeBuyPrice;
      setFlags(user, details, role);
      user.canOverrideCreditLimit = false;
      const Json& roleId = json::member(details, "role_id");
      user.roleId = roleId.is_number_integer() ? std::optional(roleId.get<qint64>()) : cashier.roleId;
      user.roleName = textOf(details, "role_name");
      if (!user.roleName) user.roleName = cashier.roleName;
      user.isActive = true;
      store().dovra().commit([&] {
        store().box(boxes::users).put(user.id, user);
        Settings(store().box(boxes::settings))
            .put(setting::staffPin(user.id), OptionalText(OwnerApproval::pinCheckValue(pin)));
      });
    };
    const std::optional<Json> answer =
        co_await OfflineOutbox::send(u"post"_s, u"/staff/create-cashier"_s, OfflineOutbox::staffCreateKind,
                                     {.data = body,
                                      .tempId = tempId,
                                      .idPath = u"staff.backend_id"_s,
                                      .extra = Json{{"localId", localId.toStdString()}},
                                      .alongside = keep});
    loadStaff();
    prompts_.info("Staff Added"_tr, answer ? "@v1 can now log in with their PIN."_tr.trParams({{"v1", cashier.name}})
                                           : "@v1 can log in on this device now, and on other devices after the next "
                                             "sync."_tr.trParams({{"v1", cashier.name}}));
    isLoading_.set(false);
    co_return true;
  } catch (const ApiError& error) {
    prompts_.info("Error"_tr, refusalMessage(error, "Failed to add staff."_tr));
  } catch (const std::exception& failure) {
    prompts_.error("Error"_tr, "Failed to add staff: @v1"_tr.trParams({{"v1", QString::fromUtf8(failure.what())}}));
  }
  isLoading_.set(false);
  co_return false;
}

QCoro::Task<> StaffController::resetPin(QString userId, QString pin) {
  if (Access::deny(u"staff.edit"_s, prompts_)) co_return;
  const auto self = shared_from_this();
  const auto user = store().box(boxes::users).get(userId);
  const QString name = user ? user->name : QString();
  Settings settings(store().box(boxes::settings));
  const OptionalText previous = settings.get(setting::staffPin(userId));
  settings.put(setting::staffPin(userId), OptionalText(OwnerApproval::pinCheckValue(pin)));
  if (const auto path = pathOf(userId, u"/reset-pin"_s); path && serverKnown(userId)) {
    try {
      co_await OfflineOutbox::send(u"patch"_s, *path, staffKind, {.data = Json{{"pin", pin.trimmed().toStdString()}}});
    } catch (const ApiError& error) {
      prompts_.info("Warning"_tr, refusalMessage(error, "Could not update PIN on server."_tr));
      co_return;
    } catch (const std::exception&) {
      // Not queued for the server: the old PIN stays here too, so that both keep one PIN.
      Settings(store().box(boxes::settings)).put(setting::staffPin(userId), previous);
      throw;
    }
  }
  prompts_.info("PIN Updated"_tr, "@v1's PIN has been changed"_tr.trParams({{"v1", name}}));
}

QCoro::Task<> StaffController::removeStaff(QString userId) {
  if (Access::deny(u"staff.delete"_s, prompts_)) co_return;
  const auto self = shared_from_this();
  auto& users = store().box(boxes::users);
  const auto user = users.get(userId);
  if (!user) co_return;
  const QString name = user->name;
  users.update(userId, [](UserModel& u) { u.isActive = false; });
  loadStaff();
  if (const auto path = pathOf(userId)) {
    try {
      co_await OfflineOutbox::send(u"delete"_s, *path, staffKind);
    } catch (const std::exception& failure) {
      // Refused by the server, or not queued for it: the user keeps their access here too.
      store().box(boxes::users).update(userId, [](UserModel& u) { u.isActive = true; });
      loadStaff();
      const auto* refused = dynamic_cast<const ApiError*>(&failure);
      prompts_.error("Could not remove"_tr,
                     refused ? refusalMessage(*refused, "The server did not accept it. Try again."_tr).trimmed()
                             : QString::fromUtf8(failure.what()));
      co_return;
    }
  }
  prompts_.info("Removed"_tr, "@v1 has been removed"_tr.trParams({{"v1", name}}));
}

QCoro::Task<> StaffController::updatePermissions(QString userId, StaffFlags flags, std::function<void()> alongside,
                                                 std::function<void()> putBack) {
  if (Access::deny(u"staff.edit"_s, prompts_)) co_return;
  const auto self = shared_from_this();
  auto& users = store().box(boxes::users);
  const auto user = users.get(userId);
  if (!user) co_return;
  const QString name = user->name;
  const auto write = [&](const StaffFlags& rights, const std::function<void()>& withThem) {
    store().dovra().commit([&] {
      store().box(boxes::users).update(userId, [&](UserModel& u) {
        u.canDownloadReports = rights.canDownloadReports;
        u.canEditShop = rights.canEditShop;
        u.canManageExpenses = rights.canManageExpenses;
        u.canManageStaff = rights.canManageStaff;
        u.canSeeBuyPrice = rights.canSeeBuyPrice;
        u.canViewReports = rights.canViewReports;
      });
      if (withThem) withThem();
    });
  };
  const StaffFlags before = {.canDownloadReports = user->canDownloadReports,
                             .canEditShop = user->canEditShop,
                             .canManageExpenses = user->canManageExpenses,
                             .canManageStaff = user->canManageStaff,
                             .canSeeBuyPrice = user->canSeeBuyPrice,
                             .canViewReports = user->canViewReports};
  write(flags, alongside);
  loadStaff();
  if (const auto path = pathOf(userId, u"/permissions"_s); path && serverKnown(userId)) {
    const Json body = {{"can_download_reports", flags.canDownloadReports}, {"can_edit_shop", flags.canEditShop},
                       {"can_manage_expenses", flags.canManageExpenses},   {"can_manage_staff", flags.canManageStaff},
                       {"can_see_buy_price", flags.canSeeBuyPrice},        {"can_view_reports", flags.canViewReports}};
    try {
      co_await OfflineOutbox::send(u"patch"_s, *path, staffKind, {.data = body});
    } catch (const ApiError& error) {
      prompts_.info("Warning"_tr, refusalMessage(error, "Saved here, but the server refused the change."_tr));
      co_return;
    } catch (const std::exception&) {
      // Not queued for the server: the rights and what was saved with them go back here too, so that both agree.
      write(before, putBack);
      loadStaff();
      throw;
    }
  }
  prompts_.info("Permissions Updated"_tr, "@v1's access has been changed"_tr.trParams({{"v1", name}}));
}

QCoro::Task<bool> StaffController::assignRole(QString userId, qint64 roleId, QString roleName) {
  if (Access::deny(u"staff.edit"_s, prompts_)) co_return false;
  const auto self = shared_from_this();
  const auto user = store().box(boxes::users).get(userId);
  if (!user) co_return false;
  const QString name = user->name;
  Json details = Json::object();
  if (const auto path = pathOf(userId, u"/permissions"_s); path && serverKnown(userId)) {
    try {
      const std::optional<Json> answer =
          co_await OfflineOutbox::send(u"patch"_s, *path, staffKind, {.data = Json{{"role_id", roleId}}});
      if (answer && json::member(*answer, "staff").is_object()) details = json::member(*answer, "staff");
    } catch (const ApiError& error) {
      prompts_.info("Error"_tr, refusalMessage(error, "Could not assign that role."_tr));
      co_return false;
    }
  }
  const auto role = details.empty() ? roleFlags(roleId) : std::vector<std::pair<QString, bool>>();
  const bool written = tellingFailure(prompts_, [&] {
    store().box(boxes::users).update(userId, [&](UserModel& u) {
      u.roleId = roleId;
      u.roleName = roleName;
      setFlags(u, details, role);
    });
  });
  if (!written) co_return false;
  loadStaff();
  prompts_.info("Role updated"_tr, "@v1 is now @v2."_tr.trParams({{"v1", name}, {"v2", roleName}}));
  co_return true;
}

}  // namespace kelvaro
