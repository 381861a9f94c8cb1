#include "desktop/accounting/accounting_pages.h"

#include "core/interaction/loan_offer.h"
#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "desktop/accounting/account_transfer_page.h"
#include "desktop/accounting/accounts_page.h"
#include "desktop/accounting/audit_log_page.h"
#include "desktop/accounting/day_close_page.h"
#include "desktop/accounting/vouchers_page.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "modules/books/shop_books.h"

namespace kelvaro {

namespace {

// The loans pages offer a voucher's money to the person's open loans; until they come, nothing is applied.
LoanOffer& loanOffer() {
  static NoLoanOffer none;
  return none;
}

}  // namespace

void registerAccountingPages(DesktopPages& pages) {
  pages.add(route::accounts, {.make = [](const Location&) {
              return std::make_unique<DesktopAccountsPage>(ShopBooks::get().accounting(), appPrompts());
            }});
  pages.add(route::vouchers, {.make = [](const Location&) {
              ShopBooks& books = ShopBooks::get();
              return std::make_unique<DesktopVouchersPage>(VoucherForm::Parts{.accounting = books.accounting(),
                                                                              .ledgers = books.directory(),
                                                                              .prompts = appPrompts(),
                                                                              .loans = loanOffer()});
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
