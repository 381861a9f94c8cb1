/*
 * Registers the loans page under its route with a factory that gathers the services, the books and
 * the callbacks the screen needs. The callbacks run later, when the screen calls them, so they
 * look up the shop, the people and the page itself at that time.
 */
#include "desktop/loans/loan_pages.h"

#include <QPointer>

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/sync/sync_service.h"
#include "core/util/whatsapp.h"
#include "data/models/shop_model.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/loans/loans_page.h"
#include "documents/shared/current_shop.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "ui/fields/party_candidates.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

void registerLoanPages(DesktopPages& pages) {
  pages.add(route::accountsLoans,
            {.make = [](const Location&) -> std::unique_ptr<QWidget> {
               ShopBooks& books = ShopBooks::get();
               // The document callback needs the page as its place, but is made before the page
               // exists. The shared pointer is filled once the page is built, and the QPointer
               // turns null when the page is destroyed.
               auto holder = std::make_shared<QPointer<QWidget>>();
               LedgerDirectoryNotifier& directory = books.directory();
               auto page = std::make_unique<LoansScreen>(LoansPageSources{
                   .dovra = Services::find<DovraService>(),
                   .sync = appSync(),
                   .prompts = appPrompts(),
                   .accounting = books.accounting(),
                   .directory = directory,
                   .shopId = sessionShopId(),
                   .people =
                       [&directory](const QString& typed) {
                         // Asks the notifier for its directory at each lookup, so people added
                         // later are found.
                         return ui::partyCandidates(*directory.directory(), {.suppliers = true, .customers = true},
                                                    typed);
                       },
                   .sendWhatsApp = [](const OptionalText& phone,
                                      const QString& text) { return WhatsApp::send(appSystemActions(), phone, text); },
                   .shopName =
                       [] {
                         const Shared<ShopModel> shop = documents::currentShopRecord();
                         return shop ? shop->name : QString();
                       },
                   .openDocument = [holder](documents::DocumentRequest request) -> QCoro::Task<> {
                     // With the page gone there is nowhere to open a document, so the caller gets
                     // a task that simply finishes.
                     if (!*holder) return []() -> QCoro::Task<> { co_return; }();
                     return ui::documentOpenerAt(documentPlace(*holder, appPrompts()))(std::move(request));
                   }});
               *holder = page.get();
               // Loans made at another till of the shop show soon, without a run at every visit.
               if (auto* sync = Services::maybeFind<SyncService>()) {
                 // The service is a parameter, not a capture, because the temporary lambda dies at
                 // the end of this statement while the coroutine may still be suspended. The page
                 // is returned without awaiting the sync.
                 [](SyncService* service) -> QCoro::Task<> { co_await service->syncIfStale(); }(sync);
               }
               return page;
             },
             .branchScoped = true});
}

}  // namespace kelvaro
