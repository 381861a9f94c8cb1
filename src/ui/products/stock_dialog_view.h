#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "modules/products/stock_dialog.h"
#include "ui/fields/party_name_field.h"
#include "ui/fields/payment_account_field.h"

class QWidget;

namespace kelvaro::ui {

class DialogFrame;

/// What the stock dialog needs besides the stock book: where its supplier names and payment accounts come from.
struct StockDialogSources {
  std::function<std::vector<PartyOption>(const QString& typed)> suppliers;
  /// The customers a return names; none offers no one.
  std::function<std::vector<PartyOption>(const QString& typed)> customers;
  PaymentAccountField::Sources accounts;
};

/// The smaller of `widest` and the screen less 48, as every form dialog of the program.
int formDialogWidth(const QWidget* over, int widest = 440);
/// Puts `body` into `dialog` in a frameless area `width` wide, or as wide as the body's least width where that is
/// more, that scrolls down when the body is taller than 520.
void setScrollingBody(DialogFrame* dialog, QWidget* body, int width);

/// Opens the dialog that receives goods of one accessory or books the counted stock, over `over`'s window.
/// `onSaved` runs after a save that lets it close (also after a count equal to the stock, which writes nothing);
/// cancelling runs nothing. The dialog deletes itself when it closes.
DialogFrame* openStockDialog(QWidget* over, StockBook& stock, UserPrompts& prompts, const QString& productId,
                             StockDialog::Mode mode, StockDialogSources sources, std::function<void()> onSaved);

}  // namespace kelvaro::ui
