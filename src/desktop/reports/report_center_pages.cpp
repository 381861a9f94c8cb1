/*
 * Adds one entry to the page table: the factory for the report centre's route, which builds the
 * page with its prompts, a load from the shop's books and a taker for the chosen person. The books
 * are looked up when each callback runs, not at registration.
 */
#include "desktop/reports/report_center_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/reports/report_center_page.h"
#include "modules/books/shop_books.h"
#include "modules/reports/hub/hub_data.h"
#include "modules/reports/reports_controller.h"

namespace kelvaro {

void registerReportCenterPages(DesktopPages& pages) {
  pages.add(route::reportsCenter, {.make = [](const Location&) {
              return std::make_unique<ReportCenterPage>(ReportCenterSources{
                  .prompts = appPrompts(),
                  .load = [] { return ShopBooks::get().hub().load(); },
                  .selectPerson =
                      [](const LedgerPerson& person) {
                        // The controller pointer can be null; the chosen person is then dropped.
                        if (ReportsController* reports = ShopBooks::get().reports()) reports->setSelectedPerson(person);
                      },
              });
            }});
}

}  // namespace kelvaro
