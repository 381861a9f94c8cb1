/*
 * Opens the store, then registers the services in the order of their needs: some take earlier ones
 * by reference, others, like the cash book, look them up as they start. Only a store that cannot
 * open is refused through the `Result`; an exception from a service passes to the caller and
 * leaves those already registered in place. Moving the cached lists and making the payment
 * accounts may fail with a warning, and the start goes on.
 */
#include "desktop/app/bootstrap.h"

#include <QCoreApplication>

#include "core/branches/branch_notifier.h"
#include "core/config/build_options.h"
#include "core/services/api_service.h"
#include "core/services/app_config_service.h"
#include "core/services/auth_service.h"
#include "core/services/backup_service.h"
#include "core/services/connectivity_service.h"
#include "core/services/desktop_update_service.h"
#include "core/services/dovra_service.h"
#include "core/services/freed_memory_service.h"
#include "core/services/owner_approval.h"
#include "core/services/remote_catalog.h"
#include "core/settings/app_preferences.h"
#include "core/sync/offline_outbox.h"
#include "core/sync/sync_service.h"
#include "desktop/app/app_cash_book.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/books/shop_books.h"
#include "modules/quotation/quotation_service.h"
#include "modules/repairs/repairs_notifier.h"
#include "platform/folders.h"

namespace kelvaro {

namespace {

// Best effort: a shop without its default accounts still opens, and the next start tries again.
void ensurePaymentAccounts(DovraService& dovra, const QString& shopId) {
  // Empty while the session has no shop, and then there is nothing to make accounts for.
  if (shopId.isEmpty()) return;
  try {
    PaymentAccounts(dovra).ensureForShop(shopId);
  } catch (const std::exception& error) {
    qWarning("The default payment accounts could not be made: %s", error.what());
  }
}

// Best effort, before anything reads the cache: what is left in "settings" is moved at the next start.
void moveOutboxCache() {
  try {
    OfflineOutbox::moveCacheOutOfSettings();
  } catch (const std::exception& error) {
    qWarning("The cached server lists could not be moved: %s", error.what());
  }
}

// The feed the build names, else the "/desktop-update" of the server this run talks to, which may not be the
// build's (a development server on a port of its own).
QUrl updateFeedFor(const QUrl& server) {
  // With the path "/api/v1", the build's default feed is "/api/v1/desktop-update" on its own
  // server. A feed equal to that means the build named none of its own, so the same path is built
  // on the server of this run; a different one is used as it stands.
  QUrl buildsDefault = build::serverUrl();
  buildsDefault.setPath(buildsDefault.path() + QStringLiteral("/desktop-update"));
  if (build::updateFeedUrl() != buildsDefault) return build::updateFeedUrl();
  QUrl feed = server;
  feed.setPath(feed.path() + QStringLiteral("/desktop-update"));
  return feed;
}

}  // namespace

Result<> bootstrapCore(const QString& folder, CoreParts& parts) {
  auto storage = std::make_unique<DovraService>(parts.root, *parts.credentials);
  // Opened before it is registered, so that a refusal leaves no storage service behind.
  if (auto opened = storage->initDovra(folder); !opened) return opened;
  DovraService& dovra = Services::put(std::move(storage));
  Services::put(std::make_unique<OwnerApproval>(dovra));
  moveOutboxCache();

  parts.preferences = std::make_unique<AppPreferences>(Settings(dovra.box(boxes::settings)));
  parts.preferences->load();

  auto session = std::make_unique<AuthService>(*parts.credentials);
  // Loaded before it is registered, so that a service which looks the session up finds the saved
  // one.
  session->loadSession();
  AuthService& auth = Services::put(std::move(session));

  Services::put(std::make_unique<ApiService>(ApiService::Options{.baseUrl = parts.serverUrl}));
  Services::put(std::make_unique<ConnectivityService>());
  SyncService& sync = Services::put(std::make_unique<SyncService>());
  Services::put(std::make_unique<BrandService>());
  Services::put(std::make_unique<ExpenseCatalogService>());
  Services::put(std::make_unique<QuotationService>(dovra, auth, *parts.prompts, sync));
  Services::put(std::make_unique<RepairsNotifier>(dovra, auth, *parts.prompts, sync));
  const BranchNotifier& branches = Services::put(std::make_unique<BranchNotifier>());
  AppConfigService& config = Services::put(std::make_unique<AppConfigService>());
  config.refresh();
  Services::put(std::make_unique<DesktopUpdateService>(
      DesktopUpdateService::Options{.version = QCoreApplication::applicationVersion(),
                                    .feedUrl = updateFeedFor(parts.serverUrl),
                                    .downloadsIn = Folders::system().temporary(),
                                    .prompts = parts.prompts}));
  Services::put(std::make_unique<BackupService>());
  // Registered before the cash book, whose `onInit` asks for the books. `ShopBooks::get` then
  // finds these instead of making its own.
  Services::put(std::make_unique<ShopBooks>(dovra, &auth, branches.state(), *parts.prompts, sync));
  Services::put(std::make_unique<CashBookService>());
  Services::put(std::make_unique<FreedMemoryService>());

  // Called once by hand for the shop the session already has; the connection below handles later
  // changes.
  ensurePaymentAccounts(dovra, auth.shopId().value());
  parts.shopChanged =
      auth.shopId().changed().connect([&dovra, &auth] { ensurePaymentAccounts(dovra, auth.shopId().value()); });
  return {};
}

}  // namespace kelvaro
