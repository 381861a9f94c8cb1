#include "data/models/installment_entry.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Write;
using Entry = InstallmentEntry;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  static const auto table = schema::table<Entry>(
      field(0, &Entry::clientId).jsonWriteOnly("client_id"), field(1, &Entry::serverId),
      field(2, &Entry::phoneClientId).jsonWriteOnly("phone_client_id"),
      field(3, &Entry::paymentDate).jsonWriteOnly("payment_date", Write::dateOnly),
      field(4, &Entry::amount).jsonWriteOnly("amount"), field(5, &Entry::paymentMethod).jsonWriteOnly("payment_method"),
      field(6, &Entry::note).jsonWriteOnly("note"), field(7, &Entry::isSynced), field(8, &Entry::createdAt),
      field(9, &Entry::reversalClientId).jsonWriteOnly("reversal_client_id"),
      field(10, &Entry::isDeleted).jsonWriteOnly("is_deleted").orStored(false));
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> InstallmentEntry::adapter() {
  return schema::adapterOf<InstallmentEntry>(fields());
}

Json InstallmentEntry::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
