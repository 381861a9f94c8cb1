#pragma once

#include <memory>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

namespace account_type {
inline const QString cash = u"cash"_s;
inline const QString bank = u"bank"_s;
inline const QString expense = u"expense"_s;
inline const QString income = u"income"_s;
inline const QString other = u"other"_s;
}  // namespace account_type

/// One money account of a shop: a cash drawer, a bank account or a bookkeeping account. Stored under `clientId`.
struct Account : DovraObject {
  QString clientId;
  OptionalText serverId;
  QString shopId;
  QString name;
  QString type = account_type::cash;
  Rupees openingBalance = 0;  ///< Before the first voucher.
  OptionalText note;
  bool isActive = true;
  bool isSynced = false;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 5;
  static constexpr const char* typeName = "Account";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Marked synced. Throws `JsonTypeError` when "is_active" or "is_deleted" holds anything but a boolean or null.
  static Account fromJson(const Json& json);
  /// Without the shop and the times: whoever reads it back decides those.
  Json toJson() const;

  /// The cash on hand is the sum of these accounts; the type is compared exactly, case included.
  bool isCashLike() const { return type == account_type::cash || type == account_type::bank; }
};

}  // namespace kelvaro
