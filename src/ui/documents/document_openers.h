#pragma once

#include <vector>

#include <QCoro/QCoroTask>

#include "data/models/invoice.h"
#include "data/models/phone_record.h"
#include "data/models/repair_ticket.h"
#include "data/models/saved_quotation.h"
#include "data/records.h"
#include "ui/documents/document_sheet.h"

namespace kelvaro {
class DovraService;
class InvoiceBook;
}  // namespace kelvaro

namespace kelvaro::ui {

// The ways into the shop's documents. Each opens the actions sheet over the place's window and completes when it
// closes; the document is made from the records of the moment an action first needs it. The services given must
// outlive the sheet and its preview.

/// The stock list of `phones`, in their order, under `subtitle`.
QCoro::Task<> openKhataListPdf(DocumentPlace place, std::vector<PhoneRecord> phones, QString subtitle);
QCoro::Task<> openKhataListPdf(DocumentPlace place, Records<PhoneRecord> phones, QString subtitle);
/// The price list of the priced phones in stock among `phones`.
QCoro::Task<> openPriceListPdf(DocumentPlace place, std::vector<PhoneRecord> phones);
/// Asks what goes on the labels, stores the answer for next time and opens the labels, one page each at the
/// label's size; an answer that cannot be stored is told, and the labels open all the same. Nothing opens for an
/// empty list or when the user cancels.
QCoro::Task<> openPhoneLabelsPdf(DocumentPlace place, DovraService* dovra, std::vector<PhoneRecord> phones);
/// The formal invoice of a stored invoice, in the shop's invoice style, on A4.
QCoro::Task<> openInvoicePdf(DocumentPlace place, DovraService& dovra, const InvoiceBook& book, Invoice invoice);
/// The formal invoice of an invoice that need not be stored, as the style picker previews it, in the style and
/// accent stored when it is made.
QCoro::Task<> openInvoicePreviewPdf(DocumentPlace place, DovraService& dovra, const InvoiceBook& book, Invoice invoice);
/// The till receipt of a stored invoice, on the 80 mm roll.
QCoro::Task<> openInvoiceReceipt(DocumentPlace place, DovraService& dovra, const InvoiceBook& book, Invoice invoice);
/// A sold phone's invoice, or the purchase receipt of a phone in stock.
QCoro::Task<> openPhoneInvoicePdf(DocumentPlace place, DovraService& dovra, const InvoiceBook& book, PhoneRecord phone);
/// A sold phone's till receipt, or the stock receipt card of a phone in stock.
QCoro::Task<> openPhoneReceiptPdf(DocumentPlace place, DovraService& dovra, const InvoiceBook& book, PhoneRecord phone);
/// A saved quotation; its lines are read when it is made, and lines that cannot be read fail it with their reason.
QCoro::Task<> openSavedQuotationPdf(DocumentPlace place, SavedQuotation quotation);
/// The job slip of a repair ticket, on A5, with the signed-in shop's name and phone.
QCoro::Task<> openRepairSlipPdf(DocumentPlace place, RepairTicket ticket);

}  // namespace kelvaro::ui
