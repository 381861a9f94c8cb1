#pragma once

#include <QStringList>
#include <memory>
#include <optional>

#include "data/json.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// How customer credit limits are applied at a sale.
namespace credit_limit_mode {
inline const QString off = u"off"_s;
inline const QString warn = u"warn"_s;    ///< Warns and goes on.
inline const QString block = u"block"_s;  ///< Refuses unless overridden.
}  // namespace credit_limit_mode

/// The profile of one shop as its server sends it, with the two switches the owner sets on this device. Stored
/// under its server `id`.
struct ShopModel : DovraObject {
  QString id;
  QString name;
  QString ownerName;
  QString phone;
  QString city;
  OptionalText address;
  QString creditLimitMode = credit_limit_mode::off;
  /// The modules and pages switched on; absent when all are. See `pageEnabled`.
  std::optional<QStringList> enabledModules;

  static constexpr int typeId = 2;
  static constexpr const char* typeName = "ShopModel";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Throws `JsonTypeError` when "address" (or "area") holds no text or "enabled_modules" no array.
  static ShopModel fromJson(const Json& json);

  bool moduleEnabled(const QString& moduleKey) const;
  /// Whether the page `pageKey` of the module `moduleKey` shows. A page key in the list switches its page on; one
  /// of the pages that are on by default follows its module unless its off marker is listed; any other page
  /// follows its module until the list names some page of that module, and then is on only when named.
  bool pageEnabled(const QString& pageKey, const QString& moduleKey) const;
};

}  // namespace kelvaro
