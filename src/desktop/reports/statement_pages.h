#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the statements and the salesmen's commission to the table.
void registerStatementPages(DesktopPages& pages);

}  // namespace kelvaro
