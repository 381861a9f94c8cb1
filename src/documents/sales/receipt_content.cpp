/*
 * Gathers what a receipt prints from a stored invoice, the invoice book, the settings and the
 * shop's logo into one ReceiptContent, so that the code drawing it needs no access to the store.
 * Figures are copied from the invoice, lines come from invoiceLines, and the balance is worked out
 * last, once the collections have been summed. Receipt settings decide which optional parts are
 * filled; a part switched off stays empty.
 */
#include "documents/sales/receipt_content.h"

#include "core/config/build_options.h"
#include "core/format/date_formatter.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "documents/sales/invoice_lines.h"
#include "documents/shared/money_text.h"
#include "modules/accounting/payment_accounts.h"
#include "modules/installments/invoice_plans.h"
#include "modules/sales/invoice_book.h"
#include "modules/settings/receipt_settings.h"
#include "modules/settings/shop_logo.h"
#include "platform/text.h"

namespace kelvaro::documents {

// The site may be given with or without its closing slash. The id is percent-encoded so that a
// character such as "/" or "?" in it cannot split the path or begin a query.
QString invoiceVerifyUrl(const QUrl& verifySite, const Invoice& invoice) {
  QString site = verifySite.toString();
  if (!site.endsWith(u'/')) site += u'/';
  return site + QString::fromUtf8(QUrl::toPercentEncoding(invoice.clientId));
}

ReceiptContent receiptContentOf(DovraService& dovra, const InvoiceBook& book, const Invoice& invoice,
                                const ShopBlock& shop) {
  const Settings settings(dovra.box(boxes::settings));
  const ReceiptSettings receipt(settings);
  ReceiptContent content{.shop = shop,
                         .number = invoice.number,
                         .date = DateFormatter::toDisplay(invoice.date),
                         .lines = invoiceLines(dovra, book, invoice),
                         .subTotal = invoice.subTotal,
                         .discount = invoice.discount,
                         .tax = invoice.tax,
                         .shipping = invoice.shipping,
                         .total = invoice.total,
                         .tradeInValue = invoice.tradeInValue,
                         .planLines = InvoicePlans::summaryLines(dovra, invoice)};
  if (const auto logo = ShopLogo(settings).read(invoice.shopId)) content.logo = QImage::fromData(*logo);
  content.showsBuyer = receipt.showBuyerInfo();
  content.note = orEmpty(invoice.note).trimmed();
  // Summed outside the payment method setting, so hiding the methods does not change what counts
  // as paid at the sale.
  for (const Rupees amount : invoice.payAmounts) content.paidAtSale += amount;
  if (invoice.hasCustomer() && receipt.showBuyerInfo()) {
    content.customerLine =
        customerLine(invoice.customerName.value_or(QString()), invoice.customerPhone.value_or(QString()));
  }
  if (receipt.showPaymentMethod()) {
    const PaymentAccounts accounts(dovra);
    // The two lists are stored apart and may differ in length; the shorter one sets the count, so
    // three methods with two amounts give two payments and no read past the end.
    const auto count =
        std::min<std::size_t>(static_cast<std::size_t>(invoice.payMethods.size()), invoice.payAmounts.size());
    for (std::size_t i = 0; i < count; ++i) {
      const auto& token = invoice.payMethods[static_cast<qsizetype>(i)];
      content.payments.push_back(
          {methodLabel(token, [&](const QString&) { return accounts.labelFor(token); }), invoice.payAmounts[i]});
    }
  }
  Rupees collected = 0;
  for (const auto& part : book.collectedOn(invoice)) {
    collected += part.amount;
    // A collection without a voucher still counts and is listed by its amount, with date, account
    // and number left empty.
    content.collections.push_back({part.voucher ? DateFormatter::toDisplay(part.voucher->date) : QString(), part.amount,
                                   part.voucher ? orEmpty(part.voucher->accountName) : QString(),
                                   part.voucher ? part.voucher->number : QString()});
  }
  // Takes what was due on the invoice and what the book says is owed in view of its returns; the
  // difference becomes the returned figure. Collections must be complete by here, as they are
  // taken off the second amount.
  content.settlement = settlementOf(invoice.due(), InvoiceBook::owed(invoice, book.returns()), collected);
  if (receipt.showQrCode()) {
    const auto site = build::verifySiteUrl();
    content.verifyUrl = invoiceVerifyUrl(site, invoice);
    content.verifyHost = site.host();
  }
  return content;
}

}  // namespace kelvaro::documents
