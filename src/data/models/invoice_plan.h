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

/// The qist plan of one invoice. Stored under the invoice's `clientId`, which is also its own `clientId` and its
/// `invoiceId`, so an invoice has at most one plan.
struct InvoicePlan : DovraObject {
  QString clientId;
  QString shopId;
  QString invoiceId;
  QString invoiceNumber;
  QString customerName;  ///< Empty when the bill had none.
  OptionalText customerPhone;
  OptionalText guarantorName;
  OptionalText guarantorPhone;
  OptionalText guarantorCnic;
  OptionalText guarantorAddress;
  /// Left to pay by instalments: the bill's amount payable less the down payment.
  Rupees financed = 0;
  Rupees downPayment = 0;
  qint64 count = 0;  ///< Monthly instalments.
  Rupees perMonth = 0;
  /// 1 to 31; when absent, instalments fall due on the day of `startDate`.
  std::optional<qint64> dayOfMonth;
  DateTime startDate;
  OptionalText note;
  bool isCancelled = false;  ///< A cancelled plan is no longer its invoice's plan.
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 26;
  static constexpr const char* typeName = "InvoicePlan";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Throws `JsonTypeError` when an amount or count is no number.
  static InvoicePlan fromJson(const Json& json);
  Json toJson() const;
};

}  // namespace kelvaro
