#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the expense pages to the table.
void registerExpensesPages(DesktopPages& pages);

}  // namespace kelvaro
