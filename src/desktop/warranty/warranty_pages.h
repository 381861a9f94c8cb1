#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the warranty page.
void registerWarrantyPages(DesktopPages& pages);

}  // namespace kelvaro
