#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the aging and stock insights pages to the table.
void registerAgingPages(DesktopPages& pages);

}  // namespace kelvaro
