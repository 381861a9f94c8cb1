#pragma once

#include <memory>
#include <optional>

#include "data/json.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

namespace user_role {
inline const QString owner = u"owner"_s;
inline const QString cashier = u"cashier"_s;  ///< The staff role of cashiers made on this device.
}  // namespace user_role

/// One user of a shop, the owner or a staff member, with the permission flags of the older per-user scheme.
/// Stored under its server `id`.
struct UserModel : DovraObject {
  QString id;
  QString shopId;
  QString name;
  QString email;
  QString role;  ///< "owner", or the name of a staff role.
  bool canSeeBuyPrice = false;
  bool isActive = true;
  OptionalText phone;
  bool canDownloadReports = false;
  bool canEditShop = false;
  bool canManageStaff = false;
  bool canManageExpenses = false;
  bool canViewReports = false;
  bool canOverrideCreditLimit = false;
  std::optional<qint64> roleId;  ///< The server's id of the user's staff role.
  OptionalText roleName;

  static constexpr int typeId = 3;
  static constexpr const char* typeName = "UserModel";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Throws `JsonTypeError` when a text, a flag or "role_id" holds a value of another kind.
  static UserModel fromJson(const Json& json);

  bool isOwner() const { return role == user_role::owner; }
  // The owner may do everything; anyone else what their flags allow.
  bool canAccessCreditOverride() const { return isOwner() || canOverrideCreditLimit; }
  bool canAccessExpenses() const { return isOwner() || canManageExpenses; }
  bool canAccessStaffManagement() const { return isOwner() || canManageStaff; }
  bool canAccessReportsTab() const { return isOwner() || canViewReports; }
};

}  // namespace kelvaro
