/*
 * Ties the expenses route to a factory that makes the page when called, handing it the shop's
 * expenses notifier and the app's prompts by reference.
 */
#include "desktop/expenses/expenses_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/expenses/expenses_page.h"
#include "modules/books/shop_books.h"

namespace kelvaro {

void registerExpensesPages(DesktopPages& pages) {
  pages.add(route::expenses, {.make = [](const Location&) {
              return std::make_unique<DesktopExpensesPage>(ShopBooks::get().expenses(), appPrompts());
            }});
}

}  // namespace kelvaro
