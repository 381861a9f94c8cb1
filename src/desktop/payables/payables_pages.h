#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the payments due page.
void registerPayablesPages(DesktopPages& pages);

}  // namespace kelvaro
