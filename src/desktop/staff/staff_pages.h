#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the staff and HR pages to the table.
void registerStaffPages(DesktopPages& pages);

}  // namespace kelvaro
