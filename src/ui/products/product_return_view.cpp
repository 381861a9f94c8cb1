/*
 * Builds the dialog that records returned goods, from a customer or to a supplier, around a
 * `ProductReturnForm` that holds the rules. Text fields and switches write straight into the form,
 * while quantity and amounts travel through observables, because the form may refill the amounts
 * and they must then flow back into the inputs. Comparing an observable with the form's own text
 * tells typing from such a refill. Confirming saves through the form and closes the dialog only
 * when the return was recorded.
 */
#include "ui/products/product_return_view.h"

#include <QLabel>
#include <QLineEdit>

#include "core/interaction/failed_writes.h"
#include "l10n/app_trans.h"
#include "modules/products/product_return_form.h"
#include "platform/observable.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/controls.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/kit/responsive_row.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;

namespace {

/// The form, and the amounts as their inputs see them, for as long as the dialog.
struct ReturnState {
  // The observables take the form's starting texts before a listener is attached, so these do not
  // count as typed.
  ReturnState(StockBook& stock, const InvoiceBook& invoices, UserPrompts& prompts, const Product& product,
              bool toSupplier)
      : form(stock, invoices, prompts, product, toSupplier) {
    quantity.set(form.quantityText());
    first.set(form.firstAmount());
    second.set(form.secondAmount());
  }

  ProductReturnForm form;
  Observable<QString> quantity;
  Observable<QString> first;
  Observable<QString> second;
  // Kept beside the observables they listen to and declared last, so they are destroyed first.
  // Their handlers capture a plain pointer: a shared one stored here would make the state own
  // itself and never be freed.
  std::vector<Connection> feeding;

  /// The amounts may have been filled in again from the quantity.
  void showAmounts() {
    // Set only on a difference, so an amount that already matches the form, such as one just
    // typed, is not written over.
    if (first.value() != form.firstAmount()) first.set(form.firstAmount());
    if (second.value() != form.secondAmount()) second.set(form.secondAmount());
  }
};

}  // namespace

