#pragma once

#include <memory>

#include "core/services/services.h"
#include "modules/products/stock_book.h"

namespace kelvaro {

class DesktopPages;

/// Keeps the stock book of accessories, returns and branch transfers for the rest of the run, so that its stock
/// levels are worked out once for every page that shows them. Needs the storage service registered before it.
class ProductsService final : public AppService {
public:
  /// The service, registered on first use.
  static ProductsService& get();
  StockBook& stock() { return *stock_; }

protected:
  void onInit() override;

private:
  std::unique_ptr<StockBook> stock_;
};

/// Adds the pages of accessories, stock and branch transfers to the table.
void registerProductPages(DesktopPages& pages);

}  // namespace kelvaro
