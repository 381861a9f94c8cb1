/*
 * Builds the dialog that receives goods or books a counted stock, and supplies the width and the
 * scrolling body for form dialogs. The number inputs are bound to observables in `StockForm`;
 * their change handlers write into the widget-free `StockDialog` and then fetch back the unpaid
 * amount, which it may have recalculated. Counting needs only the quantity, while receiving adds
 * cost, supplier, credit and payment account. Confirming saves through `StockDialog` and closes
 * only on success.
 */
#include "ui/products/stock_dialog_view.h"

#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include "core/interaction/failed_writes.h"
#include "l10n/app_trans.h"
#include "platform/observable.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/controls.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

/// The dialog's state: the form without widgets, and the typed numbers as the inputs see them.
struct StockForm {
  // Only the cost is filled in from the start; a count has no input that shows it.
  StockForm(StockBook& stock, UserPrompts& prompts, const QString& productId, StockDialog::Mode mode)
      : dialog(stock, prompts, productId, mode) {
    cost.set(dialog.costText());
  }

  StockDialog dialog;
  Observable<QString> quantity;
  Observable<QString> cost;
  Observable<QString> unpaid;
  // The handlers kept here use a plain pointer to the form, since a shared one would form a cycle
  // and keep it alive for good.
  std::vector<Connection> feeding;

  /// The unpaid amount may have been filled in from quantity × cost.
  void showUnpaid() {
    // No connection in `feeding` listens to `unpaid`, so a text pushed from the form does not come
    // back to it as a typed one.
    if (unpaid.value() != dialog.unpaidText()) unpaid.set(dialog.unpaidText());
  }
};

}  // namespace

int formDialogWidth(const QWidget* over, int widest) {
  // Without a widget there is no screen to measure and `widest` stands. On a screen with 400
  // available, a `widest` of 440 becomes 352; on one with 1920 it stays 440.
  const QScreen* screen = over ? over->screen() : nullptr;
  return screen ? qMin(widest, screen->availableGeometry().width() - 48) : widest;
}

// The size hints are read once, so the body must be filled before this call. Rows hidden at that
// moment are not counted in them.
void setScrollingBody(DialogFrame* dialog, QWidget* body, int width) {
  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(body);
  // Nothing scrolls across, so the area is never narrower than the body can be, with room for the bar that scrolls it.
  const bool scrolls = body->sizeHint().height() > 520;
  const int least = body->minimumSizeHint().width() + (scrolls ? scroll->verticalScrollBar()->sizeHint().width() : 0);
  // Asked for 440, a tall body with a least width of 430 and a bar of 15 gets 445, as the bar
  // takes its room from the area. A short body of the same width needs no bar and gets 440.
  scroll->setFixedWidth(std::max(width, least));
  // A body 300 high gets a minimum of 300, one of 900 gets 520 and scrolls. It is only a lower
  // bound, so the area may be given more height.
  scroll->setMinimumHeight(qMin(body->sizeHint().height(), 520));
  dialog->setBody(scroll);
}

