#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the customer demands page.
void registerDemandPages(DesktopPages& pages);

}  // namespace kelvaro
