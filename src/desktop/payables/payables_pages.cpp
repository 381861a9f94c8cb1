/*
 * Registers how the payments due page is made for its route. When the route is opened, the maker
 * gathers the shop's services and hands the page two callbacks, one to open documents and one to
 * show a person's statement. The document callback reaches the page through a shared guarded
 * pointer that is filled in last.
 */
#include "desktop/payables/payables_pages.h"

#include <QPointer>

#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/payables/payables_page.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "modules/reports/reports_controller.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

void registerPayablesPages(DesktopPages& pages) {
  pages.add(route::accountsPayables, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              ShopBooks& books = ShopBooks::get();
              // The document opener is needed before the page exists, so it shares this holder,
              // which starts empty and is set below.
              auto holder = std::make_shared<QPointer<QWidget>>();
              auto page = std::make_unique<PayablesScreen>(PayablesPageSources{
                  .dovra = Services::find<DovraService>(),
                  .sync = appSync(),
                  .prompts = appPrompts(),
                  .accounting = books.accounting(),
                  .directory = books.directory(),
                  .shopId = sessionShopId(),
                  .openDocument = [holder](documents::DocumentRequest request) -> QCoro::Task<> {
                    // The pointer turns null once the page is deleted; a request arriving then
                    // gets a task that is already finished.
                    if (!*holder) return []() -> QCoro::Task<> { co_return; }();
                    return ui::documentOpenerAt(documentPlace(*holder, appPrompts()))(std::move(request));
                  },
                  .openStatement =
                      [](const LedgerPerson& person) {
                        // The person is set before the route is pushed, so the choice is in place
                        // when the statement opens.
                        if (ReportsController* reports = ShopBooks::get().reports()) reports->setSelectedPerson(person);
                        AppNavigator::current().push(route::reportsLedgerPerson);
                      }});
              *holder = page.get();
              return page;
            }});
}

}  // namespace kelvaro