DialogFrame* openStockDialog(QWidget* over, StockBook& stock, UserPrompts& prompts, const QString& productId,
                             StockDialog::Mode mode, StockDialogSources sources, std::function<void()> onSaved) {
  const bool receiving = mode == StockDialog::Mode::receive;
  auto form = std::make_shared<StockForm>(stock, prompts, productId, mode);
  auto* dialog = new DialogFrame({.title = form->dialog.title(), .confirmLabel = "Save"_tr, .cancelLabel = "Cancel"_tr},
                                 over ? over->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);

  const NumberFormat whole{.digits = 6};
  const NumberFormat money{.digits = 12};
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins({});
  layout->setSpacing(metric::rowGap);
  if (!receiving) layout->addWidget(Text{.text = form->dialog.systemShowsLine(), .colour = colour::slate}.build());
  auto* quantity = new NumberInput(receiving ? "QUANTITY RECEIVED"_tr : "COUNTED QUANTITY"_tr, form->quantity, whole);
  layout->addWidget(quantity);
  // The form must have the new quantity before `showUnpaid` asks it for the amount that depends on
  // it.
  form->feeding.push_back(form->quantity.changed().connect([form = form.get()] {
    form->dialog.setQuantityText(form->quantity.value());
    form->showUnpaid();
  }));

  if (receiving) {
    layout->addWidget(new NumberInput("COST PER UNIT"_tr, form->cost, money));
    form->feeding.push_back(form->cost.changed().connect([form = form.get()] {
      form->dialog.setCostText(form->cost.value());
      form->showUnpaid();
    }));

    auto* phone = TextField{
        .label = "SUPPLIER PHONE (OPTIONAL)"_tr, .onChange = [form = form.get()](const QString& text) {
          form->dialog.setSupplierPhone(text);
        }}.build();
    // Takes the line edit of the phone field, which is why that field is built first although it
    // stands below the supplier.
    auto supplierOptions =
        PartyNameField::supplier("SUPPLIER (OPTIONAL)"_tr, sources.suppliers, phone->findChild<QLineEdit*>());
    supplierOptions.onChanged = [form = form.get()](const QString& text) { form->dialog.setSupplierName(text); };
    supplierOptions.onPicked = [form = form.get(), phone](const PartyOption& picked) {
      form->dialog.setSupplierName(picked.name);
      // Read from the phone field, so the form holds the number that is on show after the pick.
      form->dialog.setSupplierPhone(phone->findChild<QLineEdit*>()->text());
    };
    layout->addWidget(new PartyNameField(std::move(supplierOptions)));
    layout->addWidget(phone);

    auto* unpaid = new NumberInput("LEFT UNPAID"_tr, form->unpaid, money);
    auto* unpaidHint =
        Text{.text = "Filled from quantity × cost. Change it if you owe less."_tr, .size = 12, .colour = colour::slate}
            .build();
    // Hidden to match the credit switch, which starts off and reports only later changes.
    unpaid->setVisible(false);
    unpaidHint->setVisible(false);
    // The form learns of the credit first, then its amount is fetched, and only then does the
    // field appear, so it shows up already filled.
    auto* credit = new Switch("Bought on credit"_tr, false, [form = form.get(), unpaid, unpaidHint](bool on) {
      form->dialog.setCredit(on);
      form->showUnpaid();
      unpaid->setVisible(on);
      unpaidHint->setVisible(on);
    });
    layout->addWidget(Row{Text{.text = "Bought on credit"_tr}, Stretch{}, credit}.build());
    layout->addWidget(unpaid);
    layout->addWidget(unpaidHint);
    // Only what the user types stops the filling in; the form's own refill comes through `showUnpaid`.
    QObject::connect(unpaid->edit(), &QLineEdit::textEdited, unpaid,
                     [form = form.get()](const QString& text) { form->dialog.setUnpaidText(text); });

    layout->addWidget(new PaymentAccountField(
        std::move(sources.accounts), form->dialog.paymentToken(),
        [form = form.get()](const QString& token) { form->dialog.setPaymentToken(token); }, "Paid from"_tr));
  }

  setScrollingBody(dialog, body, formDialogWidth(over));

  // The form lives in the dialog's confirm handler, so as long as the dialog.
  dialog->onConfirm([dialog, form, &prompts, onSaved = std::move(onSaved)] {
    bool saved = false;
    // Leaves the dialog open without an error text of its own. A refusal by the form is the
    // separate case below, where `save` gives false and the form's error is shown.
    if (!tellingFailure(prompts, [&] { saved = form->dialog.save(); })) return;
    if (!saved) {
      dialog->setError(form->dialog.error().value_or(QString()));
      return;
    }
    // Closing comes first; the deferred deletion keeps this handler and its captured `onSaved`
    // alive for the call that follows.
    dialog->accept();
    if (onSaved) onSaved();
  });
  dialog->open();
  quantity->edit()->setFocus();
  return dialog;
}

}  // namespace kelvaro::ui
