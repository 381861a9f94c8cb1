#include "desktop/reports/reports_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/reports/customers_page.h"
#include "desktop/reports/reports_page.h"
#include "modules/books/shop_books.h"

namespace kelvaro {

void registerReportsPages(DesktopPages& pages) {
  pages.add(route::reports, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              ReportsController* reports = ShopBooks::get().reports();
              if (!reports) return std::make_unique<QWidget>();
              return std::make_unique<DesktopReportsPage>(*reports, appPrompts(), PeriodExports{});
            }});
  for (const bool suppliers : {false, true}) {
    pages.add(suppliers ? route::reportsLedgerSuppliers : route::reportsLedgerCustomers,
              {.make = [suppliers](const Location&) -> std::unique_ptr<QWidget> {
                ShopBooks& books = ShopBooks::get();
                ReportsController* reports = books.reports();
                if (!reports) return std::make_unique<QWidget>();
                return std::make_unique<DesktopCustomersPage>(LedgersPageParts{.store = books.store(),
                                                                               .directory = books.directory(),
                                                                               .reports = *reports,
                                                                               .shopId = books.shopId(),
                                                                               .sync = appSync(),
                                                                               .prompts = appPrompts()},
                                                              suppliers);
              }});
  }
}

}  // namespace kelvaro
