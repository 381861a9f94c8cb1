/*
 * Supplies an Invoice for printing even when the book has none for the phone: a current stored
 * invoice is returned as it is, otherwise one is filled in memory from the phone record, and
 * nothing here writes it back.
 */
#include "documents/sales/phone_invoice.h"

#include "modules/ledger/payment_history.h"
#include "modules/sales/invoice_book.h"
#include "platform/text.h"

namespace kelvaro::documents {

QString phoneReceiptNumber(const PhoneRecord& phone) {
  // Hyphens go before the cut, so the ten characters are all taken from the id proper:
  // "ab12-cd34-ef56" gives "KV-AB12CD34EF".
  return u"KV-"_s + QString(phone.clientId).remove(u'-').toUpper().left(10);
}

Invoice invoiceForPhone(DovraService& dovra, const InvoiceBook& book, const PhoneRecord& phone) {
  if (const auto current = book.currentInvoiceOf(phone.clientId)) return *current;

  Invoice made;
  made.clientId = phone.clientId;
  made.shopId = phone.shopId;
  made.number = phoneReceiptNumber(phone);
  made.date = phone.sellDate.value_or(phone.buyDate);
  made.customerName = phone.buyerName;
  made.customerPhone = phone.buyerPhone;
  made.phoneIds = {phone.clientId};
  made.subTotal = made.total = phone.sellPrice.value_or(0);
  made.accessoriesTotal = 0;
  if (!phone.isInstallment) {
    made.payMethods = {phone.paymentMethod.value_or(u"cash"_s)};
    made.payAmounts = {phone.sellPrice.value_or(0)};
    return made;
  }
  // Methods and amounts are appended in pairs, because receiptContentOf matches the two lists by
  // index.
  for (const auto& entry : PaymentHistory(dovra, book).installmentsOf(phone)) {
    made.payMethods << entry->paymentMethod;
    made.payAmounts.push_back(entry->amount);
  }
  made.note = u"Qist plan: %1 installments of PKR %2"_s.arg(phone.installmentCount.value_or(0))
                  .arg(phone.installmentPerMonth.value_or(0));
  return made;
}

}  // namespace kelvaro::documents
