#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the repairs page.
void registerRepairPages(DesktopPages& pages);

}  // namespace kelvaro
