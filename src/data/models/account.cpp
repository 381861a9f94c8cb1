#include "data/models/account.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  static const auto table = schema::table<Account>(
      field(0, &Account::clientId).json("client_id", Read::textForm),
      field(1, &Account::serverId).jsonReadOnly("id", Read::textOrAbsent),
      field(2, &Account::shopId).jsonReadOnly("shop_id", Read::textOrEmpty),
      field(3, &Account::name).json("name", Read::textOrEmpty),
      field(4, &Account::type).json("type", Read::textOrEmpty).orJson(account_type::cash),
      field(5, &Account::openingBalance).json("opening_balance", Read::lenientInteger).orDefault(0),
      field(6, &Account::note).json("note", Read::textOrAbsent),
      field(7, &Account::isActive).json("is_active", Read::boolean).orDefault(true),
      field(8, &Account::isSynced).jsonReadOnly({}, Read::fixed).orStored(false).orJson(true),
      field(9, &Account::isDeleted).json("is_deleted", Read::boolean).orDefault(false),
      field(10, &Account::updatedAt).jsonReadOnly("updated_at", Read::lenientDate).orNow(),
      field(11, &Account::createdAt).jsonReadOnly("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> Account::adapter() {
  return schema::adapterOf<Account>(fields());
}

Account Account::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json Account::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
