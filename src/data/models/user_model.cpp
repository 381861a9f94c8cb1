/*
 * Keeps one table that ties every stored field number of a user to its member, its JSON key and
 * the way its value is read. `adapter` and `fromJson` both work from that table, so a field added
 * there reaches the store and the reader together.
 */
#include "data/models/user_model.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using User = UserModel;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // The numbers run from 0 to 16 without 12, so a field's number is not its place in the list. A
  // role filled in by the JSON fallback is `user_role::owner`, and for that role the
  // `canAccess...` checks of the header pass whatever the flags say.
  static const auto table = schema::table<User>(
      field(0, &User::id).json("id", Read::textForm), field(1, &User::shopId).json("shop_id", Read::textOrEmpty),
      field(2, &User::name).json("name", Read::strictText).orJson(QString()),
      field(3, &User::email).json("email", Read::strictText).orJson(QString()),
      field(4, &User::role).json("role", Read::strictText).orJson(user_role::owner),
      field(5, &User::canSeeBuyPrice).json("can_see_buy_price", Read::boolean),
      field(6, &User::isActive).json("is_active", Read::boolean).orJson(true),
      field(7, &User::phone).json("phone", Read::strictText),
      field(8, &User::canDownloadReports).json("can_download_reports", Read::boolean),
      field(9, &User::canEditShop).json("can_edit_shop", Read::boolean),
      field(10, &User::canManageStaff).json("can_manage_staff", Read::boolean),
      field(11, &User::canManageExpenses).json("can_manage_expenses", Read::boolean),
      field(13, &User::canViewReports).json("can_view_reports", Read::boolean),
      field(14, &User::canOverrideCreditLimit).json("can_override_credit_limit", Read::boolean).orStored(false),
      field(15, &User::roleId).json("role_id", Read::strictInteger),
      field(16, &User::roleName).json("role_name", Read::textOrAbsent));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> UserModel::adapter() {
  return schema::adapterOf<UserModel>(fields());
}

UserModel UserModel::fromJson(const Json& json) {
  return fields().fromJson(json);
}

}  // namespace kelvaro
