#pragma once

#include <memory>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

namespace cheque_direction {
inline const QString received = u"received"_s;  ///< Given to the shop.
inline const QString issued = u"issued"_s;      ///< Written by the shop.
}  // namespace cheque_direction

namespace cheque_status {
inline const QString pending = u"pending"_s;
inline const QString cleared = u"cleared"_s;
inline const QString bounced = u"bounced"_s;
inline const QString cancelled = u"cancelled"_s;
}  // namespace cheque_status

/// One cheque in the shop's register, received from a customer or issued to a supplier. Stored under `clientId`.
/// Clearing it writes a voucher, whose id it then keeps.
struct Cheque : DovraObject {
  QString clientId;
  QString shopId;
  QString direction;  ///< A `cheque_direction`.
  QString number;
  OptionalText bank;
  OptionalText partyName;
  OptionalText partyPhone;
  QString partyType;  ///< A `party_type`.
  Rupees amount = 0;
  DateTime chequeDate;  ///< The date written on the cheque.
  QString status = cheque_status::pending;
  std::optional<DateTime> clearedAt;
  OptionalText accountClientId;  ///< Deposited into or paid from.
  OptionalText voucherClientId;  ///< Written when it cleared.
  OptionalText note;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 22;
  static constexpr const char* typeName = "Cheque";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Throws `JsonTypeError` when "amount" holds anything but a number or null.
  static Cheque fromJson(const Json& json);
  Json toJson() const;

  bool isReceived() const { return direction == cheque_direction::received; }
  bool isPending() const { return status == cheque_status::pending; }
  /// Pending, and dated on a calendar day before that of `today`; the time of day plays no part.
  bool isOverdue(DateTime today) const { return isPending() && chequeDate.dayNumber() < today.dayNumber(); }
};

}  // namespace kelvaro
