/*
 * Asks how many accessories of a bill came back and records the return, with an optional refund.
 * ReturnItemsForm holds the rules and the figures; observables carry the typed text to it, and
 * after each change the dialog reads back the goods' value, the suggested refund and whether the
 * return can be recorded. The dialog opens without blocking, and `done` hears once whether a
 * return was recorded.
 */
#include "desktop/sales/return_items_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>
#include <memory>

#include "core/format/pkr_formatter.h"
#include "core/interaction/failed_writes.h"
#include "l10n/app_trans.h"
#include "modules/products/return_items_form.h"
#include "platform/observable.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/controls.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/text.h"
#include "ui/products/stock_dialog_view.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

namespace {

/// The form and what its inputs are bound to, for as long as the dialog.
struct ReturnItemsState {
  // The form is built before the quantities, whose number comes from its lines; the member order
  // below keeps it so. A bill missing from the dues counts as owing the default amount, 0.
  ReturnItemsState(const ReturnItemsSources& sources, const Invoice& invoice)
      : prompts(sources.prompts),
        form(sources.stock, sources.dovra, sources.invoices, sources.prompts, invoice,
             sources.invoices.dueAll(invoice.shopId).value(invoice.clientId)),
        quantities(form.lines().size()) {
    // Copies the form's starting quantities before anything listens, so this sets off no change
    // handler.
    for (size_t line = 0; line < quantities.size(); ++line) quantities[line].set(form.lines()[line].quantity);
  }

  UserPrompts& prompts;
  ReturnItemsForm form;
  // One per line of the form, at the same index. Its size must stay fixed once the dialog is
  // built, as handlers are connected to the elements.
  std::vector<Observable<QString>> quantities;
  Observable<QString> refund;
  // The subscriptions to the observables above. Declared last, they are destroyed first, while the
  // observables still exist.
  std::vector<Connection> feeding;
};

// Rounds the unit price to whole rupees for display only, halves away from zero: 149.5 reads as
// 150.
QString eachLine(const ReturnItemLine& line) {
  return "@v1 left on this bill · @v2 each"_tr.trParams(
      {{"v1", line.left}, {"v2", PkrFormatter::formatNoPrefix(Rupees(std::llround(line.unitPrice)))}});
}

}  // namespace

