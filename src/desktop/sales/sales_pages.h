#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the till and the registers of sales to the table.
void registerSalesPages(DesktopPages& pages);

}  // namespace kelvaro
