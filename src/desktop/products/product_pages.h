#pragma once

#include <memory>

#include "core/services/services.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/ledger/ledger_directory_notifier.h"
#include "modules/products/stock_book.h"
#include "platform/observable.h"
#include "ui/products/stock_dialog_view.h"

namespace kelvaro {

class DesktopPages;

/// Keeps the stock book of accessories, returns and branch transfers for the rest of the run, so that its stock
/// levels are worked out once for every page that shows them, with the suppliers and payment accounts that its
/// dialogs offer. Follows the session's shop when there is one. Needs the storage service registered before it.
class ProductsService final : public AppService {
public:
  /// The service, registered on first use.
  static ProductsService& get();
  StockBook& stock() { return *stock_; }
  ui::StockDialogSources& dialogSources() { return sources_; }

protected:
  void onInit() override;

private:
  Observable<QString> noShop_;
  std::unique_ptr<StockBook> stock_;
  std::unique_ptr<PaymentAccounts> accounts_;
  std::unique_ptr<LedgerDirectoryNotifier> directory_;
  ui::StockDialogSources sources_;
};

/// Adds the pages of accessories, stock and branch transfers to the table.
void registerProductPages(DesktopPages& pages);

}  // namespace kelvaro
