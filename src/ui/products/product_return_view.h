#pragma once

#include <functional>

#include "ui/products/stock_dialog_view.h"

class QWidget;

namespace kelvaro {
class InvoiceBook;
struct Product;
}  // namespace kelvaro

namespace kelvaro::ui {

class DialogFrame;

/// Opens the return dialog of one accessory over `over`'s window: goods a customer brings back (`toSupplier` false),
/// from one of the product's bills or not, or goods going back to the supplier. `onRecorded` runs after a return was
/// written; cancelling runs nothing. The dialog deletes itself when it closes.
DialogFrame* openProductReturnDialog(QWidget* over, StockBook& stock, const InvoiceBook& invoices, UserPrompts& prompts,
                                     const Product& product, bool toSupplier, StockDialogSources sources,
                                     std::function<void()> onRecorded);

}  // namespace kelvaro::ui
