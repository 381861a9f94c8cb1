#pragma once

#include <QTimer>
#include <atomic>
#include <chrono>
#include <memory>

#include "core/services/services.h"

namespace kelvaro {

/// Hands the memory that the program has freed back to the system every half minute, on a thread of the shared pool.
/// The allocator keeps what a thread frees for later use by whichever thread is given that thread's heap, and the
/// threads that make the books and save the commits are new ones from one sale to the next: without this, the program
/// over a large shop grew by about a gigabyte after every sale and the sync that followed it, while what it held in use
/// stayed the same. Handing back takes the allocator's heaps one at a time, so the window's thread waits at most for
/// its own heap, and only while it allocates.
class FreedMemoryService final : public AppService {
public:
  static constexpr std::chrono::seconds every{30};

  FreedMemoryService() = default;

protected:
  void onInit() override;

private:
  /// Starts a hand-back on the pool, unless one is still under way.
  void returnFreed();

  QTimer timer_;
  /// Shared with the pool's task, which may outlive the service.
  std::shared_ptr<std::atomic_bool> returning_ = std::make_shared<std::atomic_bool>(false);
};

}  // namespace kelvaro
