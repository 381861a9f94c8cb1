#pragma once

namespace kelvaro {

class DesktopPages;

/// Adds the page of one customer's or supplier's ledger to the table.
void registerLedgerPersonPages(DesktopPages& pages);

}  // namespace kelvaro
