/*
 * Registers the person ledger route with a factory that gathers what the page needs from the
 * shop's books and the application's services. Nothing is looked up at registration; the books,
 * the chosen person and the shop id are read when the factory runs. The callbacks handed to the
 * page look up the current shop, the document place and the statement's books later, each time
 * they are called.
 */
#include "desktop/reports/ledger_person_pages.h"

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "core/util/whatsapp.h"
#include "data/models/shop_model.h"
#include "desktop/accounting/accounting_pages.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/reports/ledger_person_page.h"
#include "documents/ledger/person_ledger_document.h"
#include "documents/shared/current_shop.h"
#include "modules/books/shop_books.h"
#include "modules/khata/khata_session.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/ledger/payment_history.h"
#include "ui/products/product_label_options.h"

namespace kelvaro {

void registerLedgerPersonPages(DesktopPages& pages) {
  pages.add(
      route::reportsLedgerPerson, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
        ShopBooks& books = ShopBooks::get();
        std::optional<LedgerPersonKey> chosen;
        // The person comes from the reports controller, not from the location, which is ignored.
        // The selection is read once, so a later one does not move a page already made. Without a
        // controller it stays empty and the page says that nobody is selected.
        if (ReportsController* reports = books.reports()) chosen = reports->selectedPerson().value();
        return std::make_unique<DesktopLedgerPersonDetailPage>(
            LedgerPersonSources{
                .dovra = Services::find<DovraService>(),
                .sync = appSync(),
                .prompts = appPrompts(),
                .directory = books.directory(),
                .accounting = books.accounting(),
                .invoices = books.invoices(),
                .voucherParts = {.accounting = books.accounting(),
                                 .ledgers = books.directory(),
                                 .prompts = appPrompts(),
                                 .loans = appLoanOffer()},
                .shopId = sessionShopId(),
                .shopName =
                    [] {
                      // Read at each call, so a renamed shop appears in the next reminder. No shop
                      // gives an empty name, which reminderShop() replaces.
                      const Shared<ShopModel> shop = documents::currentShopRecord();
                      return shop ? shop->name : QString();
                    },
                .sendWhatsApp = [](const OptionalText& phone,
                                   const QString& text) { return WhatsApp::send(appSystemActions(), phone, text); },
                .placeOf = [](QWidget* page) { return documentPlace(page, appPrompts()); },
                .openStatement =
                    [](QWidget* page, const LedgerPerson& person) {
                      // Fetched again because the lambda captures nothing; the payment history is
                      // built for this one statement.
                      ShopBooks& books = ShopBooks::get();
                      documents::openPersonLedgerPdf(ui::documentOpenerAt(documentPlace(page, appPrompts())), person,
                                                     PaymentHistory(books.store(), books.invoices()));
                    }},
            chosen);
      }});
}

}  // namespace kelvaro
