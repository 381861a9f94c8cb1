/*
 * Keeps the list of staff roles for the session's current shop, and creates, edits and duplicates
 * them through the offline outbox. A load fetches through the outbox under one cache key. A change
 * first passes a permission check, then is sent with a callback that merges the resulting role
 * into the list and writes that list to the same cache key. The visible list is replaced only
 * after the send has returned. Each operation notes the shop id at its start and leaves the list,
 * the cache and the success message alone if the session has moved to another shop meanwhile.
 */
#include "modules/staff/roles_controller.h"

#include <exception>

#include "core/access/access.h"
#include "core/access/permission_keys.h"
#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "core/services/api_service.h"
#include "core/services/auth_service.h"
#include "core/services/refusal_message.h"
#include "core/sync/offline_outbox.h"
#include "l10n/app_trans.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

const QString roleKind = u"role"_s;
// Shared by the fetch in loadRoles and the write in cached. Both must use the same key and the
// same {"roles": [...]} shape, or a cached change could not be read back by a load.
const QString rolesCacheKey = u"roles"_s;

// Gives an empty string when no session service is registered, which loadRoles takes as nothing to
// load.
QString sessionShop() {
  const auto* session = Services::maybeFind<AuthService>();
  return session ? session->shopId().value() : QString();
}

// Description comes before name here, as in createRole and updateRole. Both are plain strings, so
// swapped arguments would still compile.
Json bodyOf(const QString& description, const QString& name, const QStringList& permissions) {
  Json body = {{"name", name.trimmed().toStdString()}};
  if (!description.trimmed().isEmpty()) body["description"] = description.trimmed().toStdString();
  body["permissions"] = json::of(permissions);
  return body;
}

/// The role of the server's answer, when it holds one.
std::optional<Role> answeredRole(const std::optional<Json>& answer) {
  if (!answer) return std::nullopt;
  const Json& role = json::member(*answer, "role");
  // An answer without a role object counts as no role, so callers fall back to the one built from
  // what was entered.
  if (!role.is_object()) return std::nullopt;
  return Role::fromJson(role);
}

}  // namespace

RolesController::RolesController(UserPrompts& prompts)
    : prompts_(prompts), roles_(list<Role>()), isLoading_(field(false)) {}

RolesController& RolesController::get(UserPrompts& prompts) {
  // Once a controller is registered it is returned as it is, and the prompts passed by a later
  // call are ignored.
  if (auto* found = Services::maybeFind<RolesController>()) return *found;
  return Services::put(std::make_unique<RolesController>(prompts));
}

void RolesController::onInit() {
  AppService::onInit();
  if (const auto* session = Services::maybeFind<AuthService>()) {
    // Another shop's roles must neither be shown nor written into this shop's cache.
    shopChanged_ = session->shopId().changed().connect([this] {
      // Cleared before the load, since the load is asynchronous and the former shop's roles would
      // stay visible until it answered.
      roles_.clear();
      loadRoles();
    });
  }
  loadRoles();
}

std::vector<Role> RolesController::assignableRoles() const {
  std::vector<Role> assignable;
  for (const Role& role : roles_) {
    // Owner roles are left out; other system roles stay in the list.
    if (!role.isOwner) assignable.push_back(role);
  }
  return assignable;
}

// Tallies the given permissions per module, in catalogue order. A module with four actions of
// which the list grants two gives total 4 and have 2. A module with none granted still gets an
// entry, and a permission no module knows is not counted.
std::vector<std::pair<QString, ModuleCount>> RolesController::countsOf(const QStringList& permissions) {
  std::vector<std::pair<QString, ModuleCount>> counts;
  for (const PermissionModule& module : permissionModules()) {
    ModuleCount count{.total = qint64(module.actions.size())};
    for (const PermissionAction& action : module.actions) {
      if (permissions.contains(module.permissionOf(action))) ++count.have;
    }
    counts.emplace_back(module.key, count);
  }
  return counts;
}

bool RolesController::stillFor(const QString& shopId) const {
  return sessionShop() == shopId;
}

QCoro::Task<> RolesController::loadRoles() {
  const QString shopId = sessionShop();
  if (shopId.isEmpty()) co_return;
  try {
    const std::optional<Json> answer = co_await OfflineOutbox::fetch(u"/roles"_s, rolesCacheKey);
    // Without an answer, or after a shop change, the list stays as it is rather than being
    // emptied.
    if (!answer || !stillFor(shopId)) co_return;
    std::vector<Role> roles;
    const Json& list = json::member(*answer, "roles");
    // A missing list is accepted and shows no roles; any other type is an error.
    if (!list.is_null() && !list.is_array()) throw JsonTypeError("\"roles\" should be a list");
    if (list.is_array()) {
      for (const Json& each : list) roles.push_back(Role::fromJson(each));
    }
    roles_.setValue(std::move(roles));
  } catch (const std::exception&) {
    if (stillFor(shopId)) prompts_.info("Error"_tr, "Could not load roles."_tr);
  }
}

// Returns the merged list without showing it; the caller does that once the send has succeeded.
// With roles 3 and 5 listed, a new role 5 takes the old one's place, while a role 6 goes to the
// end.
std::vector<Role> RolesController::cached(const Role& role, std::optional<qint64> replacing) const {
  std::vector<Role> roles = roles_.value();
  // A load that was asked before this change can answer after it, already holding the role: it is then replaced,
  // not listed twice.
  const qint64 matching = replacing.value_or(role.id);
  bool found = false;
  for (Role& each : roles) {
    if (each.id != matching) continue;
    each = role;
    found = true;
  }
  if (!found) roles.push_back(role);
  Json list = Json::array();
  for (const Role& each : roles) list.push_back(each.toJson());
  OfflineOutbox::writeCache(rolesCacheKey, Json{{"roles", std::move(list)}});
  return roles;
}

