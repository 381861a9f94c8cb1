/*
 * Each opener packs one kind of document into a builder, a file name, a title and sometimes a page
 * format, and hands them to showDocumentActions, which gives the task the caller awaits. The
 * builders own the records they print, moved into them, but those for invoices and phones keep
 * references to the service and the invoice book, which must outlive them. File names and titles
 * are fixed when the document is opened, while most shop details are read when a builder runs.
 * Phone labels differ: their options are asked for first, so that opener suspends before it builds
 * anything.
 */
#include "ui/documents/document_openers.h"

#include <QPointer>

#include "core/interaction/failed_writes.h"
#include "core/services/dovra_service.h"
#include "core/services/store_boxes.h"
#include "documents/repairs/repair_slip_document.h"
#include "documents/sales/formal_invoice_document.h"
#include "documents/sales/quotation_document.h"
#include "documents/sales/receipt_content.h"
#include "documents/shared/current_shop.h"
#include "documents/stock/khata_list_document.h"
#include "documents/stock/phone_documents.h"
#include "documents/stock/phone_labels_document.h"
#include "documents/stock/price_list_document.h"
#include "documents/stock/purchase_receipt_document.h"
#include "l10n/app_trans.h"
#include "modules/repairs/repairs_notifier.h"
#include "modules/settings/receipt_settings.h"
#include "platform/clock.h"
#include "ui/documents/label_options_dialog.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;
using namespace documents;

namespace {

// The till roll of an invoice's receipt: 80 mm wide with 3 mm margins.
PageFormat receiptRoll() {
  // Page sizes are in points, 72 to the inch of 25.4 mm, so 3 mm is about 8.5.
  return PageFormat::roll80(3 * 72 / 25.4);
}

// A stored invoice as the shop prints it now, in its style: the formal invoice, or the till receipt on a roll.
DocumentBuilder invoiceBuilder(DovraService& dovra, const InvoiceBook& book, Invoice invoice,
                               std::optional<PageFormat> format) {
  // The invoice is moved into the builder, but `dovra` and `book` are held by reference and must
  // still exist whenever it runs. Settings and the shop's details are read inside, so each run
  // uses their values at that time.
  return [&dovra, &book, invoice = std::move(invoice), format] {
    const ReceiptSettings settings{Settings(dovra.box(boxes::settings))};
    return buildInvoicePdf(receiptContentOf(dovra, book, invoice, currentShopBlock()), InvoiceLook::of(settings),
                           format);
  };
}

}  // namespace

QCoro::Task<> openKhataListPdf(DocumentPlace place, std::vector<PhoneRecord> phones, QString subtitle) {
  // The name is made from the time of opening in milliseconds, so lists opened at different
  // moments get different times.
  return showDocumentActions(place, {.builder = khataListBuilder(std::move(phones), std::move(subtitle)),
                                     .fileName = khataListFileName(Clock::now().millisecondsSinceEpoch()),
                                     .title = "Stock List"_tr});
}

// The same document for phones held as Records; only the type moved into the builder differs.
QCoro::Task<> openKhataListPdf(DocumentPlace place, Records<PhoneRecord> phones, QString subtitle) {
  return showDocumentActions(place, {.builder = khataListBuilder(std::move(phones), std::move(subtitle)),
                                     .fileName = khataListFileName(Clock::now().millisecondsSinceEpoch()),
                                     .title = "Stock List"_tr});
}

QCoro::Task<> openPriceListPdf(DocumentPlace place, std::vector<PhoneRecord> phones) {
  // Taken once and shared by the builder and the file name, so both carry the same date even if
  // the builder runs after midnight.
  const QDate today = Clock::today().date();
  return showDocumentActions(
      place,
      {.builder = [phones = std::move(phones), today] { return buildPriceListPdf(phones, currentShopBlock(), today); },
       .fileName = priceListFileName(today),
       .title = "Price List"_tr});
}

QCoro::Task<> openPhoneLabelsPdf(DocumentPlace place, DovraService* dovra, std::vector<PhoneRecord> phones) {
  // With no phones there is nothing to label, so the options are not asked for.
  if (phones.empty()) co_return;
  // Becomes null by itself if the page is destroyed while the dialog is open, which a plain
  // pointer would not show.
  const QPointer<QWidget> page = place.page;
  Settings settings(dovra->box(boxes::settings));
  const auto chosen = co_await showPhoneLabelOptions(page, qint64(phones.size()), PhoneLabelOptions::load(settings));
  // Ends quietly when no options were chosen or the page has gone. It has to precede the lines
  // below, which use `place` again.
  if (!chosen || !page) co_return;
  // The choice is remembered for the next labels; one that cannot be stored is told, and these are made all the same.
  tellingFailure(place.prompts, [&] { chosen->save(settings); });
  // Read here and captured, so unlike the shop details of the other documents it does not change
  // if the builder runs later.
  const QString shopName = currentShopName();
  // Must be worked out before `phones` is moved: the fields of the braces below are evaluated in
  // order, and the builder comes first.
  const QString fileName = phoneLabelsFileName(phones);
  co_await showDocumentActions(place, {.builder = [phones = std::move(phones), options = *chosen,
                                                   shopName] { return buildPhoneLabelsPdf(phones, options, shopName); },
                                       .fileName = fileName,
                                       .title = "labelTitle"_tr,
                                       .format = PageFormat::label(labelSizePoints(chosen->size), 2 * 72 / 25.4)});
}

