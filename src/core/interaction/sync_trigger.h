#pragma once

namespace kelvaro {

/// The one call a module makes after it changed records that the shop's server should hear of. It returns at once;
/// the sync runs later, and only when it can (someone is signed in, online, no sync running).
class SyncTrigger {
public:
  virtual ~SyncTrigger() = default;
  virtual void triggerSync() = 0;
};

}  // namespace kelvaro
