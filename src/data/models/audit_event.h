#pragma once

#include <memory>

#include "data/json.h"
#include "platform/date_time.h"
#include "platform/text.h"
#include "store/object/dovra_object.h"
#include "store/registry/type_adapter.h"

namespace kelvaro {

/// One entry of the activity log: who did what, when and where. Stored under `clientId`, made with
/// `runtimeId("au")`; never edited once written.
struct AuditEvent : DovraObject {
  QString clientId;
  QString shopId;
  OptionalText branchId;  ///< None for the main branch, or when none is chosen.
  DateTime at;
  OptionalText userName;  ///< None when nobody is signed in.
  QString action;         ///< A noun and a verb joined by a dot: "product.create", "day.close".
  QString summary;        ///< One line for people to read.
  OptionalText entityId;  ///< The record concerned.

  static constexpr int typeId = 17;
  static constexpr const char* typeName = "AuditEvent";
  static std::shared_ptr<const TypeAdapter> adapter();

  /// Never throws for the members' kinds.
  static AuditEvent fromJson(const Json& json);
  Json toJson() const;
};

}  // namespace kelvaro
