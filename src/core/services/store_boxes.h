#pragma once

#include <QString>

#include "data/box_names.h"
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
#include "store/box/box.h"

namespace kelvaro {

/// A box of the shop's store, named together with what it holds, so that it is never asked for with another type:
/// `dovra.box(boxes::phones)` is the `Box<PhoneRecord>&`.
template <BoxValue T>
struct StoreBox {
  using Held = T;
  const QString& name;
};

/// Every box of the store. All but "settings" are encrypted; "settings", "sync_queue" and "expenses" hold plain
/// values (expenses as maps).
namespace boxes {

inline const StoreBox<PhoneRecord> phones{box_name::phones};
inline const StoreBox<InstallmentEntry> installments{box_name::installments};
inline const StoreBox<ShopModel> shops{box_name::shops};
inline const StoreBox<UserModel> users{box_name::users};
inline const StoreBox<Value> settings{box_name::settings};
inline const StoreBox<Value> syncQueue{box_name::syncQueue};
inline const StoreBox<Value> expenses{box_name::expenses};
inline const StoreBox<Reminder> reminders{box_name::reminders};
inline const StoreBox<SaleReversal> saleReversals{box_name::saleReversals};
inline const StoreBox<Account> accounts{box_name::accounts};
inline const StoreBox<Voucher> vouchers{box_name::vouchers};
inline const StoreBox<CustomerProfile> customerProfiles{box_name::customerProfiles};
inline const StoreBox<PhoneModelEntry> phoneModels{box_name::phoneModels};
inline const StoreBox<RepairTicket> repairTickets{box_name::repairTickets};
inline const StoreBox<PurchaseReturnEntry> purchaseReturns{box_name::purchaseReturns};
inline const StoreBox<ContactEntry> contacts{box_name::contacts};
inline const StoreBox<SavedQuotation> savedQuotations{box_name::savedQuotations};
inline const StoreBox<DayClose> dayCloses{box_name::dayCloses};
inline const StoreBox<PayPlanItem> payPlans{box_name::payPlans};
inline const StoreBox<ShopExtra> shopExtras{box_name::shopExtras};
inline const StoreBox<Cheque> cheques{box_name::cheques};
inline const StoreBox<StockTransfer> stockTransfers{box_name::stockTransfers};
inline const StoreBox<LoanEntry> loans{box_name::loans};
inline const StoreBox<InvoicePlan> invoicePlans{box_name::invoicePlans};
inline const StoreBox<AuditEvent> auditEvents{box_name::auditEvents};
inline const StoreBox<Product> products{box_name::products};
inline const StoreBox<StockMovement> stockMovements{box_name::stockMovements};
inline const StoreBox<Invoice> invoices{box_name::invoices};

/// Calls `visit` with each of them, in the order in which the store opens them.
template <class Visit>
void forEach(Visit&& visit) {
  visit(phones), visit(installments), visit(shops), visit(users), visit(settings), visit(syncQueue);
  visit(expenses), visit(reminders), visit(saleReversals), visit(accounts), visit(vouchers);
  visit(customerProfiles), visit(phoneModels), visit(repairTickets), visit(purchaseReturns), visit(contacts);
  visit(savedQuotations), visit(dayCloses), visit(payPlans), visit(shopExtras), visit(cheques);
  visit(stockTransfers), visit(loans), visit(invoicePlans), visit(auditEvents), visit(products);
  visit(stockMovements), visit(invoices);
}

}  // namespace boxes

}  // namespace kelvaro
