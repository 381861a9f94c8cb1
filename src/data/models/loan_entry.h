#pragma once

#include <memory>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

namespace loan_direction {
inline const QString given = u"given"_s;  ///< The shop lent the money.
inline const QString taken = u"taken"_s;  ///< The shop borrowed it.
}  // namespace loan_direction

namespace loan_kind {
inline const QString principal = u"principal"_s;
inline const QString repayment = u"repayment"_s;
}  // namespace loan_kind

/// One movement of a loan between the shop and another party: the principal, or one repayment of it. Every entry
/// of a loan carries the principal's `clientId` in `loanId`. Stored under `clientId`.
struct LoanEntry : DovraObject {
  QString clientId;
  QString shopId;
  QString number;     ///< "LN-0001" for a principal, "LR-0001" for a repayment.
  QString direction;  ///< A `loan_direction`; a repayment carries its loan's.
  QString kind;       ///< A `loan_kind`.
  QString loanId;
  QString partyName;
  OptionalText partyPhone;
  Rupees amount = 0;
  DateTime date;
  std::optional<DateTime> dueDate;  ///< Principals only.
  OptionalText note;
  OptionalText accountClientId;
  OptionalText accountName;
  OptionalText voucherClientId;  ///< The voucher written with the entry.
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 25;
  static constexpr const char* typeName = "LoanEntry";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// An entry without "loan_id" is its own loan. Throws `JsonTypeError` when "amount" holds anything but a number
  /// or null.
  static LoanEntry fromJson(const Json& json);
  Json toJson() const;

  bool isPrincipal() const { return kind == loan_kind::principal; }
  /// Every direction but "given" counts as a loan taken.
  bool isGiven() const { return direction == loan_direction::given; }
};

}  // namespace kelvaro
