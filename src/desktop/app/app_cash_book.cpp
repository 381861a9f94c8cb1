#include "desktop/app/app_cash_book.h"

#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "core/sync/sync_service.h"
#include "data/box_names.h"

namespace kelvaro {

void CashBookService::onInit() {
  AppService::onInit();
  auto& dovra = Services::find<DovraService>();
  auto& session = Services::find<AuthService>();
  expenses_ = std::make_unique<ExpenseList>(dovra.box(boxes::expenses));
  invoices_ = std::make_unique<InvoiceBook>(dovra);
  runner_ = std::make_unique<CashBookRunner>(dovra, *expenses_, *invoices_, Services::maybeFind<SyncService>());
  runner_->setShop(session.shopId().value());
  following_ = session.shopId().changed().connect([this, &session] { runner_->setShop(session.shopId().value()); });
}

CashBookRunner* appCashBook() {
  auto* service = Services::maybeFind<CashBookService>();
  return service ? &service->runner() : nullptr;
}

}  // namespace kelvaro
