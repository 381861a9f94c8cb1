#pragma once

#include <memory>

#include "data/json.h"
#include "data/money.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// One day-end cash count of a shop. Stored under `idFor` of the shop and the day, so a second closing of a day
/// replaces the first. The record checks none of the relations between its amounts; the closing fills them.
struct DayClose : DovraObject {
  QString clientId;
  QString shopId;
  OptionalText branchId;  ///< Only ever from JSON.
  DateTime date;          ///< Local midnight of the closed day.
  Rupees openingCash = 0;
  Rupees cashIn = 0;
  Rupees cashOut = 0;
  Rupees expectedCash = 0;  ///< `openingCash` + `cashIn` − `cashOut`.
  Rupees countedCash = 0;
  Rupees difference = 0;  ///< `countedCash` − `expectedCash`: negative when cash is short.
  OptionalText note;
  OptionalText closedBy;  ///< The signed-in user's name.
  DateTime closedAt;
  bool isDeleted = false;

  static constexpr int typeId = 16;
  static constexpr const char* typeName = "DayClose";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// "dc:<shop>:<yyyyMMdd>" of the day on which `day` falls, in the zone it is held in.
  static QString idFor(const QString& shopId, DateTime day);

  /// Throws `JsonTypeError` when one of the six amounts holds anything but a number or null.
  static DayClose fromJson(const Json& json);
  Json toJson() const;
};

}  // namespace kelvaro
