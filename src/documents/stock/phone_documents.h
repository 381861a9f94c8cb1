#pragma once

#include <QByteArray>

#include "data/models/phone_record.h"

namespace kelvaro {
class DovraService;
class InvoiceBook;
}  // namespace kelvaro

namespace kelvaro::documents {

/// A sold phone's formal invoice (its current invoice, or one made from the record), else the A4 purchase receipt
/// of the phone in stock; from the records, settings and signed-in user of now. Returns the PDF bytes.
QByteArray buildPhoneInvoicePdf(DovraService& dovra, const InvoiceBook& book, const PhoneRecord& phone);

/// A sold phone's till receipt, else the stock receipt card of the phone in stock. Returns the PDF bytes.
QByteArray buildPhoneReceiptPdf(DovraService& dovra, const InvoiceBook& book, const PhoneRecord& phone);

}  // namespace kelvaro::documents
