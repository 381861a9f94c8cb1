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

namespace repair_status {
inline const QString received = u"received"_s;
inline const QString inProgress = u"in_progress"_s;
inline const QString completed = u"completed"_s;
inline const QString delivered = u"delivered"_s;
inline const QString cancelled = u"cancelled"_s;
}  // namespace repair_status

/// One repair job taken in for a customer. Stored under `clientId`; its branch is kept apart, as a shop extra.
struct RepairTicket : DovraObject {
  QString clientId;
  OptionalText serverId;
  QString shopId;
  QString customerKey;  ///< `keyFor` of the customer; recomputed whenever name or phone change.
  QString customerName;
  OptionalText customerPhone;
  OptionalText deviceBrand;
  OptionalText deviceModel;
  OptionalText deviceImei;  ///< Or a serial number.
  QString issueDescription;
  OptionalText technicianNote;
  QString status = repair_status::received;
  std::optional<Rupees> estimatedCost;
  std::optional<Rupees> finalCost;
  bool isPaid = false;
  DateTime receivedDate;
  std::optional<DateTime> promisedDate;
  std::optional<DateTime> completedAt;
  std::optional<DateTime> deliveredAt;
  bool isSynced = false;
  bool isDeleted = false;
  DateTime updatedAt;
  DateTime createdAt;

  static constexpr int typeId = 9;
  static constexpr const char* typeName = "RepairTicket";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// The customer's ledger key: the party key, or "" when neither phone nor name gives one.
  static QString keyFor(const QString& name, const OptionalText& phone);

  /// Marked synced, with the customer key computed from the name and phone read. Throws `JsonTypeError` when a
  /// cost holds anything but an integer or null, or a flag anything but a boolean or null.
  static RepairTicket fromJson(const Json& json);
  /// Every key present, absent values as null; the received and promised dates without their time.
  Json toJson() const;

  /// Neither delivered nor cancelled; a status the program does not know counts as open.
  bool isOpen() const { return status != repair_status::delivered && status != repair_status::cancelled; }
};

}  // namespace kelvaro
