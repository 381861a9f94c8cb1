#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the import of customers and suppliers.
void registerPartyImportPages(DesktopPages& pages);

}  // namespace kelvaro
