/*
 * Builds the cash book's runner over the books' expenses and invoices, then hands it the new shop
 * or the new lists each time a signal tells of them.
 */
#include "desktop/app/app_cash_book.h"

#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "modules/books/shop_books.h"
#include "modules/sales/invoice_book.h"

namespace kelvaro {

void CashBookService::onInit() {
  AppService::onInit();
  auto& dovra = Services::find<DovraService>();
  auto& session = Services::find<AuthService>();
  ShopBooks& books = ShopBooks::get();
  runner_ = std::make_unique<CashBookRunner>(dovra, books.expenseList(), books.invoices(),
                                             Services::maybeFind<SyncService>());
  runner_->setShop(session.shopId().value());
  // Connected only now, as both handlers use `runner_` without a check. The shop at the start was
  // set by hand above.
  following_.push_back(
      session.shopId().changed().connect([this, &session] { runner_->setShop(session.shopId().value()); }));
  following_.push_back(
      books.dropped().connect([this, books = &books] { runner_->setBooks(books->expenseList(), books->invoices()); }));
}

CashBookRunner* appCashBook() {
  auto* service = Services::maybeFind<CashBookService>();
  return service ? &service->runner() : nullptr;
}

}  // namespace kelvaro
