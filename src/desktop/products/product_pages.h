#pragma once

#include <memory>

#include "core/services/services.h"
#include "modules/accounting/payment_accounts.h"
#include "ui/products/stock_dialog_view.h"

namespace kelvaro {

class DesktopPages;

/// Keeps, for the rest of the run, the suppliers, customers and payment accounts that the dialogs of accessories,
/// returns and branch transfers offer, read from the shop's books at each use; the stock book, its catalogue and
/// the invoices are the shop's books'. Needs the storage service registered before it.
class ProductsService final : public AppService {
public:
  /// The service, registered on first use.
  static ProductsService& get();
  ui::StockDialogSources& dialogSources() { return sources_; }

protected:
  void onInit() override;

private:
  std::unique_ptr<PaymentAccounts> accounts_;
  ui::StockDialogSources sources_;
};

/// Adds the pages of accessories, stock and branch transfers to the table, and the accessory form to the khata's
/// add pages, which must be in the table already.
void registerProductPages(DesktopPages& pages);

}  // namespace kelvaro
