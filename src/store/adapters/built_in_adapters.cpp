/*
 * Fills the registry that `BinaryReader::read` searches by type id; without these entries a stored
 * date-time or big integer fails there as unknown.
 */
#include "store/adapters/built_in_adapters.h"

#include "store/adapters/big_int_adapter.h"
#include "store/adapters/date_time_adapters.h"
#include "store/registry/type_registry.h"

namespace kelvaro {

void registerBuiltInAdapters(TypeRegistry& registry) {
  registry.registerAdapter(std::make_shared<DateTimeWithZoneAdapter>(), true);
  registry.registerAdapter(std::make_shared<LegacyDateTimeAdapter>(), true);
  registry.registerAdapter(std::make_shared<BigIntAdapter>(), true);
}

}  // namespace kelvaro
