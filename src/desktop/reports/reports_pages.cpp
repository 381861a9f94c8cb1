/*
 * Puts the period reports page and both ledgers into the page table, as makers that look up the
 * shop's books when they run and not at registration. A maker first asks the books for their
 * reports controller and falls back to a blank widget when there is none. Otherwise it builds the
 * page from references to the shared books, prompts and sync, plus callbacks that turn a page's
 * request into a document or a CSV file.
 */
#include "desktop/reports/reports_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/reports/customers_page.h"
#include "desktop/reports/reports_page.h"
#include "documents/ledger/customer_directory_document.h"
#include "documents/reports/period_exports.h"
#include "documents/reports/period_report_document.h"
#include "modules/books/shop_books.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

namespace {

// The page arrives as an argument when an export runs, so these callbacks hold no pointer to one.
// The report and the summary read the controller handed to them, while the accountant's CSV looks
// up the shop's books at that moment.
PeriodExports periodExports() {
  return {.printReport =
              [](QWidget& page, ReportsController& reports, const ExportWindow& window) {
                documents::openPeriodReportPdf(ui::documentOpenerAt(documentPlace(&page, appPrompts())), reports,
                                               window);
              },
          .summaryCsv =
              [](QWidget&, ReportsController& reports, const ExportWindow& window) {
                documents::downloadPeriodSummaryCsv(&appPrompts(), &reports, window);
              },
          .accountantCsv =
              [](QWidget&, ReportsController&, const ExportWindow& window) {
                documents::exportAccountantCsv(&appPrompts(), &ShopBooks::get(), window);
              }};
}

}  // namespace

void registerReportsPages(DesktopPages& pages) {
  pages.add(route::reports, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              ReportsController* reports = ShopBooks::get().reports();
              // The page takes the controller by reference, so a null one has to be caught before
              // it is dereferenced.
              if (!reports) return std::make_unique<QWidget>();
              return std::make_unique<DesktopReportsPage>(*reports, appPrompts(), periodExports());
            }});
  for (const bool suppliers : {false, true}) {
    // The flag is captured by value because the maker outlives this loop: false gives the
    // customers' route and page, true the suppliers'.
    pages.add(suppliers ? route::reportsLedgerSuppliers : route::reportsLedgerCustomers,
              {.make = [suppliers](const Location&) -> std::unique_ptr<QWidget> {
                ShopBooks& books = ShopBooks::get();
                ReportsController* reports = books.reports();
                if (!reports) return std::make_unique<QWidget>();
                return std::make_unique<DesktopCustomersPage>(
                    LedgersPageParts{.store = books.store(),
                                     .directory = books.directory(),
                                     .reports = *reports,
                                     .shopId = books.shopId(),
                                     .sync = appSync(),
                                     .prompts = appPrompts(),
                                     .openDirectory =
                                         [](QWidget& page, std::vector<LedgerPerson> people, bool keepOrder) {
                                           documents::openCustomerDirectoryPdf(
                                               ui::documentOpenerAt(documentPlace(&page, appPrompts())),
                                               std::move(people), keepOrder);
                                         }},
                    suppliers);
              }});
  }
}

}  // namespace kelvaro
