#include "support/busy_store.h"

#include <memory>

#include "core/services/auth_service.h"
#include "core/services/services.h"
#include "support/busy_shop.h"
#include "support/options.h"

namespace kelvaro::bench {

using namespace Qt::StringLiterals;

BusyStore::BusyStore(const QString& shopId) : BusyStore(shopId, recordCount()) {}

BusyStore::BusyStore(const QString& shopId, qsizetype records) {
  fillBusyShop(dovra, shopId, records);
  // The session outlives every store that a run makes and drops, so it keeps credentials of its own.
  static FixedKey sessionCredentials;
  if (!Services::maybeFind<AuthService>()) Services::put(std::make_unique<AuthService>(sessionCredentials));
  Services::find<AuthService>().saveSession(
      {.token = u"local_owner"_s, .userId = u"owner-1"_s, .shopId = shopId, .role = u"owner"_s});
}

}  // namespace kelvaro::bench
