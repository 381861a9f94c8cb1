#pragma once

#include "data/models/installment_entry.h"
#include "data/models/invoice_plan.h"
#include "data/models/loan_entry.h"
#include "data/models/pay_plan_item.h"
#include "data/models/shop_extra.h"
#include "store/box/box.h"

/// The lookups by something other than the key that the books make on record boxes. The box keeps each one current
/// through every change; the first call builds it, later calls return the same index. Each is declared once here,
/// so that two callers never register one name with two meanings.
namespace kelvaro::record_index {

/// Instalment payments by `phoneClientId`.
const BoxIndex& installmentsByPhone(Box<InstallmentEntry>& box);
/// Invoice plans by `invoiceId`.
const BoxIndex& invoicePlansByInvoice(Box<InvoicePlan>& box);
/// Side rows by `kind`.
const BoxIndex& shopExtrasByKind(Box<ShopExtra>& box);
/// Loan entries by `loanId`, principals included.
const BoxIndex& loansByLoan(Box<LoanEntry>& box);
/// Plan rows by `partyKey`, terms rows included.
const BoxIndex& payPlansByParty(Box<PayPlanItem>& box);

}  // namespace kelvaro::record_index
