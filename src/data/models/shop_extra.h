#pragma once

#include <memory>
#include <optional>

#include "data/json.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// The kinds of shop extras in use. Each has one owner, which defines what the general-purpose fields hold and makes
/// the rows' ids from a prefix of its own.
namespace shop_extra_kind {
inline const QString branchAccess = u"branchaccess"_s;
inline const QString buyAccount = u"buyacct"_s;
inline const QString catalogItem = u"catalogitem"_s;
inline const QString chequeBranch = u"chequebranch"_s;
inline const QString commission = u"commission"_s;
inline const QString dateLock = u"datelock"_s;
inline const QString expenseBranch = u"expensebranch"_s;
inline const QString formFields = u"formfields"_s;
inline const QString loanBranch = u"loanbranch"_s;
inline const QString messageTemplate = u"msgtemplate"_s;
inline const QString phoneBranch = u"phonebranch"_s;
inline const QString quotationBranch = u"quotationbranch"_s;
inline const QString repairBranch = u"repairbranch"_s;
inline const QString salesman = u"salesman"_s;
inline const QString voucherBranch = u"voucherbranch"_s;
}  // namespace shop_extra_kind

/// A small side record of a shop: one row of a `kind`, with a few general-purpose values. Stored under `clientId`.
/// Owners read a deleted row as no row.
struct ShopExtra : DovraObject {
  QString clientId;
  QString shopId;
  QString kind;  ///< A `shop_extra_kind`.
  QString key;
  OptionalText refId;  ///< The record the row is about.
  OptionalText text;
  qint64 number = 0;
  std::optional<DateTime> date;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 23;
  static constexpr const char* typeName = "ShopExtra";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Throws `JsonTypeError` only when "number" holds anything but a number or null.
  static ShopExtra fromJson(const Json& json);
  Json toJson() const;
};

}  // namespace kelvaro
