#pragma once

#include <memory>

#include "core/services/services.h"
#include "modules/accounting/accounting_notifier.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/sales/invoice_book.h"
#include "platform/observable.h"

namespace kelvaro {

class DesktopPages;

/// What the till needs for the rest of the run beside its controller: the invoices it numbers and opens, and the
/// ledger's people it suggests as buyers. Follows the session's shop when there is one. Needs the storage service
/// registered before it.
class TillService final : public AppService {
public:
  /// The service, registered on first use.
  static TillService& get();
  InvoiceBook& invoices() { return *invoices_; }
  const LedgerDirectoryNotifier& directory() const { return *directory_; }
  /// The cash book's writer of the payments the invoices page collects; made on first use, once the window's
  /// prompts exist.
  AccountingNotifier& accounting();

protected:
  void onInit() override;

private:
  Observable<QString> noShop_;
  std::unique_ptr<InvoiceBook> invoices_;
  std::unique_ptr<LedgerDirectoryNotifier> directory_;
  std::unique_ptr<AccountingNotifier> accounting_;
};

/// Adds the till and the registers of sales to the table.
void registerSalesPages(DesktopPages& pages);

}  // namespace kelvaro
