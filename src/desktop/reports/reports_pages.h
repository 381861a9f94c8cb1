#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the period reports page and the customer and supplier ledgers to the table.
void registerReportsPages(DesktopPages& pages);

}  // namespace kelvaro