DialogFrame* showReturnItemsDialog(QWidget* over, ReturnItemsSources sources, const Invoice& invoice,
                                   std::function<void(bool recorded)> done) {
  // Shared, as it must outlast this function: the confirm handler below keeps a reference to it,
  // while the other callbacks hold only plain pointers or references.
  auto state = std::make_shared<ReturnItemsState>(sources, invoice);
  ReturnItemsForm& form = state->form;
  auto* dialog = new DialogFrame(
      {.title = "Return accessories"_tr, .confirmLabel = "Record return"_tr, .cancelLabel = "Cancel"_tr},
      over ? over->window() : nullptr);
  dialog->setObjectName(u"returnItems"_s);
  dialog->setAttribute(Qt::WA_DeleteOnClose);

  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins({});
  layout->setSpacing(metric::rowGap);
  layout->addWidget(Text{.text = form.heading(), .weight = Weight::bold}.build());
  auto* explanation = Text{.text =
                               "Say how many of each came back. The bill will show the return, as it does when a "
                               "phone is returned."_tr,
                           .size = 12.5,
                           .colour = colour::slate}
                          .build();
  explanation->setWordWrap(true);
  layout->addWidget(explanation);

  const NumberFormat count{.digits = 6};
  std::vector<NumberInput*> quantityInputs;
  for (size_t line = 0; line < form.lines().size(); ++line) {
    const ReturnItemLine& item = form.lines()[line];
    // The input, its observable and the form's line share the index `line`, by which the change
    // handler below finds the line again.
    auto* quantity = new NumberInput("QTY"_tr, state->quantities[line], count);
    quantity->setFieldWidth(90);
    quantity->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
    quantityInputs.push_back(quantity);
    auto* name = Text{.text = item.name, .weight = Weight::bold}.build();
    name->setWordWrap(true);
    layout->addWidget(
        Row{Column{name, Text{.text = eachLine(item), .size = 12, .colour = colour::slate}}.gap(2), Stretch{}, quantity}
            .build());
  }

  layout->addWidget(Divider{}.build());
  // Left empty here; follow() writes its text before the dialog opens.
  auto* value = Text{.text = {}, .weight = Weight::bold}.build();
  layout->addWidget(value);

  auto* refund = new NumberInput("REFUND TO THE CUSTOMER (PKR)"_tr, state->refund, {.digits = 12});
  refund->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  layout->addWidget(refund);
  auto* refundHint = Text{.text = "Leave 0 if nothing is handed back: the value just comes off what they owe."_tr,
                          .size = 12,
                          .colour = colour::slate}
                         .build();
  refundHint->setWordWrap(true);
  layout->addWidget(refundHint);

  // `sources` is this function's own copy, and its accounts are not read again, so they can be
  // moved out.
  auto* account = new PaymentAccountField(
      std::move(sources.accounts), form.account(), [&form](const QString& token) { form.setAccount(token); },
      "PAID BACK FROM"_tr);
  layout->addWidget(account);

  auto* shelf = new Switch("Put back on the shelf"_tr, form.putsBack(), [&form](bool on) { form.setPutBack(on); });
  layout->addWidget(Row{Column{Text{.text = "Put back on the shelf"_tr},
                               Text{.text = "Switch off if they are damaged."_tr, .size = 12, .colour = colour::slate}}
                            .gap(2),
                        Stretch{}, shelf}
                        .build());
  layout->addWidget(
      TextField{.label = "NOTE"_tr, .onChange = [&form](const QString& text) { form.setNote(text); }}.build());

  // Every change of a quantity or of the refund: the value, the account's place and the main button follow.
  const auto follow = [state = state.get(), value, account, dialog] {
    value->setText("Value of the goods: @v1"_tr.trParams({{"v1", PkrFormatter::format(state->form.goodsValue())}}));
    // The account is asked for only when the form needs one, so the field comes and goes as the
    // refund is edited.
    account->setVisible(state->form.asksAccount());
    dialog->confirmButton()->setEnabled(state->form.canRecord());
  };
  for (size_t line = 0; line < state->quantities.size(); ++line) {
    // The order matters: the form takes the quantity first, then its refund text is copied into
    // the input, then the display follows. The raw pointer avoids a cycle, since the state owns
    // this subscription and a shared pointer in it would keep the state alive for good.
    state->feeding.push_back(state->quantities[line].changed().connect([state = state.get(), line, follow] {
      state->form.setQuantity(line, state->quantities[line].value());
      state->refund.set(state->form.refundText());
      follow();
    }));
  }
  // A refund other than the form's own was typed by the user; the form's suggestion comes back through the line
  // above and matches.
  state->feeding.push_back(state->refund.changed().connect([state = state.get(), follow] {
    // If a new quantity makes the form suggest "500", the handler above writes "500" here, it
    // matches and is not taken as typed. When the user enters "300", it differs and is passed on
    // as their own choice.
    if (state->refund.value() != state->form.refundText()) state->form.typeRefund(state->refund.value());
    follow();
  }));
  // Nothing has changed yet, so the first state of the value, the account field and the button is
  // set by hand.
  follow();

  // The rows take the width the dialog gives, with the scroll bar beside them, rather than pushing past it.
  body->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setScrollingBody(dialog, body, formDialogWidth(over, 480));

  // Shared by the confirm and reject handlers, so that `done` is not told false after it was told
  // true.
  auto answered = std::make_shared<bool>(false);
  dialog->onConfirm([dialog, state, done, answered] {
    // Asked again at the moment of confirming, not left to the button's state alone.
    if (!state->form.canRecord()) return;
    dialog->setError({});
    dialog->setBusy(true);
    bool recorded = false;
    // Two ways to fail: when the write itself fails, the dialog stays open with what was entered;
    // when save() returns false, the form's own message is shown in the dialog. `done` is not
    // called in either case, so the user can try again.
    const bool written = tellingFailure(state->prompts, [&] { recorded = state->form.save(); });
    // Comes before the failure exits, so that no path leaves the dialog busy.
    dialog->setBusy(false);
    if (!written) return;
    if (!recorded) {
      dialog->setError(state->form.error().value_or(QString()));
      dialog->confirmButton()->setEnabled(state->form.canRecord());
      return;
    }
    *answered = true;
    dialog->accept();
    if (done) done(true);
  });
  QObject::connect(dialog, &QDialog::rejected, dialog, [done, answered] {
    if (!*answered && done) done(false);
  });
  dialog->open();
  // A bill with no lines to return has no input to focus.
  if (!quantityInputs.empty()) quantityInputs.front()->edit()->setFocus();
  return dialog;
}

}  // namespace kelvaro
