#pragma once

namespace kelvaro {

class AppPreferences;
class DesktopPages;

/// "/settings", and "/settings/shop-details" on its shop section.
void registerSettingsPages(DesktopPages& pages, AppPreferences& preferences);

}  // namespace kelvaro
