#include "desktop/installments/installment_pages.h"

#include <QPointer>

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "desktop/app/app_cash_book.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/installments/edit_qist_page.h"
#include "desktop/installments/installment_detail_page.h"
#include "desktop/khata/khata_pages.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "ui/documents/document_openers.h"
#include "ui/fields/party_candidates.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

namespace {

/// The sources of a page that `page` will name once it is made; its receipts open over its window.
QistPageSources sourcesFor(std::shared_ptr<QPointer<QWidget>> page) {
  auto& dovra = Services::find<DovraService>();
  return {.dovra = dovra,
          .prompts = appPrompts(),
          .sync = appSync(),
          .accounts = ui::PaymentAccountField::sourcesFor(PaymentAccounts(dovra), sessionShopId(), appCashBook()),
          .openDocument = [page](documents::DocumentRequest request) -> QCoro::Task<> {
            if (!*page) return []() -> QCoro::Task<> { co_return; }();
            return ui::documentOpenerAt(documentPlace(*page, appPrompts()))(std::move(request));
          }};
}

}  // namespace

void registerInstallmentPages(DesktopPages& pages) {
  pages.add(route::installmentsDetail, {.make = [](const Location& location) -> std::unique_ptr<QWidget> {
              auto holder = std::make_shared<QPointer<QWidget>>();
              auto page = std::make_unique<DesktopInstallmentDetailPage>(sourcesFor(holder), phoneIdOf(location));
              *holder = page.get();
              return page;
            }});
  pages.add(route::installmentsEdit, {.make = [](const Location& location) -> std::unique_ptr<QWidget> {
                                        auto holder = std::make_shared<QPointer<QWidget>>();
                                        LedgerDirectoryNotifier& directory = ShopBooks::get().directory();
                                        auto page = std::make_unique<DesktopEditQistPage>(
                                            sourcesFor(holder),
                                            [&directory](const QString& typed) {
                                              return ui::partyCandidates(*directory.directory(), {.customers = true},
                                                                         typed);
                                            },
                                            phoneIdOf(location));
                                        *holder = page.get();
                                        return page;
                                      },
                                      .maxWidth = 760});
}

}  // namespace kelvaro
