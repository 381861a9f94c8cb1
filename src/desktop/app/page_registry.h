#pragma once

#include <QElapsedTimer>

namespace kelvaro {

class AppPreferences;
class DesktopPages;

/// What the pages of the start need from it.
struct StartContext {
  /// Runs from when the splash was first drawn.
  QElapsedTimer shownSince;
  /// The machine's display preferences, which the settings page changes; none leaves that page out.
  AppPreferences* preferences = nullptr;
};

/// Adds every area's pages to the table: the splash, the sign-in pages and shop setup, and the shell's own pages.
/// Each area adds its pages here as it lands.
void registerPages(DesktopPages& pages, const StartContext& start);

}  // namespace kelvaro
