/*
 * Answers the same two lookups in two ways: from the store's boxes, through an index at each call,
 * or from lists handed over at construction and grouped there once. Code written against
 * `SalesReturns` can take either.
 */
#include "modules/sales/sales_returns.h"

#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "data/record_indexes.h"

namespace kelvaro {

ReturnsInStore::ReturnsInStore(DovraService& dovra)
    : reversals_(dovra.box(boxes::saleReversals)),
      movements_(dovra.box(boxes::stockMovements)),
      reversalsByPhone_(record_index::reversalsByPhone(dovra.box(boxes::saleReversals))),
      movementsByBill_(record_index::movementsByBill(dovra.box(boxes::stockMovements))) {}

Records<SaleReversal> ReturnsInStore::reversalsOf(const QString& phoneId) const {
  return recordsAt(reversals_, reversalsByPhone_.find(phoneId));
}

Records<StockMovement> ReturnsInStore::movementsOf(const QString& billId) const {
  return recordsAt(movements_, movementsByBill_.find(billId));
}

ReturnsInRecords::ReturnsInRecords(const Records<SaleReversal>& reversals, const Records<StockMovement>& movements) {
  reversals_.reserve(reversals.size());
  movements_.reserve(movements.size());
  for (const Shared<SaleReversal>& reversal : reversals) reversals_.add(reversal->phoneClientId, reversal);
  for (const Shared<StockMovement>& movement : movements) {
    // A movement without a bill id is left out, since a lookup has to name a bill; the space
    // reserved above is therefore an upper bound.
    if (movement->billId) movements_.add(*movement->billId, movement);
  }
}

}  // namespace kelvaro
