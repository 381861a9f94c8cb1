/*
 * Adds the demands page to the table and wires it to the shared demands list, the program's
 * prompts and the shop's directory of parties.
 */
#include "desktop/demands/demand_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/demands/demands_page.h"
#include "modules/books/shop_books.h"
#include "modules/demands/demands_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "ui/fields/party_candidates.h"

namespace kelvaro {

void registerDemandPages(DesktopPages& pages) {
  pages.add(route::settingsComplaints, {.make = [](const Location&) -> std::unique_ptr<QWidget> {
              LedgerDirectoryNotifier& directory = ShopBooks::get().directory();
              return std::make_unique<DemandsScreen>(
                  DemandsPageSources{.demands = DemandsNotifier::shared(appPrompts()),
                                     .prompts = appPrompts(),
                                     .customers = [&directory](const QString& typed) {
                                       // The directory is asked again at each call, so the names
                                       // offered follow the ledger as it stands while the user
                                       // types. The notifier is captured by reference and must
                                       // outlive the page.
                                       return ui::partyCandidates(*directory.directory(), {.customers = true}, typed);
                                     }});
            }});
}

}  // namespace kelvaro
