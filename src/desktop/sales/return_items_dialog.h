#pragma once

#include <functional>

#include "data/models/invoice.h"
#include "ui/fields/payment_account_field.h"

class QWidget;

namespace kelvaro {

class DovraService;
class InvoiceBook;
class StockBook;
class UserPrompts;

namespace ui {
class DialogFrame;
}

/// What the return dialog of an invoice's accessories reads and writes through. All must outlive the dialog.
struct ReturnItemsSources {
  StockBook& stock;
  const DovraService& dovra;
  const InvoiceBook& invoices;
  UserPrompts& prompts;
  ui::PaymentAccountField::Sources accounts;
};

/// Opens, over `over`'s window, the dialog in which a customer brings back accessories of `invoice`: how many of
/// each, the money handed back and from where, whether they go back on the shelf. The figures are read once, here.
/// `done` gets true after a return was recorded, false when the dialog was cancelled or closed. The dialog deletes
/// itself when it closes.
ui::DialogFrame* showReturnItemsDialog(QWidget* over, ReturnItemsSources sources, const Invoice& invoice,
                                       std::function<void(bool recorded)> done);

}  // namespace kelvaro
