#pragma once

#include <memory>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// How the money paid for a returned phone is settled with its seller.
namespace return_settlement {
inline const QString refund = u"refund"_s;  ///< Handed back now.
inline const QString credit = u"credit"_s;  ///< Kept against a future purchase.
inline const QString adjust = u"adjust"_s;  ///< Recorded only; nothing moves.
}  // namespace return_settlement

/// A phone bought into stock and sent back to its seller: the lasting trace of the phone, which is deleted. Posts no
/// money. Stored under `clientId`.
struct PurchaseReturnEntry : DovraObject {
  QString clientId;
  OptionalText serverId;
  QString shopId;
  QString phoneClientId;
  OptionalText phoneLabel;  ///< Brand and model, kept for display after the phone is gone.
  DateTime returnedAt;
  OptionalText reason;
  OptionalText sellerName;
  OptionalText sellerPhone;
  OptionalText sellerCnic;
  Rupees buyPrice = 0;
  bool wasOnCredit = false;
  Rupees amountPaid = 0;        ///< Of the buy price, within 0 and the buy price.
  QString settlement;           ///< A `return_settlement`; "adjust" whenever `amountPaid` is below 1.
  Rupees settlementAmount = 0;  ///< At most `amountPaid`.
  OptionalText note;
  OptionalText processedByName;
  bool isSynced = false;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 10;
  static constexpr const char* typeName = "PurchaseReturnEntry";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Marked synced. Amounts never fail; throws `JsonTypeError` when a flag holds anything but a boolean or null.
  static PurchaseReturnEntry fromJson(const Json& json);
  /// Every key present, absent values as null; the return date without its time.
  Json toJson() const;
};

}  // namespace kelvaro
