/*
 * Runs the return of a phone as a coroutine that opens a dialog, waits for it to finish and yields
 * whether it was accepted. The settlement widget reports changes through a shared function that
 * enables the confirm button, and confirming copies its values into the form object that checks
 * and makes the write. That object is a local of the coroutine, so it lasts through the wait while
 * the handler refers to it.
 */
#include "ui/khata/return_to_supplier_dialog.h"

#include <QPointer>

#include "core/interaction/failed_writes.h"
#include "core/interaction/user_prompts.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_sale.h"
#include "modules/khata/return_to_supplier_form.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/khata/settlement_form.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"

namespace kelvaro {

namespace {

// The dialog's coroutine holds its helpers by pointer: a reference parameter would dangle once the caller moves on.
QCoro::Task<bool> returnToSupplier(QWidget* over, PhoneRecord phone, PhoneActions* actionsOf, UserPrompts* promptsOf) {
  PhoneActions& actions = *actionsOf;
  UserPrompts& prompts = *promptsOf;
  using namespace ui;
  ReturnToSupplierForm form(actions, prompts, phone);
  QPointer dialog =
      new DialogFrame({.title = "returnToSupplier"_tr, .confirmLabel = "Confirm"_tr, .cancelLabel = "Cancel"_tr}, over);
  // The confirm button follows whether the form is complete.
  auto follow = std::make_shared<std::function<void()>>();
  // The widget needs its callback before the function that uses the widget can exist, so it calls
  // through `follow`, which is filled just below. A change reported before that would call an
  // empty function and throw.
  auto* settle = new SettlementForm(form.paid(),
                                    {.reasonLabel = "returnReason"_tr,
                                     .reasonHint = "returnReasonHint"_tr,
                                     .paidLine = form.settlementQuestion(),
                                     .refundLabel = "settlementRefund"_tr,
                                     .refundCaption = "supplierRefundHint"_tr,
                                     .creditLabel = "settlementCredit"_tr,
                                     .creditCaption = "supplierCreditHint"_tr,
                                     .amountLabel = "settlementAmount"_tr,
                                     .amountHelp = form.amountHelp(),
                                     .noteLabel = "settlementNote"_tr},
                                    {}, [follow] { (*follow)(); });
  *follow = [dialog, settle] {
    if (dialog) dialog->confirmButton()->setEnabled(settle->isComplete());
  };
  dialog->setBody(Column{Text{.text = "returnToSupplierWarning"_tr.trParams({{"item", phoneLabel(phone)}})}, settle}
                      .gap(metric::rowGap)
                      .build());
  dialog->setMinimumWidth(460);
  dialog->onConfirm([dialog, settle, &form, &prompts] {
    if (!dialog) return;
    form.reason = settle->reason().value_or(QString());
    form.note = settle->note().value_or(QString());
    form.amountText = settle->amountText();
    form.settlement = settle->choice();
    // The button follows the widget's completeness, but the write is gated by the form object's
    // own check of the values just copied.
    if (!form.canConfirm()) return;
    dialog->setBusy(true);
    bool returned = false;
    // `returned` stays false unless confirm hands back true, so a write that throws does not close
    // the dialog as accepted.
    tellingFailure(prompts, [&] { returned = form.confirm(); });
    // The dialog can be gone by the time the write ends, so the pointer is tested again before
    // use.
    if (!dialog) return;
    // A refusal or a failed write has been shown as a toast; what was typed stays for another try.
    dialog->setBusy(false);
    if (returned) dialog->accept();
  });
  dialog->open();
  (*follow)();
  const int result = co_await untilFinished(dialog.data());
  co_return result == QDialog::Accepted;
}

}  // namespace

QCoro::Task<bool> showReturnToSupplierDialog(QWidget* over, PhoneRecord phone, PhoneActions& actions,
                                             UserPrompts& prompts) {
  // Moving the phone into a by-value parameter lets the coroutine own the record across the wait.
  return returnToSupplier(over, std::move(phone), &actions, &prompts);
}

}  // namespace kelvaro
