/*
 * Picks the PDF for a phone by whether sellDate is set: sale papers for a sold phone, purchase
 * papers for one in stock. Both builders take the shop block afresh on each call and hand it,
 * whole or in part, to the layout they choose.
 */
#include "documents/stock/phone_documents.h"

#include "core/config/build_options.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "documents/sales/formal_invoice_document.h"
#include "documents/sales/phone_invoice.h"
#include "documents/sales/receipt_content.h"
#include "documents/shared/current_shop.h"
#include "documents/stock/purchase_receipt_document.h"
#include "modules/settings/receipt_settings.h"

namespace kelvaro::documents {

QByteArray buildPhoneInvoicePdf(DovraService& dovra, const InvoiceBook& book, const PhoneRecord& phone) {
  const ShopBlock shop = currentShopBlock();
  if (!phone.sellDate) return buildPurchaseReceiptPdf(phone, shop, PhoneDocumentFields::current(dovra));
  // Reached only when sellDate is set, so an unsold phone never has an invoice looked up or made
  // for it here.
  const Invoice invoice = invoiceForPhone(dovra, book, phone);
  const ReceiptSettings settings{Settings(dovra.box(boxes::settings))};
  return buildFormalInvoicePdf(receiptContentOf(dovra, book, invoice, shop), InvoiceLook::of(settings));
}

QByteArray buildPhoneReceiptPdf(DovraService& dovra, const InvoiceBook& book, const PhoneRecord& phone) {
  const ShopBlock shop = currentShopBlock();
  if (phone.sellDate) return buildRollReceipt(receiptContentOf(dovra, book, invoiceForPhone(dovra, book, phone), shop));
  return buildStockReceiptCardPdf(phone, shop.name, shop.phone, PhoneDocumentFields::current(dovra),
                                  build::verifySiteUrl());
}

}  // namespace kelvaro::documents
