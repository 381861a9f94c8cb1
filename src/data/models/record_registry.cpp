/*
 * Registers the adapters of the application's record types with the registry it is given. A new
 * record type has to be added to the list here as well as getting its own `typeId`; otherwise this
 * function does not register it.
 */
#include "data/models/record_registry.h"

#include "data/models/account.h"
#include "data/models/audit_event.h"
#include "data/models/cheque.h"
#include "data/models/contact_entry.h"
#include "data/models/customer_profile.h"
#include "data/models/day_close.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/invoice_plan.h"
#include "data/models/loan_entry.h"
#include "data/models/pay_plan_item.h"
#include "data/models/phone_model_entry.h"
#include "data/models/phone_record.h"
#include "data/models/product.h"
#include "data/models/purchase_return_entry.h"
#include "data/models/reminder.h"
#include "data/models/repair_ticket.h"
#include "data/models/sale_reversal.h"
#include "data/models/saved_quotation.h"
#include "data/models/shop_extra.h"
#include "data/models/shop_model.h"
#include "data/models/stock_movement.h"
#include "data/models/stock_transfer.h"
#include "data/models/user_model.h"
#include "data/models/voucher.h"
#include "store/registry/type_registry.h"

namespace kelvaro {

// May be called again on the same registry: ids already registered are passed over.
void registerRecordAdapters(TypeRegistry& registry) {
  // The list is built in full before the loop starts, so each adapter exists before the first one
  // is registered.
  for (const auto& adapter : {
           PhoneRecord::adapter(),  InstallmentEntry::adapter(),    ShopModel::adapter(),
           UserModel::adapter(),    SaleReversal::adapter(),        Account::adapter(),
           Voucher::adapter(),      CustomerProfile::adapter(),     PhoneModelEntry::adapter(),
           RepairTicket::adapter(), PurchaseReturnEntry::adapter(), Reminder::adapter(),
           ContactEntry::adapter(), SavedQuotation::adapter(),      Invoice::adapter(),
           Product::adapter(),      StockMovement::adapter(),       AuditEvent::adapter(),
           DayClose::adapter(),     PayPlanItem::adapter(),         ShopExtra::adapter(),
           Cheque::adapter(),       StockTransfer::adapter(),       LoanEntry::adapter(),
           InvoicePlan::adapter(),
       }) {
    // The check goes by id, not by record type. If two types had the same `typeId`, the one listed
    // first would be registered and the other skipped without an error, so ids must be unique.
    // `PhoneRecord` has 0 and `Product` 18, for example.
    if (!registry.isAdapterRegistered(adapter->typeId())) registry.registerAdapter(adapter);
  }
}

}  // namespace kelvaro
