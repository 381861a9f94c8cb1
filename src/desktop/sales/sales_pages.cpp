/*
 * Fills the desktop's route table with factories for the till, the sales register, the returns and
 * the invoices. Each factory ignores its location and looks up the services, books and prompts
 * only when it is called, so registering a route touches none of them. The till differs from the
 * rest in that its controller is built along with the page and handed over to it.
 */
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
#include "modules/accounting/accounting_notifier.h"
#include "modules/books/shop_books.h"
#include "modules/khata/pos_controller.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "modules/quotation/quotation_service.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro {

void registerSalesPages(DesktopPages& pages) {
  // Only the till is registered with branchScoped set; the other three routes leave it at its
  // default.
  pages.add(route::pos, {.make =
                             [](const Location&) {
                               ShopBooks& books = ShopBooks::get();
                               auto& dovra = Services::find<DovraService>();
                               // The quotation service is asked for with maybeFind, unlike the
                               // store and the session, so its absence is left to the controller.
                               // The initialisers must keep the order in which TillServices
                               // declares its fields.
                               auto controller = std::make_unique<PosController>(TillServices{
                                   .store = dovra,
                                   .session = Services::find<AuthService>(),
                                   .prompts = appPrompts(),
                                   .sync = appSync(),
                                   .stock = books.stock(),
                                   .invoices = books.invoices(),
                                   .directory = books.directory(),
                                   .inbox = PosInbox::shared(),
                                   .quotations = Services::maybeFind<QuotationService>(),
                               });
                               // The page takes ownership of the controller. Both get the same
                               // store, because after a checkout the page reads the sold phones
                               // back from it by the ids it noted beforehand.
                               return std::make_unique<DesktopPosPage>(std::move(controller), dovra, books.invoices(),
                                                                       appPrompts(),
                                                                       ProductsService::get().dialogSources().accounts);
                             },
                         .branchScoped = true});
  // The sales page stores references to all four arguments, so none of them may be a temporary
  // made in this lambda.
  pages.add(route::sales, {.make = [](const Location&) {
              return std::make_unique<DesktopSalesPage>(Services::find<DovraService>(), ShopBooks::get().invoices(),
                                                        KhataListService::get().actions(), appPrompts());
            }});
  pages.add(route::salesReturns, {.make = [](const Location&) {
              return std::make_unique<DesktopSaleReturnsPage>(Services::find<DovraService>());
            }});
  pages.add(route::salesInvoices, {.make = [](const Location&) {
              ShopBooks& books = ShopBooks::get();
              // Refunds draw on the same source of payment accounts as the till's payments: both
              // come from the product service's dialog sources.
              return std::make_unique<DesktopInvoicesPage>(
                  Services::find<DovraService>(), books.invoices(), appPrompts(),
                  InvoiceWriters{.stock = books.stock(),
                                 .accounting = books.accounting(),
                                 .refundAccounts = ProductsService::get().dialogSources().accounts});
            }});
}

}  // namespace kelvaro
