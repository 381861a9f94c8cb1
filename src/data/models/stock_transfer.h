#pragma once

#include <memory>
#include <optional>

#include "data/json.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

namespace transfer_status {
inline const QString sent = u"sent"_s;  ///< On the road; may still be received or cancelled.
inline const QString received = u"received"_s;
inline const QString cancelled = u"cancelled"_s;
}  // namespace transfer_status

/// What a transfer moves; any kind but a phone is a product.
namespace transfer_item_kind {
inline const QString product = u"product"_s;
inline const QString phone = u"phone"_s;
}  // namespace transfer_item_kind

/// One consignment from one branch to another: a quantity of a product, or one phone. Stored under its
/// `clientId`, which is also the bill id of its stock movements.
struct StockTransfer : DovraObject {
  /// The id of the main branch.
  static inline const QString mainBranch = u"main"_s;

  QString clientId;
  QString shopId;
  QString number;  ///< "TRF-" and a running number of at least four digits.
  QString fromBranch;
  QString toBranch;
  QString productId;  ///< The product's `clientId`, or the phone's.
  QString productName;
  qint64 quantity = 0;  ///< 1 for a phone.
  QString status = transfer_status::sent;
  DateTime sentAt;
  std::optional<DateTime> receivedAt;
  OptionalText sentBy;
  OptionalText receivedBy;
  OptionalText note;
  QString billId;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;
  /// "phone" for a phone; absent or anything else for a product.
  OptionalText itemKind;

  static constexpr int typeId = 24;
  static constexpr const char* typeName = "StockTransfer";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Throws `JsonTypeError` when "quantity" holds a value that is no number.
  static StockTransfer fromJson(const Json& json);
  Json toJson() const;

  bool isPhone() const { return itemKind == transfer_item_kind::phone; }
};

}  // namespace kelvaro