QCoro::Task<> openInvoicePdf(DocumentPlace place, DovraService& dovra, const InvoiceBook& book, Invoice invoice) {
  // Copied out first, because the invoice is moved into the builder before the file name and title
  // are formed. Number 1042 gives "Kelvaro_1042.pdf".
  const QString number = invoice.number;
  return showDocumentActions(place, {.builder = invoiceBuilder(dovra, book, std::move(invoice), std::nullopt),
                                     .fileName = u"Kelvaro_"_s + number + u".pdf"_s,
                                     .title = u"Invoice "_s + number});
}

QCoro::Task<> openInvoicePreviewPdf(DocumentPlace place, DovraService& dovra, const InvoiceBook& book,
                                    Invoice invoice) {
  // The name and title are fixed and leave out the invoice's number; the builder is the same one
  // openInvoicePdf uses.
  return showDocumentActions(place, {.builder = invoiceBuilder(dovra, book, std::move(invoice), std::nullopt),
                                     .fileName = u"Invoice_preview.pdf"_s,
                                     .title = "Invoice preview"_tr});
}

QCoro::Task<> openInvoiceReceipt(DocumentPlace place, DovraService& dovra, const InvoiceBook& book, Invoice invoice) {
  const QString number = invoice.number;
  // The roll is given twice: to the builder, which lays the receipt out on it, and as the format
  // of the document as a whole. The two must stay the same.
  return showDocumentActions(place, {.builder = invoiceBuilder(dovra, book, std::move(invoice), receiptRoll()),
                                     .fileName = u"Kelvaro_"_s + number + u"_receipt.pdf"_s,
                                     .title = u"Receipt "_s + number,
                                     .format = receiptRoll()});
}

QCoro::Task<> openPhoneInvoicePdf(DocumentPlace place, DovraService& dovra, const InvoiceBook& book,
                                  PhoneRecord phone) {
  // Whether there is a sell date decides both the file name and the title. It is read before the
  // phone is moved away.
  const bool sold = phone.sellDate.has_value();
  const QString fileName = phoneDocumentFileName(sold ? u"Invoice"_s : u"Purchase"_s, phone);
  return showDocumentActions(
      place, {.builder = [&dovra, &book, phone = std::move(phone)] { return buildPhoneInvoicePdf(dovra, book, phone); },
              .fileName = fileName,
              .title = sold ? QString("invoiceTitle"_tr) : QString("purchaseReceiptTitle"_tr)});
}

QCoro::Task<> openPhoneReceiptPdf(DocumentPlace place, DovraService& dovra, const InvoiceBook& book,
                                  PhoneRecord phone) {
  // The name and the format both need the phone, so they are settled before the builder takes it.
  const QString fileName = phoneDocumentFileName(u"Receipt"_s, phone);
  // A sold phone's receipt is the till roll, one in stock the card: each prints at its own size.
  const PageFormat format = phone.sellDate ? receiptRoll() : PageFormat::fixed(QSizeF(340, 780), 0);
  // The builder gets no format, only the phone, so the page size chosen above reaches just
  // showDocumentActions. A change to either layout needs its size changed here too.
  return showDocumentActions(
      place, {.builder = [&dovra, &book, phone = std::move(phone)] { return buildPhoneReceiptPdf(dovra, book, phone); },
              .fileName = fileName,
              .title = "receiptTitle"_tr,
              .format = format});
}

QCoro::Task<> openSavedQuotationPdf(DocumentPlace place, SavedQuotation quotation) {
  const QString fileName = quotationFileName(quotation);
  return showDocumentActions(place, {.builder =
                                         [quotation = std::move(quotation)] {
                                           // Items are taken from the builder's own quotation each
                                           // time it runs, so it does not depend on anything the
                                           // caller keeps.
                                           const auto items = quotation.items();
                                           return buildQuotationPdf(quotation, items, currentShopBlock());
                                         },
                                     .fileName = fileName,
                                     .title = "Quotation"_tr});
}

QCoro::Task<> openRepairSlipPdf(DocumentPlace place, RepairTicket ticket) {
  // Derived from the ticket's clientId for the title, while the file name is made from the whole
  // ticket; both come before the move into the builder.
  const QString number = repairTicketNumber(ticket.clientId);
  const QString fileName = repairSlipFileName(ticket);
  return showDocumentActions(
      place, {.builder = [ticket = std::move(ticket)] { return buildRepairSlipPdf(ticket, currentShopBlock()); },
              .fileName = fileName,
              .title = u"Repair job slip "_s + number,
              .format = repairSlipFormat()});
}

}  // namespace kelvaro::ui
