#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the custom reports page to the table.
void registerCustomReportsPages(DesktopPages& pages);

}  // namespace kelvaro
