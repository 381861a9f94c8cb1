/*
 * Registers two routes with the desktop pages, the list of saved quotations and the manual
 * quotation form, by handing over a factory for each. When a page is made, its factory gathers
 * services, prompts and callbacks into a sources struct, builds the screen from it and returns the
 * widget to the caller. Navigation and opening a PDF reach the screens as callbacks, so the wiring
 * between them stays here.
 */
#include "desktop/quotations/quotation_pages.h"

#include <QPointer>

#include "core/navigation/routes.h"
#include "core/routing/app_navigator.h"
#include "core/services/services.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/quotations/manual_quotation_page.h"
#include "desktop/quotations/quotations_page.h"
#include "modules/books/shop_books.h"
#include "modules/khata/pos_inbox.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/quotation/quotation_service.h"
#include "ui/documents/document_openers.h"
#include "ui/fields/party_candidates.h"

namespace kelvaro {

void registerQuotationPages(DesktopPages& pages) {
  pages.add(route::quotation, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
                                 // The document callback has to be built before the page it refers
                                 // to exists. Both therefore share a guarded pointer, empty at
                                 // first, which turns null again when the widget is destroyed.
                                 auto holder = std::make_shared<QPointer<QWidget>>();
                                 auto page = std::make_unique<QuotationScreen>(QuotationsPageSources{
                                     .quotations = Services::find<QuotationService>(),
                                     .inbox = PosInbox::shared(),
                                     .prompts = appPrompts(),
                                     .open = [](const QString& path) { AppNavigator::current().push(path); },
                                     .openDocument = [holder](SavedQuotation quotation) -> QCoro::Task<> {
                                       // With the page gone, an already finished task is returned,
                                       // so the caller can await the result either way.
                                       if (!*holder) return []() -> QCoro::Task<> { co_return; }();
                                       return ui::openSavedQuotationPdf(documentPlace(*holder, appPrompts()),
                                                                        std::move(quotation));
                                     }});
                                 *holder = page.get();
                                 return page;
                               },
                               .branchScoped = true});
  pages.add(route::quotationManual, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              // Both callbacks below keep this reference, so the directory must outlive the page.
              // They ask it for its current content at each call rather than holding a copy from
              // when the page was made.
              LedgerDirectoryNotifier& directory = ShopBooks::get().directory();
              auto holder = std::make_shared<QPointer<QWidget>>();
              auto page = std::make_unique<ManualQuotationScreen>(ManualQuotationSources{
                  .quotations = Services::find<QuotationService>(),
                  .prompts = appPrompts(),
                  .candidates =
                      [&directory](const QString& typed) {
                        return ui::partyCandidates(*directory.directory(), {.customers = true}, typed);
                      },
                  .customers =
                      [&directory] {
                        std::vector<ui::PartyOption> customers;
                        for (const LedgerPerson& person : directory.directory()->customers())
                          customers.push_back({.name = person.name(), .phone = person.phone()});
                        return customers;
                      },
                  .dovra = ShopBooks::get().store(),
                  .openDocument = [holder](SavedQuotation quotation) -> QCoro::Task<> {
                    if (!*holder) return []() -> QCoro::Task<> { co_return; }();
                    return ui::openSavedQuotationPdf(documentPlace(*holder, appPrompts()), std::move(quotation));
                  },
                  .close =
                      [] {
                        // When pop reports false, the quotations list takes this page's place, so
                        // closing still leads somewhere.
                        if (!AppNavigator::current().pop()) AppNavigator::current().replace(route::quotation);
                      }});
              *holder = page.get();
              return page;
            }});
}

}  // namespace kelvaro
