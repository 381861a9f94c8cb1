/*
 * Keeps the adapters in a vector in order of registration, and a table that gives each stored id
 * its index there, or -1. A lookup by id reads the table directly, while a lookup by value scans
 * the vector, so the order decides between several base matches.
 */
#include "store/registry/type_registry.h"

#include "store/dovra_error.h"

namespace kelvaro {
namespace {

constexpr int firstStoredRecordId = 32;
constexpr int maxRecordTypeId = 223;

void checkRecordTypeId(int typeId) {
  if (typeId < 0 || typeId > maxRecordTypeId) throw DovraError(QStringLiteral("TypeId %1 not allowed.").arg(typeId));
}

}  // namespace

void TypeRegistry::registerAdapter(std::shared_ptr<const TypeAdapter> adapter, bool internal) {
  Q_ASSERT(adapter);
  const int typeId = adapter->typeId();
  int storedId = typeId;
  if (internal) {
    if (typeId < 0 || typeId >= int(byStoredId_.size())) {
      throw DovraError(QStringLiteral("TypeId %1 not allowed.").arg(typeId));
    }
  } else {
    checkRecordTypeId(typeId);
    // Id 0 goes to slot 32 and id 223 to 255, the table's last.
    storedId = typeId + firstStoredRecordId;
    if (byStoredId_[storedId] >= 0) {
      throw DovraError(QStringLiteral("There is already a TypeAdapter for typeId %1.").arg(typeId));
    }
  }

  ResolvedAdapter resolved{std::move(adapter), storedId};
  // Only an internal adapter can find its slot taken here, as a record's would have thrown above.
  if (const qint16 index = byStoredId_[storedId]; index >= 0) {
    ordered_[index] = std::move(resolved);  // keeps the place of the first registration
  } else {
    byStoredId_[storedId] = qint16(ordered_.size());
    ordered_.push_back(std::move(resolved));
  }
}

bool TypeRegistry::isAdapterRegistered(int typeId) const {
  checkRecordTypeId(typeId);
  return byStoredId_[typeId + firstStoredRecordId] >= 0;
}

const ResolvedAdapter* TypeRegistry::findAdapterForTypeId(int storedTypeId) const {
  if (storedTypeId < 0 || storedTypeId >= int(byStoredId_.size())) return nullptr;
  const qint16 index = byStoredId_[storedTypeId];
  // Points into `ordered_`, so a later registration may leave it dangling.
  return index >= 0 ? &ordered_[index] : nullptr;
}

const ResolvedAdapter* TypeRegistry::findAdapterForValue(const Value& value) const {
  const ResolvedAdapter* derived = nullptr;
  for (const ResolvedAdapter& resolved : ordered_) {
    if (resolved.adapter->matchesRuntimeType(value)) return &resolved;
    // Only remembered, since an exact match may still follow.
    if (!derived && resolved.adapter->matchesType(value)) derived = &resolved;
  }
  return derived;
}

}  // namespace kelvaro
