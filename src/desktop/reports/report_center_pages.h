#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the report centre to the table.
void registerReportCenterPages(DesktopPages& pages);

}  // namespace kelvaro
