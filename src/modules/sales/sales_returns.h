#pragma once

#include <QHash>
#include <QString>

#include "data/models/sale_reversal.h"
#include "data/models/stock_movement.h"
#include "data/records.h"

namespace kelvaro {

class DovraService;

/// Where the figures of an invoice find what came back from it: the reversals of its phones and the stock movements
/// of its bill. The store's boxes answer through their indexes; a caller that holds the records already passes them.
class SalesReturns {
public:
  virtual ~SalesReturns() = default;

  /// Every reversal of the phone, deleted ones included, in box order.
  virtual Records<SaleReversal> reversalsOf(const QString& phoneId) const = 0;
  /// Every stock movement of the bill, of any kind, deleted ones included, in box order.
  virtual Records<StockMovement> movementsOf(const QString& billId) const = 0;
};

/// What the boxes "sale_reversals" and "stock_movements" hold now. Must not outlive the store.
class ReturnsInStore final : public SalesReturns {
public:
  /// Throws `DovraError` when either box is not open.
  explicit ReturnsInStore(DovraService& dovra);

  Records<SaleReversal> reversalsOf(const QString& phoneId) const override;
  Records<StockMovement> movementsOf(const QString& billId) const override;

private:
  const Box<SaleReversal>& reversals_;
  const Box<StockMovement>& movements_;
  const BoxIndex& reversalsByPhone_;
  const BoxIndex& movementsByBill_;
};

/// The records given, grouped once; their order is kept.
class ReturnsInRecords final : public SalesReturns {
public:
  explicit ReturnsInRecords(const Records<SaleReversal>& reversals = {}, const Records<StockMovement>& movements = {});

  Records<SaleReversal> reversalsOf(const QString& phoneId) const override { return reversals_.value(phoneId); }
  Records<StockMovement> movementsOf(const QString& billId) const override { return movements_.value(billId); }

private:
  QHash<QString, Records<SaleReversal>> reversals_;
  QHash<QString, Records<StockMovement>> movements_;
};

}  // namespace kelvaro
