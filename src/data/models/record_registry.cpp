#include "data/models/record_registry.h"

#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/invoice_plan.h"
#include "data/models/pay_plan_item.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/sale_reversal.h"
#include "data/models/shop_model.h"
#include "data/models/stock_movement.h"
#include "data/models/stock_transfer.h"
#include "data/models/user_model.h"
#include "store/registry/type_registry.h"

namespace kelvaro {

void registerRecordAdapters(TypeRegistry& registry) {
  for (const auto& adapter : {
           PhoneRecord::adapter(),
           InstallmentEntry::adapter(),
           ShopModel::adapter(),
           UserModel::adapter(),
           SaleReversal::adapter(),
           Invoice::adapter(),
           Product::adapter(),
           StockMovement::adapter(),
           PayPlanItem::adapter(),
           StockTransfer::adapter(),
           InvoicePlan::adapter(),
       }) {
    if (!registry.isAdapterRegistered(adapter->typeId())) registry.registerAdapter(adapter);
  }
}

}  // namespace kelvaro
