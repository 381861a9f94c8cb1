#include "modules/sales/sales_returns.h"

#include "core/services/store_boxes.h"
#include "data/record_indexes.h"
#include "store/dovra.h"

namespace kelvaro {

ReturnsInStore::ReturnsInStore(Dovra& store)
    : reversals_(store.box<SaleReversal>(boxes::saleReversals.name)),
      movements_(store.box<StockMovement>(boxes::stockMovements.name)),
      reversalsByPhone_(record_index::reversalsByPhone(store.box<SaleReversal>(boxes::saleReversals.name))),
      movementsByBill_(record_index::movementsByBill(store.box<StockMovement>(boxes::stockMovements.name))) {}

Records<SaleReversal> ReturnsInStore::reversalsOf(const QString& phoneId) const {
  return recordsAt(reversals_, reversalsByPhone_.find(phoneId));
}

Records<StockMovement> ReturnsInStore::movementsOf(const QString& billId) const {
  return recordsAt(movements_, movementsByBill_.find(billId));
}

ReturnsInRecords::ReturnsInRecords(const Records<SaleReversal>& reversals, const Records<StockMovement>& movements) {
  for (const Shared<SaleReversal>& reversal : reversals) reversals_[reversal->phoneClientId].push_back(reversal);
  for (const Shared<StockMovement>& movement : movements) {
    if (movement->billId) movements_[*movement->billId].push_back(movement);
  }
}

}  // namespace kelvaro
