#pragma once

#include <QString>

#include "data/models/phone_record.h"
#include "data/records.h"
#include "documents/lists/list_document.h"

namespace kelvaro {
struct SalesFilter;
}

namespace kelvaro::documents {

/// What the printout of the sales register says of its filters, parts joined by "  |  ": "Matching filters" or
/// "All sales", the search, the days (an unset end left empty) and always the order.
QString salesListSubtitle(const SalesFilter& filter);

/// The printed list of the sales shown, in the chosen sort, with their count and revenue; the profit column and
/// figure only for one who may see what a phone cost. Reversed sales are not among them.
ListPdfContent salesListContent(const Records<PhoneRecord>& sales, const SalesFilter& filter, bool seeCost);

}  // namespace kelvaro::documents
