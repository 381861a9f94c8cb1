#pragma once

#include <QByteArray>
#include <QString>
#include <span>

#include "data/models/saved_quotation.h"
#include "data/models/saved_quotation_item.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::documents {

/// The A4 quotation of `quotation` with its decoded `items`, in order, for the shop of `shop` (its name, city and
/// phone): the customer, the validity date, the lines, the stored total and a notice that it is not an invoice.
/// Returns the PDF bytes.
QByteArray buildQuotationPdf(const SavedQuotation& quotation, std::span<const SavedQuotationItem> items,
                             const ShopBlock& shop);

/// "Quotation_05/03/2026.pdf" for one made on 5 March 2026 (the save sheet makes it safe for a file).
QString quotationFileName(const SavedQuotation& quotation);

}  // namespace kelvaro::documents
