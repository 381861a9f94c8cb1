#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

#include <QCoro/QCoroTask>

#include "documents/actions/document_request.h"
#include "documents/shared/document_blocks.h"
#include "modules/ledger/ledger_person.h"

namespace kelvaro::documents {

/// "Kelvaro_Customers_", the milliseconds and ".pdf".
QString customerDirectoryFileName(qint64 epochMilliseconds);

/// The people listed on A4 pages, in customers' words whichever side they are of: the shop's band, the strip of
/// their debits and credits, their count, deals and total, and one row each with a totals row and the legend of Dr
/// and Cr. Unless `keepOrder`, the people are put in order of their total, largest first. Amounts are written in
/// full. Returns the PDF bytes.
QByteArray buildCustomerDirectoryPdf(const std::vector<LedgerPerson>& people, bool keepOrder, const ShopBlock& shop);

/// The request for the list: "Customer Directory", a file name of now, A4. The people are taken now; the shop is
/// read when the list is first built.
DocumentRequest customerDirectoryRequest(std::vector<LedgerPerson> people, bool keepOrder);

/// Offers the list of the people a page shows, in its order when `keepOrder`; ends when the document actions close.
QCoro::Task<> openCustomerDirectoryPdf(DocumentOpener open, std::vector<LedgerPerson> people, bool keepOrder);

}  // namespace kelvaro::documents
