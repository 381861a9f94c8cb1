/*
 * Registers the warranty page's route with a maker that builds the page and joins it to the
 * program's services. The book and the shop's name are handed over as functions, so the page gets
 * the current ones each time it asks.
 */
#include "desktop/warranty/warranty_pages.h"

#include <QPointer>

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/util/whatsapp.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/warranty/warranty_page.h"
#include "documents/shared/current_shop.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

void registerWarrantyPages(DesktopPages& pages) {
  pages.add(route::salesWarranty, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              ShopBooks& books = ShopBooks::get();
              // The document opener needs the page, yet has to be passed to the page's
              // constructor. It shares this empty pointer, which is filled once the page exists
              // and turns null when the page is destroyed.
              auto holder = std::make_shared<QPointer<QWidget>>();
              auto page = std::make_unique<DesktopWarrantyPage>(WarrantyPageSources{
                  .dovra = Services::find<DovraService>(),
                  .sync = appSync(),
                  .book = [&books]() -> const WarrantyBook& { return books.warranty(); },
                  .prompts = appPrompts(),
                  .shopId = sessionShopId(),
                  .shopName =
                      [] {
                        const Shared<ShopModel> shop = documents::currentShopRecord();
                        // Without a shop record the reminder still carries a name.
                        return shop ? shop->name : u"Kelvaro"_s;
                      },
                  .sendWhatsApp = [](const OptionalText& phone,
                                     const QString& text) { return WhatsApp::send(appSystemActions(), phone, text); },
                  .openDocument = [holder](documents::DocumentRequest request) -> QCoro::Task<> {
                    // With the page gone there is no place to open the document from, so the
                    // request ends at once as a finished task.
                    if (!*holder) return []() -> QCoro::Task<> { co_return; }();
                    return ui::documentOpenerAt(documentPlace(*holder, appPrompts()))(std::move(request));
                  }});
              *holder = page.get();
              return page;
            }});
}

}  // namespace kelvaro
