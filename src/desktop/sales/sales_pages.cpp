#include "desktop/sales/sales_pages.h"

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/khata/khata_pages.h"
#include "desktop/sales/invoices_page.h"
#include "desktop/sales/sale_returns_page.h"
#include "desktop/sales/sales_page.h"

namespace kelvaro {

void registerSalesPages(DesktopPages& pages) {
  pages.add(route::sales, {.make = [](const Location&) {
              return std::make_unique<DesktopSalesPage>(Services::find<DovraService>(),
                                                        KhataListService::get().invoices(), appPrompts());
            }});
  // Reached by its address alone: no sidebar entry leads to it.
  pages.add(route::salesReturns, {.make = [](const Location&) {
              return std::make_unique<DesktopSaleReturnsPage>(Services::find<DovraService>());
            }});
  pages.add(route::salesInvoices, {.make = [](const Location&) {
              return std::make_unique<DesktopInvoicesPage>(Services::find<DovraService>(),
                                                           KhataListService::get().invoices(), appPrompts());
            }});
}

}  // namespace kelvaro
