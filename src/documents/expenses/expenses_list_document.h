#pragma once

#include <QString>

#include "documents/lists/list_document.h"

namespace kelvaro {
struct ExpensesState;
}

namespace kelvaro::documents {

/// What the printout of the expenses shown says of its filters, parts joined by "  |  ": the range when both ends
/// are set, the category when one is chosen, "All expenses" when neither filters, and always the order.
QString expensesListSubtitle(const ExpensesState& state);

/// The printed list of the expenses shown, in the page's order, with their count and total; amounts in full.
ListPdfContent expensesListContent(const ExpensesState& state);

}  // namespace kelvaro::documents
