#include "desktop/products/product_pages.h"

#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/products/accessories_page.h"
#include "desktop/products/branch_transfers_page.h"
#include "modules/khata/khata_session.h"
#include "modules/ledger/ledger_directory.h"

namespace kelvaro {

ProductsService& ProductsService::get() {
  if (auto* found = Services::maybeFind<ProductsService>()) return *found;
  return Services::put(std::make_unique<ProductsService>());
}

void ProductsService::onInit() {
  AppService::onInit();
  auto& dovra = Services::find<DovraService>();
  const auto* session = Services::maybeFind<AuthService>();
  stock_ = std::make_unique<StockBook>(dovra, appPrompts(), appSync());
  accounts_ = std::make_unique<PaymentAccounts>(dovra);
  directory_ = std::make_unique<LedgerDirectoryNotifier>(dovra, session ? session->shopId() : noShop_);
  sources_.suppliers = [this](const QString& typed) {
    std::vector<ui::PartyOption> options;
    for (const LedgerPerson* supplier : directory_->directory()->suppliersMatching(typed))
      options.push_back({.name = supplier->name(), .phone = supplier->phone(), .tag = ui::PartyTag::supplier});
    return options;
  };
  sources_.accounts = ui::PaymentAccountField::sourcesFor(*accounts_, sessionShopId(), nullptr);
}

void registerProductPages(DesktopPages& pages) {
  pages.add(route::khataBranchTransfers, {.make = [](const Location&) {
              return std::make_unique<BranchTransfersScreen>(ProductsService::get().stock(),
                                                             Services::find<DovraService>(), appPrompts());
            }});
  pages.add(route::khataAccessories, {.make =
                                          [](const Location&) {
                                            ProductsService& products = ProductsService::get();
                                            return std::make_unique<DesktopProductsPage>(
                                                products.stock(), Services::find<DovraService>(), appPrompts(),
                                                products.dialogSources(), DesktopProductsPage::Openers{});
                                          },
                                      .branchScoped = true});
}

}  // namespace kelvaro
