#pragma once

#include <QByteArray>

#include "data/models/repair_ticket.h"
#include "documents/builder/document.h"
#include "documents/shared/document_blocks.h"

namespace kelvaro::documents {

/// The job slip's page: A5 portrait with 24 pt margins.
PageFormat repairSlipFormat();
/// "Kelvaro_Repair_" and the ticket number, ".pdf".
QString repairSlipFileName(const RepairTicket& ticket);

/// The one-page slip handed to the customer with the device: the shop's band with the ticket number, the
/// customer and device, the problem, the cost (final, else estimated, else "To be confirmed") in full, the terms and
/// the two signature lines at the foot. An issue too long for the page is cut, with "…", so that the foot stays on
/// it. Nothing on it is translated. Returns the PDF bytes.
QByteArray buildRepairSlipPdf(const RepairTicket& ticket, const ShopBlock& shop);

}  // namespace kelvaro::documents
