/*
 * Adds the custom reports page to the page table under its route, with a factory that builds the
 * controller from the shop's books and hands it to the new page.
 */
#include "desktop/reports/custom_reports_pages.h"

#include "core/access/access.h"
#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/reports/custom_reports_page.h"
#include "modules/books/shop_books.h"

namespace kelvaro {

void registerCustomReportsPages(DesktopPages& pages) {
  pages.add(route::reportsCustom, {.make = [](const Location&) {
              // The books are fetched inside the factory, so registering the page does not touch
              // them.
              ShopBooks& books = ShopBooks::get();
              return std::make_unique<DesktopCustomReportsPage>(
                  std::make_unique<CustomReportsController>(books.store(), books.shopId(), books.directory(),
                                                            books.invoices(), books.expenseList(),
                                                            [] { return Access::canSeeCost(); }),
                  appPrompts());
            }});
}

}  // namespace kelvaro
