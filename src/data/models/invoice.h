#pragma once

#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// One bill completed at the till. Its phones are listed by their records' ids; its accessory lines are the stock
/// movements that carry its `stockBillId`. Stored under its `clientId`.
struct Invoice : DovraObject {
  QString clientId;
  QString shopId;
  OptionalText branchId;  ///< Absent for the main branch.
  QString number;         ///< "INV-", the year, "-" and a sequence of at least four digits.
  DateTime date;
  OptionalText customerName;
  OptionalText customerPhone;
  QStringList phoneIds;
  OptionalText stockBillId;
  Rupees subTotal = 0;
  Rupees discount = 0;
  Rupees tax = 0;
  Rupees shipping = 0;
  Rupees total = 0;  ///< Subtotal less discount plus tax plus shipping.
  /// One entry per payment taken at checkout, parallel to `payAmounts`.
  QStringList payMethods;
  std::vector<Rupees> payAmounts;
  Rupees tradeInValue = 0;  ///< Allowed for a phone taken in trade.
  OptionalText tradeInPhoneId;
  bool isCancelled = false;
  OptionalText note;
  OptionalText createdBy;
  /// The part of `total` on the accessory lines; absent on bills stored before it was kept.
  std::optional<Rupees> accessoriesTotal = 0;

  static constexpr int typeId = 20;
  static constexpr const char* typeName = "Invoice";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Throws `JsonTypeError` when an amount is no number, a list of ids or methods no array, or "pay_amounts" no
  /// array of numbers.
  static Invoice fromJson(const Json& json);
  Json toJson() const;

  /// What was paid at checkout.
  Rupees paid() const;
  /// What the bill itself leaves to pay, never below 0; later collections and returns are not counted.
  Rupees due() const;
  /// A name or a phone of the buyer was given.
  bool hasCustomer() const;
};

}  // namespace kelvaro
