#include "desktop/sales/sales_pages.h"

#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/products/product_pages.h"
#include "desktop/sales/till_page.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/pos_inbox.h"
#include "modules/quotation/quotation_service.h"

namespace kelvaro {

TillService& TillService::get() {
  if (auto* found = Services::maybeFind<TillService>()) return *found;
  return Services::put(std::make_unique<TillService>());
}

void TillService::onInit() {
  AppService::onInit();
  auto& dovra = Services::find<DovraService>();
  const auto* session = Services::maybeFind<AuthService>();
  invoices_ = std::make_unique<InvoiceBook>(dovra);
  directory_ = std::make_unique<LedgerDirectoryNotifier>(dovra, session ? session->shopId() : noShop_);
}

namespace {

PosInbox& tillInbox() {
  if (auto* inbox = Services::maybeFind<PosInbox>()) return *inbox;
  return Services::put(std::make_unique<PosInbox>());
}

}  // namespace

void registerSalesPages(DesktopPages& pages) {
  pages.add(route::pos, {.make =
                             [](const Location&) {
                               TillService& till = TillService::get();
                               auto& dovra = Services::find<DovraService>();
                               auto controller = std::make_unique<PosController>(TillServices{
                                   .store = dovra,
                                   .session = Services::find<AuthService>(),
                                   .prompts = appPrompts(),
                                   .sync = appSync(),
                                   .stock = ProductsService::get().stock(),
                                   .invoices = till.invoices(),
                                   .directory = till.directory(),
                                   .inbox = tillInbox(),
                                   .quotations = Services::maybeFind<QuotationService>(),
                               });
                               return std::make_unique<DesktopPosPage>(std::move(controller), dovra, till.invoices(),
                                                                       appPrompts(),
                                                                       ProductsService::get().dialogSources().accounts);
                             },
                         .branchScoped = true});
}

}  // namespace kelvaro
