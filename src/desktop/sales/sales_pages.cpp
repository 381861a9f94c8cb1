#include "desktop/sales/sales_pages.h"

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/khata/khata_pages.h"
#include "desktop/sales/invoices_page.h"
#include "desktop/sales/sales_page.h"

namespace kelvaro {

void registerSalesPages(DesktopPages& pages) {
  pages.add(route::sales, {.make = [](const Location&) {
              return std::make_unique<DesktopSalesPage>(Services::find<DovraService>(),
                                                        KhataListService::get().invoices(), appPrompts());
            }});
  pages.add(route::salesInvoices, {.make = [](const Location&) {
              return std::make_unique<DesktopInvoicesPage>(Services::find<DovraService>(),
                                                           KhataListService::get().invoices(), appPrompts());
            }});
}

}  // namespace kelvaro
