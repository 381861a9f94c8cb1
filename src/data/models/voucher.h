#pragma once

#include <memory>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

namespace voucher_type {
inline const QString receive = u"receive"_s;
inline const QString payment = u"payment"_s;
}  // namespace voucher_type

/// One movement of money into or out of an account. Stored under `clientId`; an automatic voucher of the cash book
/// has an id beginning "cb:".
struct Voucher : DovraObject {
  QString clientId;
  OptionalText serverId;
  QString shopId;
  OptionalText accountClientId;
  OptionalText accountName;  ///< Copied from the account when the voucher is written.
  QString number;            ///< "CRV-000123" or "CPV-000123".
  QString type;              ///< A `voucher_type`.
  Rupees amount = 0;         ///< Its direction comes from `type`.
  DateTime date;
  OptionalText description;
  OptionalText partyName;
  OptionalText partyPhone;
  OptionalText partyType;  ///< A `party_type`.
  bool isSynced = false;
  bool isDeleted = false;  ///< Cancelled.
  DateTime updatedAt;
  DateTime createdAt;
  OptionalText phoneClientId;  ///< The phone whose credit purchase or instalment this pays.

  static constexpr int typeId = 6;
  static constexpr const char* typeName = "Voucher";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Marked synced. Throws `JsonTypeError` when "is_deleted" holds anything but a boolean or null.
  static Voucher fromJson(const Json& json);
  /// Without the shop and the times, and with the date alone.
  Json toJson() const;

  bool isReceive() const { return type == voucher_type::receive; }
  /// Positive for money in; every type but a receipt is money out.
  Rupees signedAmount() const { return isReceive() ? amount : -amount; }
};

}  // namespace kelvaro
