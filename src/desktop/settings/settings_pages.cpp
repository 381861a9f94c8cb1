#include "desktop/settings/settings_pages.h"

#include "core/navigation/routes.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/desktop_pages.h"
#include "desktop/settings/desktop_settings_page.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

void registerSettingsPages(DesktopPages& pages, AppPreferences& preferences) {
  pages.add(route::settings, {.make = [&preferences](const Location&) {
              return std::make_unique<DesktopSettingsPage>(preferences, appPrompts());
            }});
  pages.add(route::settingsShopDetails, {.make = [&preferences](const Location&) {
              return std::make_unique<DesktopSettingsPage>(preferences, appPrompts(), u"shop"_s);
            }});
}

}  // namespace kelvaro
