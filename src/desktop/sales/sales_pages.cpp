#include "desktop/sales/sales_pages.h"

#include "core/navigation/routes.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/khata/khata_pages.h"
#include "desktop/products/product_pages.h"
#include "desktop/sales/invoices_page.h"
#include "desktop/sales/sale_returns_page.h"
#include "desktop/sales/sales_page.h"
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

AccountingNotifier& TillService::accounting() {
  if (!accounting_) {
    const auto* session = Services::maybeFind<AuthService>();
    accounting_ = std::make_unique<AccountingNotifier>(
        Services::find<DovraService>(), session ? session->shopId() : noShop_, appPrompts(), appSync(), *invoices_);
  }
  return *accounting_;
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
  pages.add(route::sales, {.make = [](const Location&) {
              KhataListService& khata = KhataListService::get();
              return std::make_unique<DesktopSalesPage>(Services::find<DovraService>(), khata.invoices(),
                                                        khata.actions(), appPrompts());
            }});
  pages.add(route::salesReturns, {.make = [](const Location&) {
              return std::make_unique<DesktopSaleReturnsPage>(Services::find<DovraService>());
            }});
  pages.add(route::salesInvoices, {.make = [](const Location&) {
              TillService& till = TillService::get();
              return std::make_unique<DesktopInvoicesPage>(
                  Services::find<DovraService>(), till.invoices(), appPrompts(),
                  InvoiceWriters{.stock = ProductsService::get().stock(),
                                 .accounting = till.accounting(),
                                 .refundAccounts = ProductsService::get().dialogSources().accounts});
            }});
}

}  // namespace kelvaro
