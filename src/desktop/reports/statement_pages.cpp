/*
 * Puts the statements page and the commission page into the page table. Both makers fetch the
 * shop's books when they run and hand the screen a bundle of references, so the stores, the shop
 * id and the app's prompts and sync stay shared and must outlive the screen.
 */
#include "desktop/reports/statement_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/reports/commission_screen.h"
#include "desktop/reports/statements_screen.h"
#include "modules/books/shop_books.h"

namespace kelvaro {

void registerStatementPages(DesktopPages& pages) {
  pages.add(route::reportsStatements, {.make = [](const Location&) {
              ShopBooks& books = ShopBooks::get();
              // The shop id is passed as the observable itself, not as its present text, so the
              // screen reads the current value whenever it works its figures out.
              return std::make_unique<StatementsScreen>(StatementsScreen::Parts{.dovra = books.store(),
                                                                                .directory = books.directory(),
                                                                                .expenses = books.expenseList(),
                                                                                .shopId = books.shopId(),
                                                                                .prompts = appPrompts(),
                                                                                .sync = appSync()});
            }});
  pages.add(route::reportsCommission, {.make = [](const Location&) {
              ShopBooks& books = ShopBooks::get();
              return std::make_unique<CommissionScreen>(CommissionScreen::Parts{
                  .dovra = books.store(), .shopId = books.shopId(), .sync = appSync(), .prompts = appPrompts()});
            }});
}

}  // namespace kelvaro
