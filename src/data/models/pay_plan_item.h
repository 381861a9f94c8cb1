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

namespace pay_plan_kind {
inline const QString instalment = u"instalment"_s;
inline const QString terms = u"terms"_s;
}  // namespace pay_plan_kind

/// One scheduled payment of a plan agreed with a supplier or a customer, or that party's standing credit terms.
struct PayPlanItem : DovraObject {
  QString clientId;
  QString shopId;
  QString kind;
  QString partyKey;
  OptionalText partyName;
  OptionalText partyPhone;
  QString partyType;
  std::optional<qint64> creditDays;  ///< Terms only.
  OptionalText planId;               ///< Shared by the instalments of one plan.
  qint64 seq = 0;                    ///< The place in the plan, from 1.
  Rupees amount = 0;
  std::optional<DateTime> dueDate;
  std::optional<DateTime> paidAt;
  OptionalText voucherClientId;  ///< The voucher that paid it.
  OptionalText note;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 21;
  static constexpr const char* typeName = "PayPlanItem";
  static std::shared_ptr<const TypeAdapter> adapter();

  static PayPlanItem fromJson(const Json& json);
  Json toJson() const;

  bool isInstalment() const { return kind == pay_plan_kind::instalment; }

  /// Unpaid, and due on a calendar day before `today`.
  bool isOverdue(DateTime today) const;
};

}  // namespace kelvaro
