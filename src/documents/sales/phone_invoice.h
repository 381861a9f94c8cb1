#pragma once

#include <QString>

#include "data/models/invoice.h"
#include "data/models/phone_record.h"

namespace kelvaro {
class DovraService;
class InvoiceBook;
}  // namespace kelvaro

namespace kelvaro::documents {

/// "KV-" and the first ten characters of the phone's record id, upper-cased, without hyphens.
QString phoneReceiptNumber(const PhoneRecord& phone);

/// The invoice a phone's documents print: the one it is sold on now (so never an earlier buyer's after a return and
/// resale), else an invoice made from the phone record and never stored.
Invoice invoiceForPhone(DovraService& dovra, const InvoiceBook& book, const PhoneRecord& phone);

}  // namespace kelvaro::documents
