/*
 * Gives the routes of the money pages a factory each, so a page is built when its factory runs and
 * not when the routes are registered. The factories capture nothing and look up the books, the
 * prompts and the cash book runner inside the lambda, so a page gets what is current at that
 * moment. The pages keep references to these services, which must therefore outlive them. The loan
 * offer that the vouchers page needs is one shared object, built on first use.
 */
#include "desktop/accounting/accounting_pages.h"

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "desktop/accounting/account_transfer_page.h"
#include "desktop/accounting/accounts_page.h"
#include "desktop/accounting/audit_log_page.h"
#include "desktop/accounting/cash_book_card.h"
#include "desktop/accounting/day_close_page.h"
#include "desktop/accounting/vouchers_page.h"
#include "desktop/app/app_cash_book.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "ui/loans/loan_offer.h"

namespace kelvaro {

// A voucher's money is offered to the person's open loans, in the shop signed in when it is saved.
LoanOffer& appLoanOffer() {
  // The offer is handed a function and not the sources themselves, because a static is built once:
  // a shop id read here directly would stay that of the first call.
  static LoanRepaymentOffer offer([] {
    return LoanOfferSources{.dovra = Services::find<DovraService>(),
                            .sync = appSync(),
                            .prompts = appPrompts(),
                            .accounting = ShopBooks::get().accounting(),
                            .shopId = sessionShopId()};
  });
  return offer;
}

void registerAccountingPages(DesktopPages& pages) {
  pages.add(route::accounts, {.make = [](const Location&) {
              CashBookRunner* cashBook = appCashBook();
              // Without a runner the card is null, and the page then puts its table straight under
              // the figures.
              return std::make_unique<DesktopAccountsPage>(
                  ShopBooks::get().accounting(), appPrompts(),
                  cashBook ? new CashBookCard(*cashBook, appPrompts()) : nullptr);
            }});
  pages.add(route::vouchers, {.make = [](const Location&) {
              ShopBooks& books = ShopBooks::get();
              return std::make_unique<DesktopVouchersPage>(VoucherForm::Parts{.accounting = books.accounting(),
                                                                              .ledgers = books.directory(),
                                                                              .prompts = appPrompts(),
                                                                              .loans = appLoanOffer()});
            }});
  pages.add(route::accountsTransfer, {.make = [](const Location&) {
              ShopBooks& books = ShopBooks::get();
              return std::make_unique<AccountTransferScreen>(books.store(), books.accounting(), appPrompts());
            }});
  pages.add(route::accountsDayClose, {.make = [](const Location&) {
              ShopBooks& books = ShopBooks::get();
              return std::make_unique<DesktopDayClosePage>(books.store(), books.accounting(), appPrompts());
            }});
  pages.add(route::accountsAuditLog,
            {.make = [](const Location&) { return std::make_unique<DesktopAuditLogPage>(ShopBooks::get().store()); }});
}

}  // namespace kelvaro
