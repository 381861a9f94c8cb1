#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the cheques page.
void registerChequePages(DesktopPages& pages);

}  // namespace kelvaro
