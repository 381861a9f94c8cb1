#pragma once

#include <QHash>
#include <QString>
#include <algorithm>
#include <vector>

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

/// The records given, grouped once; their order is kept. A group is a chain through the records' places, so that
/// grouping allocates nothing for each phone or bill.
class ReturnsInRecords final : public SalesReturns {
public:
  explicit ReturnsInRecords(const Records<SaleReversal>& reversals = {}, const Records<StockMovement>& movements = {});

  Records<SaleReversal> reversalsOf(const QString& phoneId) const override { return reversals_.of(phoneId); }
  Records<StockMovement> movementsOf(const QString& billId) const override { return movements_.of(billId); }

private:
  template <class T>
  class Chains {
  public:
    void add(const QString& key, const Shared<T>& record) {
      qsizetype& last = last_[key];  // 0: none yet; else the place of the last one, plus 1
      before_.push_back(last);
      records_.push_back(record);
      last = qsizetype(records_.size());
    }
    void reserve(size_t count) {
      last_.reserve(qsizetype(count));
      records_.reserve(count);
      before_.reserve(count);
    }
    Records<T> of(const QString& key) const {
      Records<T> found;
      for (qsizetype at = last_.value(key); at != 0; at = before_[size_t(at - 1)])
        found.push_back(records_[size_t(at - 1)]);
      std::ranges::reverse(found);
      return found;
    }

  private:
    QHash<QString, qsizetype> last_;
    Records<T> records_;
    std::vector<qsizetype> before_;
  };

  Chains<SaleReversal> reversals_;
  Chains<StockMovement> movements_;
};

}  // namespace kelvaro
