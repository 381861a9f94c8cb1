/*
 * Builds and opens a dialog that undoes either the purchase or the sale of one phone, with a
 * single bool deciding the amount, the wording and the write. The call returns once the dialog is
 * open; the rest happens in the confirm handler, which reads the settlement form, makes the write
 * through the actions object and either closes the dialog with a success message or leaves it open
 * with an error.
 */
#include "ui/khata/phone_return_dialog.h"

#include <QPointer>

#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "data/models/sale_reversal.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_actions.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/khata/settlement_form.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

ui::DialogFrame* openPhoneReturnDialog(QWidget* over, const PhoneRecord& phone, PhoneReturn way, PhoneActions& actions,
                                       UserPrompts& prompts) {
  using namespace ui;
  const bool sale = way == PhoneReturn::sale;
  // A sale's refundable sum is asked of the service object, while the supplier's comes from a
  // static call given just the record. The same figure feeds the paid line and the form.
  const Rupees paid = sale ? actions.refundableFor(phone) : PhoneActions::paidToSupplier(phone);
  const QString title = sale ? "Return sale — @v1 @v2"_tr.trParams({{"v1", phone.brand}, {"v2", phone.model}})
                             : "Return @v1 @v2"_tr.trParams({{"v1", phone.brand}, {"v2", phone.model}});
  auto* dialog =
      new DialogFrame({.title = title, .confirmLabel = "Confirm Return"_tr, .cancelLabel = "Cancel"_tr}, over);
  dialog->setAttribute(Qt::WA_DeleteOnClose);

  const QString paidLine = sale
                               ? "Already paid by customer: PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(paid)}})
                               : "Already paid to supplier: PKR @v1"_tr.trParams({{"v1", PkrFormatter::grouped(paid)}});
  auto* settle = new SettlementForm(paid,
                                    {.reasonLabel = "Reason"_tr,
                                     .reasonHint = "Enter reason (optional)"_tr,
                                     .paidLine = paidLine,
                                     .choiceLabel = "Settlement"_tr,
                                     .refundLabel = "Refund (cash back)"_tr,
                                     .creditLabel = "Credit (against future purchase)"_tr,
                                     .adjustLabel = "Adjust (settled outside Kelvaro)"_tr,
                                     .adjustCaption = {},
                                     .amountLabel = "Settlement Amount"_tr,
                                     .amountHint = "Enter amount in PKR"_tr,
                                     .noteLabel = "Note"_tr,
                                     .noteHint = "Enter note (optional)"_tr},
                                    {.choice = settlement_kind::adjust, .blankIsPaid = true, .noteAlways = true});
  // Both arms of the conditional must be an Item, so the supplier way puts a space of 0 where the
  // sale way has its sentence.
  dialog->setBody(Column{
      sale ? Item(Text{.text = "This reverses the sale and puts the phone back In-Stock."_tr}.build()) : Item(Space{0}),
      settle}
                      .build());

  QPointer<DialogFrame> guard = dialog;
  // The handler runs after this function has returned, when the phone reference may no longer be
  // valid, so it captures copies of the strings it needs.
  const QString phoneId = phone.clientId;
  const QString brand = phone.brand;
  const QString model = phone.model;
  dialog->onConfirm([=, &actions, &prompts] {
    if (!guard) return;
    // Without a choice the kind falls back to adjust, the same one the form starts on.
    const Settlement chosen{.kind = settle->choice().value_or(settlement_kind::adjust), .amount = settle->amount()};
    const OptionalText why = settle->reason();
    const OptionalText said = settle->note();
    Result<> done;
    // An exception becomes a refusal carrying its text, so one check below handles both ways of
    // failing.
    try {
      done =
          sale ? actions.returnSale(phoneId, why, chosen, said) : actions.returnToSupplier(phoneId, why, chosen, said);
    } catch (const std::exception& failure) {
      done = refuse(QString::fromUtf8(failure.what()));
    }
    // Closed only once written: a refusal or a failed write keeps what was chosen for another try.
    if (!done) {
      prompts.error("Error"_tr, done.error().message);
      return;
    }
    // The dialog may have gone during the write; the success message is given either way, since
    // the return is done.
    if (guard) guard->accept();
    prompts.success("Returned"_tr, sale ? "@v1 @v2 sent back to In-Stock."_tr.trParams({{"v1", brand}, {"v2", model}})
                                        : "@v1 @v2 sent back to supplier."_tr.trParams({{"v1", brand}, {"v2", model}}));
  });
  dialog->open();
  return dialog;
}

}  // namespace kelvaro
