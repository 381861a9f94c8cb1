#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/branches/branches.h"
#include "data/models/invoice.h"
#include "data/models/product.h"
#include "data/models/stock_movement.h"
#include "modules/products/stock_book.h"
#include "support/recording_sync.h"
#include "support/shop_fixture.h"

namespace kelvaro::test {

/// A product of the test shop "shop1", as a test needs it.
struct ProductSpec {
  QString name = QStringLiteral("Fast charger");
  Rupees cost = 0;
  Rupees retail = 0;
  OptionalText barcode;
  OptionalText sku;
  OptionalText brand;
  QString category = Product::defaultCategory;
  qint64 reorderLevel = 0;
  QString shopId = QStringLiteral("shop1");
  bool isDeleted = false;
};

/// Stores a product under a fresh id and returns it.
inline std::shared_ptr<const Product> putProduct(ShopFixture& shop, const ProductSpec& spec = {}) {
  Product product;
  product.clientId = StockBook::newId(u"pr");
  product.shopId = spec.shopId;
  product.name = spec.name;
  product.costPrice = spec.cost;
  product.retailPrice = spec.retail;
  product.barcode = spec.barcode;
  product.sku = spec.sku;
  product.brand = spec.brand;
  product.category = spec.category;
  product.reorderLevel = spec.reorderLevel;
  product.isDeleted = spec.isDeleted;
  product.createdAt = Clock::now();
  shop.box(boxes::products).put(product.clientId, product);
  return shop.box(boxes::products).get(product.clientId);
}

/// One accessory line of a bill sold at the till.
struct SoldLine {
  std::shared_ptr<const Product> product;
  qint64 quantity = 1;
  Rupees unitPrice = 0;
  /// What the line came to, when it is not quantity × unit price.
  std::optional<Rupees> lineTotal;
};

/// An invoice of the test shop with its accessory lines booked as "sale" movements of its stock bill.
struct AccessoryBillSpec {
  QString number = QStringLiteral("INV-2026-0001");
  OptionalText customerName = QStringLiteral("Bilal");
  OptionalText customerPhone = QStringLiteral("0300-1234567");
  std::vector<SoldLine> lines;
  bool isCancelled = false;
};

/// Stores the invoice and its sale movements, and returns the invoice.
inline std::shared_ptr<const Invoice> sellOnInvoice(ShopFixture& shop, StockBook& stock,
                                                    const AccessoryBillSpec& spec) {
  Invoice invoice;
  invoice.clientId = StockBook::newId(u"inv");
  invoice.shopId = QStringLiteral("shop1");
  invoice.number = spec.number;
  invoice.date = Clock::now();
  invoice.customerName = spec.customerName;
  invoice.customerPhone = spec.customerPhone;
  invoice.isCancelled = spec.isCancelled;
  if (!spec.lines.empty()) invoice.stockBillId = QStringLiteral("bill:") + invoice.clientId;
  for (const SoldLine& line : spec.lines) {
    stock.move(*line.product, movement_kind::sale, line.quantity,
               {.billId = invoice.stockBillId,
                .lineTotal = line.lineTotal,
                .partyName = spec.customerName,
                .paymentMethod = QStringLiteral("cash"),
                .unitPrice = line.unitPrice});
  }
  shop.box(boxes::invoices).put(invoice.clientId, invoice);
  return shop.box(boxes::invoices).get(invoice.clientId);
}

/// The live movements of the store, in key order, that pass `keep`.
template <class Keep>
std::vector<StockMovement> movementsWhere(ShopFixture& shop, Keep keep) {
  std::vector<StockMovement> found;
  for (const StockMovement& movement : shop.box(boxes::stockMovements).values()) {
    if (!movement.isDeleted && keep(movement)) found.push_back(movement);
  }
  return found;
}

/// Adds a branch and makes it the current one; returns its id.
inline QString openBranch(ShopFixture& shop, const QString& name) {
  const QString id = Branches::add(shop.dovra, name)->id;
  Branches::select(shop.dovra, id);
  return id;
}

/// The test shop with its stock book, the syncs it asks for recorded. Nobody is signed in, which counts as the
/// owner: every permission is granted.
struct StockShop {
  ShopFixture shop;
  RecordingSync sync;
  StockBook stock{shop.dovra, shop.prompts, sync};
};

}  // namespace kelvaro::test
