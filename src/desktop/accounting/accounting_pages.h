#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the cash book's pages to the table.
void registerAccountingPages(DesktopPages& pages);

}  // namespace kelvaro
