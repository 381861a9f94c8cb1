/*
 * Makes ids for new records, from a prefix, clock and counter or at random.
 */
#include "data/record_id.h"

#include <QUuid>
#include <atomic>

#include "platform/clock.h"

namespace kelvaro {

QString runtimeId(QStringView prefix) {
  // The atomic addition alone gives concurrent callers different numbers, so relaxed ordering is
  // enough.
  static std::atomic<quint64> counter = 0;
  return prefix.toString() + u':' + QString::number(Clock::now().microsecondsSinceEpoch()) + u':' +
         QString::number(counter.fetch_add(1, std::memory_order_relaxed));
}

QString newUuid() {
  return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

}  // namespace kelvaro
