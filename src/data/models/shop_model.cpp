#include "data/models/shop_model.h"

#include <algorithm>
#include <array>

#include "data/models/record_schema.h"
#include "data/module_marker.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using Shop = ShopModel;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  static const auto table = schema::table<Shop>(
      field(0, &Shop::id).json("id", Read::textForm), field(1, &Shop::name).json("name", Read::textOrEmpty),
      field(2, &Shop::ownerName).json("owner_name", Read::textOrEmpty).orKey("name", "owner"),
      field(3, &Shop::phone).json("phone", Read::textOrEmpty),
      field(4, &Shop::city).json("city", Read::textForm).orJson(u"Quetta"_s),
      field(5, &Shop::address).json("address", Read::strictText).orKey("area"),
      field(9, &Shop::creditLimitMode).json("credit_limit_mode", Read::textOrAbsent).orDefault(credit_limit_mode::off),
      field(10, &Shop::enabledModules).json("enabled_modules", Read::textList));
  return table;
}

/// Pages that stay on with their module until their off marker switches them off.
const std::array<QString, 12> defaultOnPages = {
    u"khata.accessories"_s,   u"khata.branch_transfers"_s, u"sales.invoices"_s,     u"sales.warranty"_s,
    u"customers.import"_s,    u"accounting.payables"_s,    u"accounting.cheques"_s, u"accounting.loans"_s,
    u"accounting.transfer"_s, u"accounting.statements"_s,  u"reports.commission"_s, u"reports.center"_s,
};

}  // namespace

std::shared_ptr<const TypeAdapter> ShopModel::adapter() {
  return schema::adapterOf<ShopModel>(fields());
}

ShopModel ShopModel::fromJson(const Json& json) {
  return fields().fromJson(json);
}

bool ShopModel::moduleEnabled(const QString& moduleKey) const {
  return !enabledModules || enabledModules->contains(moduleKey);
}

bool ShopModel::pageEnabled(const QString& pageKey, const QString& moduleKey) const {
  if (!enabledModules) return true;
  const QStringList& list = *enabledModules;
  if (list.contains(pageKey)) return true;
  if (std::ranges::find(defaultOnPages, pageKey) != defaultOnPages.end()) {
    return list.contains(moduleKey) && !list.contains(offMarkerOf(pageKey));
  }
  const QString pagePrefix = moduleKey + u'.';
  const bool namesSomePage =
      std::ranges::any_of(list, [&](const QString& entry) { return entry.startsWith(pagePrefix); });
  return !namesSomePage && list.contains(moduleKey);
}

}  // namespace kelvaro
