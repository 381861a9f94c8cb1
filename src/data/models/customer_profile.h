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

/// What the shop decides about one customer beyond the sales, above all a credit limit. Stored under its
/// `customerKey`, so there is at most one profile per customer; `clientId` is its own id besides.
struct CustomerProfile : DovraObject {
  QString clientId;
  OptionalText serverId;
  QString shopId;
  QString customerKey;  ///< `keyFor` of the customer.
  OptionalText name;    ///< As last shown on the ledger page.
  OptionalText phone;
  std::optional<Rupees> creditLimit;  ///< None: no limit.
  OptionalText note;
  bool isSynced = false;
  bool isDeleted = false;  ///< A deleted profile sets no limit.
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 7;
  static constexpr const char* typeName = "CustomerProfile";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// "p:" and the phone without surrounding white space when that leaves something, else "n:" and the name so
  /// trimmed and in lower case; none when neither leaves anything.
  static OptionalText keyFor(const OptionalText& name, const OptionalText& phone);

  /// Marked synced. Throws `JsonTypeError` when "is_deleted" holds anything but a boolean or null.
  static CustomerProfile fromJson(const Json& json);
  /// Without the server id, the shop and the times.
  Json toJson() const;
};

}  // namespace kelvaro
