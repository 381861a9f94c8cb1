/*
 * Registers the aging report and the stock insights with the desktop's pages, each as a factory
 * that builds a new page per call. The aging factory ties its page to the shop's books and the
 * app-wide services, and hands it callbacks that look up the current shop, reports and navigator
 * when they run, not when the page is made.
 */
#include "desktop/reports/aging_pages.h"

#include <QPointer>

#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/util/whatsapp.h"
#include "data/models/shop_model.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/reports/aging_page.h"
#include "desktop/reports/stock_insights_page.h"
#include "documents/shared/current_shop.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "modules/reports/reports_controller.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

void registerAgingPages(DesktopPages& pages) {
  pages.add(route::reportsAging, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              ShopBooks& books = ShopBooks::get();
              // The document opener is made before the page exists, so it shares a pointer that is
              // filled in further down. As a QPointer it turns null once the page is destroyed,
              // which the opener checks.
              auto holder = std::make_shared<QPointer<QWidget>>();
              auto page = std::make_unique<AgingPage>(AgingPageSources{
                  .dovra = books.store(),
                  .sync = appSync(),
                  .prompts = appPrompts(),
                  .directory = books.directory(),
                  .shopId = sessionShopId(),
                  .shopName =
                      [] {
                        const Shared<ShopModel> shop = documents::currentShopRecord();
                        return shop ? shop->name : QString();
                      },
                  .sendWhatsApp = [](const OptionalText& phone,
                                     const QString& text) { return WhatsApp::send(appSystemActions(), phone, text); },
                  .openPerson =
                      [](const LedgerPerson& person) {
                        // The person is set before the route is pushed, so the choice is in place
                        // when the ledger page opens.
                        if (ReportsController* reports = ShopBooks::get().reports()) reports->setSelectedPerson(person);
                        AppNavigator::current().push(route::reportsLedgerPerson);
                      },
                  .openDocument = [holder](documents::DocumentRequest request) -> QCoro::Task<> {
                    // With the page gone there is nowhere to open the document, so the caller gets
                    // a task that does nothing.
                    if (!*holder) return []() -> QCoro::Task<> { co_return; }();
                    return ui::documentOpenerAt(documentPlace(*holder, appPrompts()))(std::move(request));
                  }});
              *holder = page.get();
              return page;
            }});
  pages.add(route::reportsStockInsights, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              return std::make_unique<StockInsightsPage>(ShopBooks::get().store(), sessionShopId());
            }});
}

}  // namespace kelvaro
