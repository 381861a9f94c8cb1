#include "data/models/customer_profile.h"

#include "data/models/record_schema.h"
#include "data/party_key.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using Profile = CustomerProfile;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  static const auto table =
      schema::table<Profile>(field(0, &Profile::clientId).json("client_id", Read::textForm),
                             field(1, &Profile::serverId).jsonReadOnly("id", Read::textOrAbsent),
                             field(2, &Profile::shopId).jsonReadOnly("shop_id", Read::textOrEmpty),
                             field(3, &Profile::customerKey).json("customer_key", Read::textOrEmpty),
                             field(4, &Profile::name).json("name", Read::textOrAbsent),
                             field(5, &Profile::phone).json("phone", Read::textOrAbsent),
                             field(6, &Profile::creditLimit).json("credit_limit", Read::lenientInteger),
                             field(7, &Profile::note).json("note", Read::textOrAbsent),
                             field(8, &Profile::isSynced).jsonReadOnly({}, Read::fixed).orStored(false).orJson(true),
                             field(9, &Profile::isDeleted).json("is_deleted", Read::boolean).orDefault(false),
                             field(10, &Profile::updatedAt).jsonReadOnly("updated_at", Read::lenientDate).orNow(),
                             field(11, &Profile::createdAt).jsonReadOnly("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> CustomerProfile::adapter() {
  return schema::adapterOf<CustomerProfile>(fields());
}

OptionalText CustomerProfile::keyFor(const OptionalText& name, const OptionalText& phone) {
  const OptionalText key = partyKeyOf(phone, name);
  if (!key) return std::nullopt;
  // The party key takes the phone whenever the phone leaves anything.
  return (trimmedOrNone(phone) ? u"p:"_s : u"n:"_s) + *key;
}

CustomerProfile CustomerProfile::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json CustomerProfile::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
