#pragma once

#include <vector>

#include "data/models/invoice.h"
#include "documents/sales/till_receipt_document.h"

namespace kelvaro {
class DovraService;
class InvoiceBook;
}  // namespace kelvaro

namespace kelvaro::documents {

/// The printable lines of a stored invoice: its phones in the order it lists them (a phone no longer stored is left
/// out), then the accessories sold on its bill. A phone that came back from this invoice is priced as it was sold
/// here, from its reversal, and has no warranty: its record now holds the next buyer's sale, or none. Each line reads
/// its quantity × its price before the bill's discount, tax and shipping, and the lines add up to the sub total.
std::vector<InvoiceLine> invoiceLines(DovraService& dovra, const InvoiceBook& book, const Invoice& invoice);

}  // namespace kelvaro::documents
