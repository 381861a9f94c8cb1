#pragma once

#include <memory>
#include <optional>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// How the refundable amount of a returned sale was settled.
namespace settlement_kind {
inline const QString refund = u"refund"_s;  ///< Handed back in cash.
inline const QString credit = u"credit"_s;  ///< Held on the customer's account for a later purchase.
inline const QString adjust = u"adjust"_s;  ///< Recorded only: no cash and no credit moves.
}  // namespace settlement_kind

/// One customer return of a sold phone: what the sale was, what had been paid, how it was settled and the
/// customer's balance around it. Stored under its `clientId`.
struct SaleReversal : DovraObject {
  QString clientId;
  OptionalText serverId;
  QString shopId;
  QString phoneClientId;
  DateTime reversedAt;
  OptionalText reason;
  OptionalText buyerName;
  OptionalText buyerPhone;
  OptionalText buyerCnic;
  Rupees salePrice = 0;
  bool wasInstallment = false;
  Rupees installmentPaid = 0;  ///< On a qist sale, what the phone's counting payments added up to.
  QString settlement = settlement_kind::adjust;
  Rupees settlementAmount = 0;
  OptionalText note;
  OptionalText processedByName;
  Rupees balanceBefore = 0;
  Rupees balanceAfter = 0;
  bool isSynced = false;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;
  OptionalText phoneLabel;  ///< Brand and model, for display.
  Rupees creditApplied = 0;

  static constexpr int typeId = 4;
  static constexpr const char* typeName = "SaleReversal";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Throws `JsonTypeError` when "was_installment" or "is_deleted" holds a value that is no boolean. The reversal
  /// counts as synced.
  static SaleReversal fromJson(const Json& json);
  /// The reversal date is sent without its time.
  Json toJson() const;

  bool isCredit() const { return settlement == settlement_kind::credit; }
  /// The buyer as a party of the ledgers; none when neither a phone nor a name is known.
  OptionalText customerKey() const;
};

}  // namespace kelvaro