QCoro::Task<bool> RolesController::createRole(QString description, QString name, QStringList permissions) {
  if (Access::deny(permission::staffCreate, prompts_)) co_return false;
  const QString shopId = sessionShop();
  // Set only after the permission check, so that early return needs no reset; every later way out
  // clears it.
  isLoading_.set(true);
  try {
    const qint64 tempId = OfflineOutbox::newTempId();
    // The roles listed once it is made, cached in one commit with it when it is queued.
    std::optional<std::vector<Role>> listed;
    const auto keep = [&](const std::optional<Json>& answer) {
      // Leaves `listed` empty, so nothing is cached and the code after the send skips the list and
      // the message.
      if (!stillFor(shopId)) return;
      listed = cached(answeredRole(answer).value_or(Role{
                          .id = tempId,
                          .name = name.trimmed(),
                          .description = description.trimmed(),
                          .permissions = permissions,
                          .moduleCounts = countsOf(permissions),
                      }),
                      std::nullopt);
    };
    // The callback refers to locals of this coroutine, which stay alive in its frame while the
    // send is awaited.
    co_await OfflineOutbox::send(
        u"post"_s, u"/roles"_s, roleKind,
        {.data = bodyOf(description, name, permissions), .tempId = tempId, .idPath = u"role.id"_s, .alongside = keep});
    isLoading_.set(false);
    // Still true after a shop change, because the write itself went through.
    if (!stillFor(shopId) || !listed) co_return true;
    roles_.setValue(std::move(*listed));
    prompts_.info("Added"_tr, "Role \"@v1\" created."_tr.trParams({{"v1", name}}));
    co_return true;
  } catch (const ApiError& error) {
    isLoading_.set(false);
    prompts_.info("Error"_tr, refusalMessage(error, "Could not create the role."_tr));
    co_return false;
  } catch (const std::exception& failure) {
    // Neither sent nor queued, or not kept here with it: the store failed.
    isLoading_.set(false);
    tellFailedWrite(prompts_, failure);
    co_return false;
  }
}

QCoro::Task<bool> RolesController::updateRole(Role role, QString description, QString name, QStringList permissions) {
  if (Access::deny(permission::staffEdit, prompts_)) co_return false;
  const QString shopId = sessionShop();
  isLoading_.set(true);
  try {
    std::optional<std::vector<Role>> listed;
    const auto keep = [&](const std::optional<Json>& answer) {
      if (!stillFor(shopId)) return;
      // The owner and system flags and the member count are not part of the edit, so they are
      // carried over from the old role. The module counts are worked out again from the new
      // permissions.
      listed = cached(answeredRole(answer).value_or(Role{
                          .id = role.id,
                          .name = name.trimmed(),
                          .description = description.trimmed(),
                          .isSystem = role.isSystem,
                          .isOwner = role.isOwner,
                          .permissions = permissions,
                          .memberCount = role.memberCount,
                          .moduleCounts = countsOf(permissions),
                      }),
                      role.id);
    };
    co_await OfflineOutbox::send(u"put"_s, u"/roles/"_s + QString::number(role.id), roleKind,
                                 {.data = bodyOf(description, name, permissions), .alongside = keep});
    isLoading_.set(false);
    if (!stillFor(shopId) || !listed) co_return true;
    roles_.setValue(std::move(*listed));
    prompts_.info("Saved"_tr, "Role \"@v1\" updated."_tr.trParams({{"v1", name}}));
    co_return true;
  } catch (const ApiError& error) {
    isLoading_.set(false);
    prompts_.info("Error"_tr, refusalMessage(error, "Could not save the role."_tr));
    co_return false;
  } catch (const std::exception& failure) {
    // Neither sent nor queued, or not kept here with it: the store failed.
    isLoading_.set(false);
    tellFailedWrite(prompts_, failure);
    co_return false;
  }
}

QCoro::Task<> RolesController::duplicateRole(Role role) {
  if (Access::deny(permission::staffCreate, prompts_)) co_return;
  const QString shopId = sessionShop();
  try {
    const qint64 tempId = OfflineOutbox::newTempId();
    std::optional<std::vector<Role>> listed;
    const auto keep = [&](const std::optional<Json>& answer) {
      if (!stillFor(shopId)) return;
      // The fallback copy of "Cashier" is named "Cashier (copy)". It keeps the permissions and
      // their counts, but the flags and member count are left at their defaults.
      listed = cached(answeredRole(answer).value_or(Role{
                          .id = tempId,
                          .name = role.name + u" (copy)"_s,
                          .description = role.description,
                          .permissions = role.permissions,
                          .moduleCounts = role.moduleCounts,
                      }),
                      std::nullopt);
    };
    // No body is given; the path alone names the role to copy.
    co_await OfflineOutbox::send(u"post"_s, u"/roles/"_s + QString::number(role.id) + u"/duplicate"_s, roleKind,
                                 {.tempId = tempId, .idPath = u"role.id"_s, .alongside = keep});
    if (!stillFor(shopId) || !listed) co_return;
    roles_.setValue(std::move(*listed));
    prompts_.info("Copied"_tr, "Duplicated \"@v1\"."_tr.trParams({{"v1", role.name}}));
  } catch (const ApiError& error) {
    prompts_.info("Error"_tr, refusalMessage(error, "Could not duplicate the role."_tr));
  } catch (const std::exception& failure) {
    tellFailedWrite(prompts_, failure);
  }
}

}  // namespace kelvaro
