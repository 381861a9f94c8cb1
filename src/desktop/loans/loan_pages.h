#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the loans page.
void registerLoanPages(DesktopPages& pages);

}  // namespace kelvaro
