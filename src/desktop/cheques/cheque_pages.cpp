/*
 * Registers the cheques route with a factory that builds the screen from the shop's books and the
 * app's services. Two callbacks go with it: one turns typed text into party suggestions, the other
 * opens a document at the screen's own place.
 */
#include "desktop/cheques/cheque_pages.h"

#include <QPointer>

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/cheques/cheques_page.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "ui/fields/party_candidates.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

void registerChequePages(DesktopPages& pages) {
  pages.add(route::accountsCheques,
            {.make = [](const Location&) -> std::unique_ptr<QWidget> {
               ShopBooks& books = ShopBooks::get();
               // The document callback is made before the page it needs. Both share this pointer,
               // which is empty until the page is built and turns null again when the page is
               // deleted.
               auto holder = std::make_shared<QPointer<QWidget>>();
               LedgerDirectoryNotifier& directory = books.directory();
               auto page = std::make_unique<ChequesScreen>(ChequesPageSources{
                   .dovra = Services::find<DovraService>(),
                   .sync = appSync(),
                   .prompts = appPrompts(),
                   .accounting = books.accounting(),
                   .shopId = sessionShopId(),
                   .people =
                       [&directory](const QString& typed, bool suppliers) {
                         // The one flag picks exactly one group: true asks for suppliers, false
                         // for customers.
                         return ui::partyCandidates(*directory.directory(),
                                                    {.suppliers = suppliers, .customers = !suppliers}, typed);
                       },
                   .openDocument = [holder](documents::DocumentRequest request) -> QCoro::Task<> {
                     // With no page there is no place to open at, so the caller gets a task that
                     // finishes at once.
                     if (!*holder) return []() -> QCoro::Task<> { co_return; }();
                     return ui::documentOpenerAt(documentPlace(*holder, appPrompts()))(std::move(request));
                   }});
               *holder = page.get();
               return page;
             },
             .branchScoped = true});
}

}  // namespace kelvaro
