/*
 * Builds the dialog that closes a sale as one column: the total and buyer, then the invoice's
 * number, debt and documents when there is one, then the goods in a scrolling list.
 * makeSaleCompleteDialog does all the building and leaves the dialog closed, while
 * showSaleCompleteDialog calls it, runs the dialog modally and destroys it afterwards. The
 * document buttons work later, from handlers that refer to the services and hold their own copies
 * of the invoice or phone. The services must therefore outlive the dialog, but the records passed
 * in need not.
 */
#include "desktop/sales/sale_complete_dialog.h"

#include <QDialog>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "core/format/pkr_formatter.h"
#include "desktop/app/app_documents.h"
#include "l10n/app_trans.h"
#include "ui/documents/document_openers.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {
/// The tallest the list of goods grows before it scrolls.
constexpr int goodsMostHeight = 280;
}  // namespace

DialogFrame* makeSaleCompleteDialog(QWidget* over, DovraService& dovra, const InvoiceBook& invoices,
                                    UserPrompts& prompts, std::vector<PhoneRecord> phones,
                                    const Shared<Invoice>& invoice, std::vector<SoldAccessory> accessories) {
  auto* dialog = new DialogFrame({.title = "Sale completed"_tr,
                                  .confirmLabel = "Start a new sale"_tr,
                                  .icon = Icon::checkCircle,
                                  .iconColour = QColor(colour::success)},
                                 over);
  dialog->setObjectName(u"saleComplete"_s);
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins({});
  column->setSpacing(8);

  // The invoice's total covers the whole bill, so it wins whenever there is one. Without it the
  // first phone's price stands for the sale, and a missing price or an empty list gives 0.
  const Rupees total = invoice ? invoice->total : (phones.empty() ? 0 : phones.front().sellPrice.value_or(0));
  QString buyer;
  // The buyer's name comes from the first phone. A bill of products alone has no phone to read it
  // from and shows the amount by itself.
  if (!phones.empty()) buyer = phones.front().buyerName.value_or(QString());
  QString line = PkrFormatter::formatFull(total);
  if (!buyer.isEmpty()) line += u" · "_s + buyer;
  auto* summary = Text{.text = line, .size = 15, .weight = Weight::semiBold}.build();
  summary->setAlignment(Qt::AlignCenter);
  column->addWidget(summary);

  if (invoice) {
    auto* number = Text{.text = invoice->number, .colour = colour::slate}.build();
    number->setAlignment(Qt::AlignCenter);
    column->addWidget(number);
    // The line on account appears only while something is owed: a total of 5000 with 2000 still
    // due shows 2000, a settled invoice shows nothing.
    if (invoice->due() > 0) {
      auto* due = Text{.text = "On account: @v1"_tr.trParams({{"v1", PkrFormatter::formatFull(invoice->due())}}),
                       .weight = Weight::semiBold,
                       .colour = colour::error}
                      .build();
      due->setAlignment(Qt::AlignCenter);
      column->addWidget(due);
    }
    // The handlers run long after this call, when the caller's pointer may be gone, so each
    // captures the invoice by value.
    const Invoice copy = *invoice;
    column->addWidget(Flow{
        Button{.label = "Invoice"_tr,
               .icon = Icon::document,
               .onPress = [dialog, &dovra, &invoices, &prompts,
                           copy] { ui::openInvoicePdf(documentPlace(dialog, prompts), dovra, invoices, copy); }},
        Button{.label = "Till receipt"_tr,
               .icon = Icon::receipt,
               .onPress = [dialog, &dovra, &invoices, &prompts,
                           copy] { ui::openInvoiceReceipt(documentPlace(dialog, prompts), dovra, invoices, copy); },
               .type = ButtonType::outlined}}
                          .gap(8)
                          .align(Qt::AlignCenter)
                          .build());
  }
  // The goods sold, in a list of their own that scrolls once it is long.
  auto* goods = new QWidget;
  auto* rows = new QVBoxLayout(goods);
  rows->setContentsMargins({});
  rows->setSpacing(8);
  for (const PhoneRecord& phone : phones) {
    // Trimming drops the joining space when the brand or the model is empty. A phone without a
    // price is listed at 0.
    auto* name = Text{.text = (phone.brand + u' ' + phone.model).trimmed() + u'\n' +
                              PkrFormatter::formatFull(phone.sellPrice.value_or(0))}
                     .build();
    auto* receipt =
        Button{.icon = Icon::receipt,
               .onPress = [dialog, &dovra, &invoices, &prompts,
                           phone] { ui::openPhoneReceiptPdf(documentPlace(dialog, prompts), dovra, invoices, phone); },
               .type = ButtonType::text}
            .build();
    receipt->setToolTip("receiptTitle"_tr);
    auto* bill =
        Button{.icon = Icon::document,
               .onPress = [dialog, &dovra, &invoices, &prompts,
                           phone] { ui::openPhoneInvoicePdf(documentPlace(dialog, prompts), dovra, invoices, phone); },
               .type = ButtonType::text}
            .build();
    bill->setToolTip("invoiceTitle"_tr);
    rows->addWidget(Row{name, receipt, bill}.gap(6).stretch(0, 1).build());
  }
  // A product has no document of its own: the invoice above carries its lines.
  for (const SoldAccessory& accessory : accessories) {
    // A single piece gets no count, three get " × 3". The amount is already that of the whole
    // line, so it is not multiplied here.
    const QString count = accessory.quantity == 1 ? QString() : u" × "_s + QString::number(accessory.quantity);
    rows->addWidget(Text{.text = accessory.name + count + u'\n' + PkrFormatter::formatFull(accessory.amount)}.build());
  }
  if (!phones.empty() || !accessories.empty()) {
    auto* list = new QScrollArea;
    list->setObjectName(u"saleCompleteGoods"_s);
    list->setWidgetResizable(true);
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setWidget(goods);
    // Tab walks the buttons of the rows, and the list follows them.
    list->setFocusPolicy(Qt::NoFocus);
    list->setMaximumHeight(goodsMostHeight);
    // The list asks for the height of its goods up to the cap: rows 150 high give a minimum of 150
    // and need no scrolling, rows 400 high are held at 280 and scroll.
    list->setMinimumHeight(std::min(goodsMostHeight, goods->sizeHint().height()));
    column->addWidget(list);
  } else {
    // Only setWidget would have given this widget an owner. With nothing to list it has no parent,
    // so it is deleted by hand, along with its layout.
    delete goods;
  }
  dialog->cancelButton()->hide();
  dialog->setBody(body);
  // Its styles and sizes are worked out now, so that opening it later does the least.
  dialog->ensurePolished();
  if (QLayout* layout = dialog->layout()) layout->activate();
  return dialog;
}

void showSaleCompleteDialog(QWidget* over, DovraService& dovra, const InvoiceBook& invoices, UserPrompts& prompts,
                            std::vector<PhoneRecord> phones, const Shared<Invoice>& invoice,
                            std::vector<SoldAccessory> accessories) {
  // Owning the dialog here destroys it as soon as exec returns, instead of leaving it to pile up
  // under `over` until that widget goes.
  const std::unique_ptr<DialogFrame> dialog(
      makeSaleCompleteDialog(over, dovra, invoices, prompts, std::move(phones), invoice, std::move(accessories)));
  dialog->exec();
}

}  // namespace kelvaro
