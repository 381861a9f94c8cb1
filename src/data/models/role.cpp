/*
 * Converts a role and its per-module counts between JSON and structs, and derives the older flags
 * from the role's permissions. Reading and writing a role hand each nested count to `ModuleCount`,
 * so both directions must agree on the member names. The only shared state is a constant table,
 * which `legacyFlags` walks.
 */
#include "data/models/role.h"

#include <array>

namespace kelvaro {
namespace {

struct LegacyFlag {
  QString flag;
  QString permission;
};

// The row order is the order `legacyFlags` returns. The array size must grow with the rows: a size
// above the row count would yield a pair with an empty flag name.
const std::array<LegacyFlag, 6> legacyFlagPermissions = {{
    {u"can_see_buy_price"_s, u"khata.see_buy_price"_s},
    {u"can_view_reports"_s, u"reports.view"_s},
    {u"can_download_reports"_s, u"reports.export"_s},
    {u"can_manage_expenses"_s, u"expenses.edit"_s},
    {u"can_edit_shop"_s, u"settings.edit"_s},
    {u"can_manage_staff"_s, u"staff.edit"_s},
}};

}  // namespace

ModuleCount ModuleCount::fromJson(const Json& json) {
  return {.have = *json::number(json, "have", 0), .total = *json::number(json, "total", 0)};
}

Json ModuleCount::toJson() const {
  return Json{{"have", have}, {"total", total}};
}

Role Role::fromJson(const Json& json) {
  const auto id = json::strictInteger(json, "id");
  // The id has no fallback, unlike the name, the flags and the member count.
  if (!id) throw JsonTypeError("\"id\" is missing");

  Role role{
      .id = *id,
      .name = json::textOrEmpty(json, "name"),
      .description = json::textOrAbsent(json, "description"),
      .isSystem = json::boolean(json, "is_system", false),
      .isOwner = json::boolean(json, "is_owner", false),
      .permissions = json::textList(json, "permissions"),
      .memberCount = *json::number(json, "member_count", 0),
  };

  const Json& counts = json::member(json, "module_counts");
  // Null counts leave the list empty rather than failing.
  if (counts.is_null()) return role;
  if (!counts.is_object()) throw JsonTypeError("\"module_counts\" should be an object");
  for (const auto& [module, count] : counts.items()) {
    // Checked before the count is read, so that an entry such as "khata": 3 is rejected instead of
    // being searched for members.
    if (!count.is_object()) throw JsonTypeError("\"module_counts\" should hold objects");
    role.moduleCounts.emplace_back(QString::fromStdString(module), ModuleCount::fromJson(count));
  }
  return role;
}

Json Role::toJson() const {
  // Starts as an object because a default `Json` is null: a role without counts must write {}.
  Json counts = Json::object();
  for (const auto& [module, count] : moduleCounts) counts[module.toStdString()] = count.toJson();
  return Json{
      {"id", id},
      {"name", json::of(name)},
      {"description", json::of(description)},
      {"is_system", isSystem},
      {"is_owner", isOwner},
      {"permissions", json::of(permissions)},
      {"member_count", memberCount},
      {"module_counts", std::move(counts)},
  };
}

std::vector<std::pair<QString, bool>> Role::legacyFlags() const {
  std::vector<std::pair<QString, bool>> flags;
  flags.reserve(legacyFlagPermissions.size());
  for (const auto& [flag, permission] : legacyFlagPermissions) {
    // With "reports.view" alone, `can_view_reports` is true and the other five are false; an owner
    // gets six true flags even with no permissions listed.
    flags.emplace_back(flag, isOwner || permissions.contains(permission));
  }
  return flags;
}

}  // namespace kelvaro
