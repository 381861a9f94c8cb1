#pragma once

#include <QUrl>

#include "data/models/invoice.h"
#include "documents/sales/till_receipt_document.h"

namespace kelvaro {
class DovraService;
class InvoiceBook;
}  // namespace kelvaro

namespace kelvaro::documents {

/// Where an invoice's QR code leads: the verify site, then the invoice's client id.
QString invoiceVerifyUrl(const QUrl& verifySite, const Invoice& invoice);

/// What the till receipt of a stored invoice prints, from the records and receipt settings of now: what the invoice
/// still owes counts its collections and its returns as the invoice book does.
ReceiptContent receiptContentOf(DovraService& dovra, const InvoiceBook& book, const Invoice& invoice,
                                const ShopBlock& shop);

}  // namespace kelvaro::documents
