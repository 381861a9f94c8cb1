#include "core/services/freed_memory_service.h"

#include <QThreadPool>

#include "platform/memory.h"

namespace kelvaro {

void FreedMemoryService::onInit() {
  AppService::onInit();
  timer_.setInterval(every);
  QObject::connect(&timer_, &QTimer::timeout, [this] { returnFreed(); });
  timer_.start();
}

void FreedMemoryService::returnFreed() {
  if (returning_->exchange(true)) return;
  QThreadPool::globalInstance()->start([returning = returning_] {
    returnFreedMemory();
    returning->store(false);
  });
}

}  // namespace kelvaro
