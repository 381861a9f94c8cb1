#pragma once

#include <QString>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "core/util/list_sort.h"
#include "documents/actions/document_request.h"
#include "documents/lists/list_document.h"
#include "modules/reports/aging_report.h"

namespace kelvaro {
class UserPrompts;
}

namespace kelvaro::documents {

/// The printed aging list: the side's title, the age filter and the order, the number of people and what they
/// owe, and one line per row with its five ages ("-" for an age it has nothing in) and its total.
ListPdfContent agingListContent(const QString& filterLabel, bool payables, const std::vector<AgingRow>& rows,
                                std::optional<ListSort> sort);

/// Offers the list through the document actions; with no rows, tells that nobody matches and opens nothing.
QCoro::Task<> printAging(DocumentOpener open, UserPrompts& prompts, const QString& filterLabel, bool payables,
                         const std::vector<AgingRow>& rows, std::optional<ListSort> sort);

}  // namespace kelvaro::documents
