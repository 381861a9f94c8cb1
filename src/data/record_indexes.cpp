/*
 * Registers the shared lookups on their boxes, each as a name and a function that works out a
 * record's key or keys. A function may give one key, a list of keys or none, and a record without
 * a key is not found through that index. The functions look at the record alone and leave deleted
 * or cancelled ones in, so callers filter those themselves.
 */
#include "data/record_indexes.h"

#include "data/party_key.h"

namespace kelvaro::record_index {

const BoxIndex& phonesByImei(Box<PhoneRecord>& phones) {
  return phones.addIndex(u"imei"_s, [](const PhoneRecord& phone) {
    QStringList imeis;
    const auto add = [&](const QString& imei) {
      // Reducing to digits comes before both tests, so spellings that differ only in dashes or
      // spaces make one key. A phone whose main IMEI stands again in `imeis` is therefore listed
      // once. A search must reduce its text to digits in the same way.
      QString digits = digitsOf(imei);
      if (!digits.isEmpty() && !imeis.contains(digits)) imeis.append(std::move(digits));
    };
    add(phone.imei);
    for (const QString& imei : phone.imeis) add(imei);
    return imeis;
  });
}

const BoxIndex& qistPhonesByShop(Box<PhoneRecord>& phones) {
  return phones.addIndex(u"qistShop"_s, [](const PhoneRecord& phone) {
    return phone.isInstallment ? std::optional(IndexKey(phone.shopId)) : std::nullopt;
  });
}

const BoxIndex& invoicesByPhone(Box<Invoice>& invoices) {
  // The return type is spelled out because a lambda without one returns by value and would copy
  // the list for each invoice.
  return invoices.addIndex(u"phone"_s, [](const Invoice& invoice) -> const QStringList& { return invoice.phoneIds; });
}

const BoxIndex& invoicesByCustomer(Box<Invoice>& invoices) {
  // The key is the phone when there is one, so an invoice with both phone and name is not found
  // under the name.
  return invoices.addIndex(
      u"customer"_s, [](const Invoice& invoice) { return partyKeyOf(invoice.customerPhone, invoice.customerName); });
}

const BoxIndex& reversalsByPhone(Box<SaleReversal>& reversals) {
  return reversals.addIndex(u"phone"_s,
                            [](const SaleReversal& reversal) -> const QString& { return reversal.phoneClientId; });
}

const BoxIndex& installmentsByPhone(Box<InstallmentEntry>& installments) {
  return installments.addIndex(u"phone"_s,
                               [](const InstallmentEntry& entry) -> const QString& { return entry.phoneClientId; });
}

const BoxIndex& movementsByBill(Box<StockMovement>& movements) {
  return movements.addIndex(u"bill"_s,
                            [](const StockMovement& movement) -> const OptionalText& { return movement.billId; });
}

const BoxIndex& vouchersByParty(Box<Voucher>& vouchers) {
  return vouchers.addIndex(u"party"_s,
                           [](const Voucher& voucher) { return partyKeyOf(voucher.partyPhone, voucher.partyName); });
}

const BoxIndex& installmentsByDay(Box<InstallmentEntry>& installments) {
  return installments.addIndex(u"day"_s, [](const InstallmentEntry& entry) { return entry.paymentDate.dayNumber(); });
}

const BoxIndex& invoicePlansByInvoice(Box<InvoicePlan>& plans) {
  return plans.addIndex(u"invoice"_s, [](const InvoicePlan& plan) -> const QString& { return plan.invoiceId; });
}

const BoxIndex& loansByLoan(Box<LoanEntry>& loans) {
  return loans.addIndex(u"loan"_s, [](const LoanEntry& entry) -> const QString& { return entry.loanId; });
}

const BoxIndex& loansByShopAndKind(Box<LoanEntry>& loans) {
  // Shop "s1" and kind "k" give "s1|k"; a lookup must join the two in the same way.
  return loans.addIndex(u"shopKind"_s, [](const LoanEntry& entry) { return entry.shopId + u'|' + entry.kind; });
}

const BoxIndex& payPlansByParty(Box<PayPlanItem>& rows) {
  return rows.addIndex(u"party"_s, [](const PayPlanItem& row) -> const QString& { return row.partyKey; });
}

const OrderedBoxIndex& auditEventsByTime(Box<AuditEvent>& events) {
  // Whole microseconds as a number make the index order the order of time, which an ordered index
  // needs to serve a span of time.
  return events.addOrderedIndex(u"at"_s,
                                [](const AuditEvent& event) { return IndexKey(event.at.microsecondsSinceEpoch()); });
}

}  // namespace kelvaro::record_index
