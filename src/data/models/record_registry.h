#pragma once

namespace kelvaro {

class TypeRegistry;

/// Registers the adapter of every record type, in the fixed order of their type ids: 0 to 10, 15, 11, 12, 20, 18,
/// 19, 17, 16, 21, 23, 22, 24, 25, 26. An adapter already registered is left as it is, so a second call adds nothing.
void registerRecordAdapters(TypeRegistry& registry);

}  // namespace kelvaro
