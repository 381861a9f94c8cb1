/*
 * Ties five settings routes to makers that build a fresh screen each time one is called. Two of
 * the routes share one page type and differ only in the section it is given.
 */
#include "desktop/settings/settings_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/settings/desktop_settings_page.h"
#include "desktop/settings/profile_screen.h"
#include "desktop/settings/receipt_settings_screen.h"
#include "desktop/settings/reminders_screen.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

// The first two makers hold `preferences` by reference, so it must outlive `pages`. The prompts
// are fetched when a page is made, not here.
void registerSettingsPages(DesktopPages& pages, AppPreferences& preferences) {
  pages.add(route::settings, {.make = [&preferences](const Location&) {
              return std::make_unique<DesktopSettingsPage>(preferences, appPrompts());
            }});
  // The extra argument is the sole difference from the route above.
  pages.add(route::settingsShopDetails, {.make = [&preferences](const Location&) {
              return std::make_unique<DesktopSettingsPage>(preferences, appPrompts(), u"shop"_s);
            }});
  pages.add(
      route::settingsReceipt,
      {.make = [](const Location&) { return std::make_unique<ReceiptSettingsScreen>(appPrompts()); }, .maxWidth = 860});
  pages.add(route::settingsProfile,
            {.make = [](const Location&) { return std::make_unique<ProfileScreen>(appPrompts()); }, .maxWidth = 860});
  pages.add(route::settingsNotifications,
            {.make = [](const Location&) { return std::make_unique<RemindersScreen>(appPrompts()); }, .maxWidth = 860});
}

}  // namespace kelvaro
