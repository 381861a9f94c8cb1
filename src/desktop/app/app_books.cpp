/*
 * Gives the shop's books on demand: the registered ones if there are any, else new ones made from
 * the services at hand and registered, so that later calls find them.
 */
#include "core/branches/branch_notifier.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "modules/books/shop_books.h"

namespace kelvaro {

ShopBooks& ShopBooks::get() {
  if (auto* found = Services::maybeFind<ShopBooks>()) return *found;
  // Static, so that the reference passed on stays valid after this call.
  static const Observable<BranchState> noBranches;
  const auto* branches = Services::maybeFind<BranchNotifier>();
  return Services::put(std::make_unique<ShopBooks>(Services::find<DovraService>(), Services::maybeFind<AuthService>(),
                                                   branches ? branches->state() : noBranches, appPrompts(), appSync()));
}

}  // namespace kelvaro
