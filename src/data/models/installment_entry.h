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

/// One payment received against a phone sold on qist: the down payment, the buyer's credit used on the sale, or
/// an instalment collected later. Stored under its `clientId`.
struct InstallmentEntry : DovraObject {
  QString clientId;
  OptionalText serverId;  ///< Carried through storage only.
  QString phoneClientId;
  DateTime paymentDate;
  Rupees amount = 0;
  QString paymentMethod;
  OptionalText note;
  bool isSynced = false;
  DateTime createdAt;
  /// The sale reversal that undid the sale this payment belonged to.
  OptionalText reversalClientId;
  bool isDeleted = false;

  static constexpr int typeId = 1;
  static constexpr const char* typeName = "InstallmentEntry";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// The server's form; the payment's date is sent without its time.
  Json toJson() const;

  /// Neither deleted nor undone by a reversal: only such payments add up to what a phone has been paid.
  bool counts() const { return !reversalClientId && !isDeleted; }
};

}  // namespace kelvaro
