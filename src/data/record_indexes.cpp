#include "data/record_indexes.h"

namespace kelvaro::record_index {

const BoxIndex& installmentsByPhone(Box<InstallmentEntry>& box) {
  return box.addIndex(u"installments.phoneClientId"_s,
                      [](const InstallmentEntry& entry) { return entry.phoneClientId; });
}

const BoxIndex& invoicePlansByInvoice(Box<InvoicePlan>& box) {
  return box.addIndex(u"invoice_plans.invoiceId"_s, [](const InvoicePlan& plan) { return plan.invoiceId; });
}

const BoxIndex& shopExtrasByKind(Box<ShopExtra>& box) {
  return box.addIndex(u"shop_extras.kind"_s, [](const ShopExtra& row) { return row.kind; });
}

const BoxIndex& loansByLoan(Box<LoanEntry>& box) {
  return box.addIndex(u"loans.loanId"_s, [](const LoanEntry& entry) { return entry.loanId; });
}

const BoxIndex& payPlansByParty(Box<PayPlanItem>& box) {
  return box.addIndex(u"pay_plans.partyKey"_s, [](const PayPlanItem& row) { return row.partyKey; });
}

}  // namespace kelvaro::record_index
