/*
 * Registers the import page under its route with a factory, so the page and what it needs are
 * looked up when the page is made.
 */
#include "desktop/customers/party_import_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/customers/party_import_screen.h"
#include "modules/books/shop_books.h"
#include "platform/file_system.h"

namespace kelvaro {

void registerPartyImportPages(DesktopPages& pages) {
  pages.add(route::customersImport, {.make =
                                         [](const Location&) {
                                           // The page receives the observable shop id, not its
                                           // current value, and reads it at parsing and saving, so
                                           // a shop change before either counts.
                                           ShopBooks& books = ShopBooks::get();
                                           return std::make_unique<PartyImportScreen>(books.store(), books.shopId(),
                                                                                      appPrompts(), appSync(),
                                                                                      FileSystem::system());
                                         },
                                     .maxWidth = 1000});
}

}  // namespace kelvaro
