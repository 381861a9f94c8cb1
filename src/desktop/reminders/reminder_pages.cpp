/*
 * Registers the reminders route with a factory that builds the follow-ups screen when the page is
 * asked for, wiring it to the app's prompts, system actions and customer directory.
 */
#include "desktop/reminders/reminder_pages.h"

#include "core/navigation/routes.h"
#include "core/services/dovra_service.h"
#include "core/services/services.h"
#include "desktop/app/app_documents.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/reminders/follow_ups_page.h"
#include "modules/books/shop_books.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "ui/fields/party_candidates.h"

namespace kelvaro {

void registerReminderPages(DesktopPages& pages) {
  pages.add(route::reminders, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              // The customer lookup below captures this by reference, so the directory notifier
              // has to outlive the screen made here.
              LedgerDirectoryNotifier& directory = ShopBooks::get().directory();
              return std::make_unique<FollowUpsScreen>(
                  FollowUpsPageSources{.dovra = Services::find<DovraService>(),
                                       .prompts = appPrompts(),
                                       .system = appSystemActions(),
                                       .customers = [&directory](const QString& typed) {
                                         // The directory is read again at every lookup, so no copy
                                         // taken when the page was made is searched.
                                         return ui::partyCandidates(*directory.directory(), {.customers = true}, typed);
                                       }});
            }});
}

}  // namespace kelvaro
