/*
 * Opens a store in a temporary folder, registers it with `Services`, fills it, and only then
 * registers and signs in the session whose shop id the directory needs. Teardown drops the
 * directory first and the registered services next, while the store root still exists.
 */
#include "support/till_store.h"

#include <memory>
#include <stdexcept>

#include "core/services/auth_service.h"

namespace kelvaro::bench {

using namespace Qt::StringLiterals;

namespace {

/// Registered, as the audit log and the session find it there.
DovraService& opened(Dovra& root, CredentialStore& key, const TemporaryFolder& folder) {
  auto store = std::make_unique<DovraService>(root, key);
  if (!store->initDovra(folder.path(u"data"_s))) throw std::runtime_error("the measured shop did not open");
  return Services::put(std::move(store));
}

}  // namespace

// `opened` reads `root`, `key` and `folder`, so the header must keep declaring them before
// `dovra`, whatever order is written here.
TillStore::TillStore(const QString& shopId, const std::function<void(DovraService&)>& fill)
    : dovra(opened(root, key, folder)), stock(dovra, prompts, sync), invoices(dovra) {
  fill(dovra);
  Services::put(std::make_unique<AuthService>(key));
  session().saveSession({.token = u"local_bench"_s, .userId = u"owner"_s, .shopId = shopId, .role = u"owner"_s});
  directory.emplace(dovra, session().shopId());
}

TillStore::~TillStore() {
  directory.reset();
  Services::clear();
}

AuthService& TillStore::session() {
  return Services::find<AuthService>();
}

TillServices TillStore::services() {
  return {.store = dovra,
          .session = session(),
          .prompts = prompts,
          .sync = sync,
          .stock = stock,
          .invoices = invoices,
          .directory = *directory,
          .inbox = inbox};
}

}  // namespace kelvaro::bench
