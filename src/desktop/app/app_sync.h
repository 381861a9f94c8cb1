#pragma once

#include "core/interaction/sync_trigger.h"

namespace kelvaro {

/// The sync that the pages' writes ask for: the program's sync service, or, in a shop that never signed in to its
/// server, one that does nothing.
SyncTrigger& appSync();

}  // namespace kelvaro
