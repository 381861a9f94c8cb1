/*
 * Describes a saved contact in one table that serves the storage adapter and both JSON directions,
 * and derives the ledger key of a party. The table is built once, on first use, and shared by the
 * three callers. The key does not come from the table: it is computed from a name and a phone and
 * is not stored in the record.
 */
#include "data/models/contact_entry.h"

#include "data/models/party_type.h"
#include "data/models/record_schema.h"
#include "data/party_key.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using Contact = ContactEntry;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // Rows marked jsonReadOnly are taken from JSON but not written back. The synced flag has no JSON
  // key at all: a contact read from JSON gets true whatever the object holds. The boolean reader
  // is strict, so a missing "is_active" gives true while the text "yes" throws.
  static const auto table =
      schema::table<Contact>(field(0, &Contact::clientId).json("client_id", Read::textForm),
                             field(1, &Contact::serverId).jsonReadOnly("id", Read::textOrAbsent),
                             field(2, &Contact::shopId).jsonReadOnly("shop_id", Read::textOrEmpty),
                             field(3, &Contact::type).json("type", Read::textOrEmpty).orJson(party_type::customer),
                             field(4, &Contact::name).json("name", Read::textOrEmpty),
                             field(5, &Contact::phone).json("phone", Read::textOrAbsent),
                             field(6, &Contact::cnic).json("cnic", Read::textOrAbsent),
                             field(7, &Contact::address).json("address", Read::textOrAbsent),
                             field(8, &Contact::notes).json("notes", Read::textOrAbsent),
                             field(9, &Contact::isActive).json("is_active", Read::boolean).orDefault(true),
                             field(10, &Contact::isSynced).jsonReadOnly({}, Read::fixed).orStored(false).orJson(true),
                             field(11, &Contact::isDeleted).json("is_deleted", Read::boolean).orDefault(false),
                             field(12, &Contact::updatedAt).jsonReadOnly("updated_at", Read::lenientDate).orNow(),
                             field(13, &Contact::createdAt).jsonReadOnly("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> ContactEntry::adapter() {
  return schema::adapterOf<ContactEntry>(fields());
}

// The phone goes first to partyKeyOf and wins over the name, so the argument order matters. A
// phone " 0300 " gives "0300"; without a phone, " Ali " gives "ali". Unlike
// CustomerProfile::keyFor, the result has no "p:" or "n:" before it.
QString ContactEntry::keyFor(const QString& name, const OptionalText& phone) {
  return partyKeyOf(phone, name).value_or(QString());
}

ContactEntry ContactEntry::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json ContactEntry::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
