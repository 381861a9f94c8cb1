#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the pages of a phone's qist plan: its detail page and its editor.
void registerInstallmentPages(DesktopPages& pages);

}  // namespace kelvaro
