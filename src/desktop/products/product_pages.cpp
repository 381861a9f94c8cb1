#include "desktop/products/product_pages.h"

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/products/branch_transfers_page.h"

namespace kelvaro {

ProductsService& ProductsService::get() {
  if (auto* found = Services::maybeFind<ProductsService>()) return *found;
  return Services::put(std::make_unique<ProductsService>());
}

void ProductsService::onInit() {
  AppService::onInit();
  stock_ = std::make_unique<StockBook>(Services::find<DovraService>(), appPrompts(), appSync());
}

void registerProductPages(DesktopPages& pages) {
  pages.add(route::khataBranchTransfers, {.make = [](const Location&) {
              return std::make_unique<BranchTransfersScreen>(ProductsService::get().stock(),
                                                             Services::find<DovraService>(), appPrompts());
            }});
}

}  // namespace kelvaro
