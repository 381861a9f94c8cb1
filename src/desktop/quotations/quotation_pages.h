#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the quotations page.
void registerQuotationPages(DesktopPages& pages);

}  // namespace kelvaro
