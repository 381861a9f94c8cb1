#pragma once

namespace kelvaro {

class TypeRegistry;

/// Registers the store's own adapters, for date-times (18), legacy date-times (16) and big integers (17), in that
/// order. The store root calls it first, before any record adapter is registered.
void registerBuiltInAdapters(TypeRegistry& registry);

}  // namespace kelvaro
