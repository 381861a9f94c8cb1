#pragma once

#include "data/models/audit_event.h"
#include "data/models/installment_entry.h"
#include "data/models/invoice.h"
#include "data/models/invoice_plan.h"
#include "data/models/loan_entry.h"
#include "data/models/pay_plan_item.h"
#include "data/models/phone_record.h"
#include "data/models/sale_reversal.h"
#include "data/models/stock_movement.h"
#include "data/models/voucher.h"
#include "store/box/box.h"

namespace kelvaro {

/// The lookups by something other than the key that several books share. Each is kept by its box from the first
/// call on, through every change, sync and roll-back; a second call returns the same index. Each is declared once
/// here, so that two callers never register one name with two meanings.
namespace record_index {

/// Phones sold on qist (`isInstallment`) by their shop id, deleted ones included; other phones give no key, so
/// that what is owed on plans is found without a walk of the whole stock.
const BoxIndex& qistPhonesByShop(Box<PhoneRecord>& phones);
/// Phones by each of their IMEIs, main and others, as digits only (no empty one); deleted and sold ones included.
const BoxIndex& phonesByImei(Box<PhoneRecord>& phones);
/// Invoices by each id in `phoneIds`, cancelled ones included.
const BoxIndex& invoicesByPhone(Box<Invoice>& invoices);
/// Invoices by the party key of their customer (`partyKeyOf`), cancelled ones included.
const BoxIndex& invoicesByCustomer(Box<Invoice>& invoices);
/// Sale reversals by `phoneClientId`, deleted ones included.
const BoxIndex& reversalsByPhone(Box<SaleReversal>& reversals);
/// Instalment payments by `phoneClientId`, deleted and reversed ones included.
const BoxIndex& installmentsByPhone(Box<InstallmentEntry>& installments);
/// Stock movements by `billId`, deleted ones included.
const BoxIndex& movementsByBill(Box<StockMovement>& movements);
/// Vouchers by the party key of their party, of every type, deleted ones included.
const BoxIndex& vouchersByParty(Box<Voucher>& vouchers);

/// Instalment payments by the calendar day of `paymentDate` (`DateTime::dayNumber`), deleted and reversed ones
/// included.
const BoxIndex& installmentsByDay(Box<InstallmentEntry>& installments);
/// Invoice plans by `invoiceId`, cancelled ones included.
const BoxIndex& invoicePlansByInvoice(Box<InvoicePlan>& plans);
/// Loan entries by `loanId`, principals and deleted ones included.
const BoxIndex& loansByLoan(Box<LoanEntry>& loans);
/// Loan entries by their shop id, "|" and their kind, deleted ones included: how many a shop has of a kind.
const BoxIndex& loansByShopAndKind(Box<LoanEntry>& loans);
/// Plan rows by `partyKey`, terms rows and deleted ones included.
const BoxIndex& payPlansByParty(Box<PayPlanItem>& rows);
/// Activity log events by the moment they were recorded (`at`, in microseconds since the epoch), in time order.
const OrderedBoxIndex& auditEventsByTime(Box<AuditEvent>& events);

}  // namespace record_index
}  // namespace kelvaro
