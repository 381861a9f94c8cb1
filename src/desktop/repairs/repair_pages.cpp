/*
 * Registers the repairs route with a factory that builds the repairs page and joins it to the
 * notifier, the prompts, the customer directory and the PDF job slip. The slip needs the page as
 * its place on screen but is wired before the page exists, so the two meet through a shared
 * pointer filled in afterwards.
 */
#include "desktop/repairs/repair_pages.h"

#include <QPointer>

#include "core/navigation/routes.h"
#include "core/services/services.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/repairs/repairs_page.h"
#include "modules/books/shop_books.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/repairs/repairs_notifier.h"
#include "ui/documents/document_openers.h"
#include "ui/fields/party_candidates.h"

namespace kelvaro {

void registerRepairPages(DesktopPages& pages) {
  pages.add(route::repairs, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
                               LedgerDirectoryNotifier& directory = ShopBooks::get().directory();
                               // Shared with the slip callback and set once the page is made. It
                               // does not own the page, and QPointer turns null when the page is
                               // destroyed.
                               auto holder = std::make_shared<QPointer<QWidget>>();
                               auto page = std::make_unique<DesktopRepairsPage>(RepairsPageSources{
                                   .repairs = Services::find<RepairsNotifier>(),
                                   .prompts = appPrompts(),
                                   .customers =
                                       [&directory](const QString& typed) {
                                         return ui::partyCandidates(*directory.directory(),
                                                                    {.suppliers = false, .customers = true}, typed);
                                       },
                                   .openSlip = [holder](RepairTicket ticket) -> QCoro::Task<> {
                                     // Without a page there is no place to show the document, so a
                                     // task that is already finished is returned. The outer lambda
                                     // is not a coroutine itself, so its capture is not needed
                                     // once the task has been handed back.
                                     if (!*holder) return []() -> QCoro::Task<> { co_return; }();
                                     return ui::openRepairSlipPdf(documentPlace(*holder, appPrompts()),
                                                                  std::move(ticket));
                                   }});
                               *holder = page.get();
                               return page;
                             },
                             .branchScoped = true});
}

}  // namespace kelvaro