DialogFrame* openProductReturnDialog(QWidget* over, StockBook& stock, const InvoiceBook& invoices, UserPrompts& prompts,
                                     const Product& product, bool toSupplier, StockDialogSources sources,
                                     std::function<void()> onRecorded) {
  // The confirm handler below holds this shared pointer, and so keeps `form` valid for the widget
  // handlers that capture it by reference.
  auto state = std::make_shared<ReturnState>(stock, invoices, prompts, product, toSupplier);
  ProductReturnForm& form = state->form;
  auto* dialog = new DialogFrame({.title = form.title(), .confirmLabel = "Record"_tr, .cancelLabel = "Cancel"_tr},
                                 over ? over->window() : nullptr);
  dialog->setAttribute(Qt::WA_DeleteOnClose);

  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  layout->setContentsMargins({});
  layout->setSpacing(metric::rowGap);
  layout->addWidget(Column{Text{.text = product.name, .weight = Weight::bold},
                           Text{.text = form.countLine(), .size = 12, .colour = colour::slate}}
                        .gap(2)
                        .build());

  // Built ahead of the party field, which needs its line edit, although it is laid out beside that
  // field further down.
  auto* phone = TextField{
      .label = "PHONE (OPTIONAL)"_tr, .onChange = [&form](const QString& text) {
        form.setPartyPhone(text);
      }}.build();
  phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  PartyNameField::Options partyOptions =
      toSupplier ? PartyNameField::supplier("SUPPLIER"_tr, sources.suppliers, phone->edit())
                 : PartyNameField::Options{
                       .label = "CUSTOMER (OPTIONAL)"_tr, .candidates = sources.customers, .phone = phone->edit()};
  partyOptions.onChanged = [&form](const QString& text) { form.setPartyName(text); };
  // The phone is read from its field and not from the picked option, so the form holds what the
  // user sees there.
  partyOptions.onPicked = [&form, phone](const PartyOption& picked) {
    form.setPartyName(picked.name);
    form.setPartyPhone(phone->edit()->text());
  };
  auto* party = new PartyNameField(std::move(partyOptions));
  party->edit()->setText(form.partyName());

  // Values are indexes into `form.bills()`, and -1 stands for no bill because 0 is the first one.
  // Two bills give the values -1, 0 and 1; picking the last entry calls `chooseBill(1)`.
  if (!toSupplier && !form.bills().empty()) {
    std::vector<DropdownEntry> bills{{.label = "Not from a bill"_tr, .value = -1}};
    for (size_t index = 0; index < form.bills().size(); ++index) {
      bills.push_back({.label = ProductReturnForm::billLabel(form.bills()[index]), .value = qint64(index)});
    }
    layout->addWidget(Dropdown{
        .label = "FROM WHICH BILL? (OPTIONAL)"_tr,
        .entries = std::move(bills),
        .current = -1,
        .onChange = [&form, party, phone](const QVariant& value) {
          const qint64 index = value.toLongLong();
          form.chooseBill(index < 0 ? std::nullopt : std::optional(size_t(index)));
          // Going back to no bill leaves the name and phone in their fields. For a real bill,
          // `chooseBill` has already run, so the texts read next are the form's after that choice.
          if (index < 0) return;
          party->edit()->setText(form.partyName());
          phone->edit()->setText(form.partyPhone());
        }}.build());
  }

  auto* quantity = new NumberInput("QUANTITY"_tr, state->quantity, {.digits = 6});
  layout->addWidget(quantity);

  const NumberFormat money{.digits = 12};
  // The first amount has two meanings: cash handed back by a supplier, or the refund paid to a
  // customer. The second amount, the credit, gets an input only for a supplier, and that input is
  // laid out above this one.
  auto* firstAmount = new NumberInput(toSupplier ? "CASH THEY HAND BACK (PKR)"_tr : "REFUND TO THE CUSTOMER (PKR)"_tr,
                                      state->first, money);
  QLabel* valueLine = nullptr;
  if (toSupplier) {
    layout->addWidget(new NumberInput("CREDIT AGAINST WHAT YOU OWE THEM (PKR)"_tr, state->second, money));
    layout->addWidget(firstAmount);
    valueLine = Text{.text = form.valueLine(), .size = 12, .colour = colour::slate}.build();
    layout->addWidget(valueLine);
  } else {
    layout->addWidget(firstAmount);
  }

  auto* account = new PaymentAccountField(
      std::move(sources.accounts), form.refundAccount(),
      [&form](const QString& token) { form.setRefundAccount(token); },
      toSupplier ? "REFUND RECEIVED IN"_tr : "REFUNDED FROM"_tr);
  // `follow` runs only on a change, so the starting visibility is set here.
  account->setVisible(form.asksAccount());
  layout->addWidget(account);

  layout->addWidget(new ResponsiveRowView(party, phone, 520, 0));

  if (!toSupplier) {
    auto* shelf = new Switch("Put it back on the shelf"_tr, true, [&form](bool on) { form.setPutBack(on); });
    layout->addWidget(Row{
        Column{
            Text{.text = "Put it back on the shelf"_tr},
            Text{.text = "Turn off if it is damaged and cannot be sold again."_tr, .size = 12, .colour = colour::slate}}
            .gap(2),
        Stretch{}, shelf}
                          .build());
  }
  layout->addWidget(TextField{
      .label = "NOTE (OPTIONAL)"_tr, .onChange = [&form](const QString& text) {
        form.setNote(text);
      }}.build());

  // Every amount keeps the value line and the account's place up to date.
  const auto follow = [state = state.get(), valueLine, account] {
    // The value line exists only for a supplier return and is null otherwise.
    if (valueLine) valueLine->setText(state->form.valueLine());
    account->setVisible(state->form.asksAccount());
  };
  // The order matters: the form takes the quantity first, `showAmounts` then copies the amounts it
  // may have refilled, and `follow` reads the result last.
  state->feeding.push_back(state->quantity.changed().connect([state = state.get(), follow] {
    state->form.setQuantityText(state->quantity.value());
    state->showAmounts();
    follow();
  }));
  // An amount that differs from the form's was typed by the user; the form's own refill comes through `showAmounts`.
  state->feeding.push_back(state->first.changed().connect([state = state.get(), follow] {
    // If the form refills the amount to 500, `showAmounts` sets 500 here, both sides are equal and
    // nothing is marked as typed. If the user then enters 450, it differs from the form's 500 and
    // goes to `typeFirstAmount`.
    if (state->first.value() != state->form.firstAmount()) state->form.typeFirstAmount(state->first.value());
    follow();
  }));
  // In a customer return no input is bound to the second amount, so it changes only through
  // `showAmounts`.
  state->feeding.push_back(state->second.changed().connect([state = state.get(), follow] {
    if (state->second.value() != state->form.secondAmount()) state->form.typeSecondAmount(state->second.value());
    follow();
  }));

  // Comes after all rows are added, because the size of the body is measured in this call.
  setScrollingBody(dialog, body, formDialogWidth(over, 460));

  dialog->onConfirm([dialog, state, &prompts, onRecorded = std::move(onRecorded)] {
    // Clears the refusal of an earlier attempt, so that it does not stand beside a new outcome.
    dialog->setError({});
    dialog->setBusy(true);
    bool recorded = false;
    const bool written = tellingFailure(prompts, [&] { recorded = state->form.save(); });
    // Must come before the early returns: a dialog that stays open has to be usable for another
    // try.
    dialog->setBusy(false);
    if (!written) return;
    // Two outcomes keep the dialog open with its entries. When `written` is false no error text is
    // set here; when `recorded` is false the form itself refused, and its reason is shown in the
    // dialog.
    if (!recorded) {
      dialog->setError(state->form.error().value_or(QString()));
      return;
    }
    // The dialog closes before the callback runs. Its deletion on close is deferred to the event
    // loop, so the captures of this handler are still there for `onRecorded`.
    dialog->accept();
    if (onRecorded) onRecorded();
  });
  dialog->open();
  quantity->edit()->setFocus();
  return dialog;
}

}  // namespace kelvaro::ui
