/*
 * Maps a shop's phone models to their stored form and to JSON, and builds the key under which
 * spellings of one model meet. The JSON mapping is deliberately uneven: some members are read but
 * not written. Reading back what toJson wrote therefore does not restore the whole record.
 */
#include "data/models/phone_model_entry.h"

#include "data/models/record_schema.h"

namespace kelvaro {
namespace {

using schema::field;
using schema::Read;
using Entry = PhoneModelEntry;

/// Made at its first use rather than as the program loads, after any constant of another file that it holds: the
/// Windows build may make those after this file's values.
const auto& fields() {
  // The server id, shop id, sync flag and both record dates are read-only in JSON, so toJson
  // leaves them out. The sync flag has no key at all: an entry read from JSON is marked synced,
  // while a stored one that lacks the flag counts as unsynced.
  static const auto table =
      schema::table<Entry>(field(0, &Entry::clientId).json("client_id", Read::textForm),
                           field(1, &Entry::serverId).jsonReadOnly("id", Read::textOrAbsent),
                           field(2, &Entry::shopId).jsonReadOnly("shop_id", Read::textOrEmpty),
                           field(3, &Entry::brand).json("brand", Read::textOrEmpty),
                           field(4, &Entry::model).json("model", Read::textOrEmpty),
                           field(5, &Entry::defaultRate).json("default_rate", Read::lenientInteger),
                           field(6, &Entry::ram).json("ram", Read::textOrAbsent),
                           field(7, &Entry::storage).json("storage", Read::textOrAbsent),
                           field(8, &Entry::timesUsed).json("times_used", Read::lenientInteger).orDefault(0),
                           field(9, &Entry::isActive).json("is_active", Read::boolean).orDefault(true),
                           field(10, &Entry::isSynced).jsonReadOnly({}, Read::fixed).orStored(false).orJson(true),
                           field(11, &Entry::isDeleted).json("is_deleted", Read::boolean).orDefault(false),
                           field(12, &Entry::updatedAt).jsonReadOnly("updated_at", Read::lenientDate).orNow(),
                           field(13, &Entry::createdAt).jsonReadOnly("created_at", Read::lenientDate).orNow());
  return table;
}

}  // namespace

std::shared_ptr<const TypeAdapter> PhoneModelEntry::adapter() {
  return schema::adapterOf<PhoneModelEntry>(fields());
}

// Case and outer spaces do not matter: " Samsung " with "Galaxy A15" gives "samsung|galaxy a15".
// Spaces inside a name do count. The bar keeps the parts apart, so "ab" with "c" differs from "a"
// with "bc".
QString PhoneModelEntry::keyFor(const QString& brand, const QString& model) {
  return brand.trimmed().toLower() + u'|' + model.trimmed().toLower();
}

PhoneModelEntry PhoneModelEntry::fromJson(const Json& json) {
  return fields().fromJson(json);
}

Json PhoneModelEntry::toJson() const {
  return fields().toJson(*this);
}

}  // namespace kelvaro
