#include "data/models/audit_event.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  static const auto table =
      schema::table<AuditEvent>(field(0, &AuditEvent::clientId).json("client_id", Read::textForm),
                                field(1, &AuditEvent::shopId).json("shop_id", Read::textOrEmpty),
                                field(2, &AuditEvent::branchId).json("branch_id", Read::textOrAbsent),
                                field(3, &AuditEvent::at).json("at", Read::textFormDate).orNow(),
                                field(4, &AuditEvent::userName).json("user_name", Read::textOrAbsent),
                                field(5, &AuditEvent::action).json("action", Read::textOrEmpty),
                                field(6, &AuditEvent::summary).json("summary", Read::textOrEmpty),
                                field(7, &AuditEvent::entityId).json("entity_id", Read::textOrAbsent));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> AuditEvent::adapter() {
  return schema::adapterOf<AuditEvent>(fields());
}

AuditEvent AuditEvent::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json AuditEvent::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
