/*
 * Asks how the money of a sold phone is settled, then reverses the sale, as a coroutine that
 * yields the dialog's outcome. Its parts share state: `busy` marks a write in progress, `follow`
 * sets the confirm button from it and from the form's completeness, and the confirm handler
 * switches it around the write. `follow` has to run after each change of `busy`, since the
 * button's text and state are worked out there.
 */
#include "ui/khata/reverse_sale_dialog.h"

#include <QPointer>

#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "data/models/sale_reversal.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_actions.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/button.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"
#include "ui/kit/window_size.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr int dialogWidth = 440;

QString phoneLine(const PhoneRecord& phone) {
  // A missing name and one of only spaces both end up empty here, and the line then reads "Walk-in
  // customer".
  const QString buyer = phone.buyerName.value_or(QString()).trimmed();
  return phone.brand + u' ' + phone.model + u" · "_s + (buyer.isEmpty() ? QString("Walk-in customer"_tr) : buyer);
}

// The one place the dialog settles the money: whichever form settles a returned phone fits here.
SettlementForm* settlementPart(Rupees paid, std::function<void()> onChange) {
  return new SettlementForm(paid, saleReversalTexts(paid), {}, std::move(onChange));
}

// The coroutine holds its services by pointer: a reference parameter would dangle once the caller moves on.
QCoro::Task<bool> reverseSale(QWidget* over, PhoneRecord phone, PhoneActions* actionsOf, UserPrompts* promptsOf) {
  using namespace ui;
  PhoneActions& actions = *actionsOf;
  UserPrompts& prompts = *promptsOf;
  QPointer dialog = new DialogFrame({.title = "Reverse this sale?"_tr,
                                     .confirmLabel = "Reverse sale"_tr,
                                     .cancelLabel = "Cancel"_tr,
                                     .destructive = true},
                                    over);
  // Shared on the heap because the button function and the confirm handler each hold a copy of the
  // pointer and must see the same flag.
  auto busy = std::make_shared<bool>(false);
  auto follow = std::make_shared<std::function<void()>>();
  // The form gets a wrapper around `follow` because the real function captures the form and so can
  // only be set afterwards.
  SettlementForm* settle = settlementPart(actions.refundableFor(phone), [follow] { (*follow)(); });
  *follow = [dialog, settle, busy] {
    if (!dialog) return;
    dialog->confirmButton()->setEnabled(!*busy && settle->isComplete());
    dialog->confirmButton()->setText(*busy ? "Reversing…"_tr.tr() : "Reverse sale"_tr.tr());
  };
  dialog->setScrollingBody(
      Column{Text{.text = phoneLine(phone), .weight = Weight::bold},
             Text{.text = "This reverses the sale — buyer, price and any qist plan are cleared and the phone returns "
                          "to stock."_tr,
                  .colour = colour::slate},
             settle}
          .gap(metric::rowGap)
          .build());
  // When the helper grants the full 440, the dialog is fixed at 488 wide.
  dialog->setFixedWidth(window_size::dialogContentWidth(over, dialogWidth) + 48);
  const QString label = phone.brand + u' ' + phone.model;
  dialog->onConfirm([dialog, settle, busy, follow, &actions, &prompts, id = phone.clientId, label] {
    // A second confirm during a write is dropped here, and so is one with an incomplete form,
    // whatever the button's state.
    if (!dialog || *busy || !settle->isComplete()) return;
    *busy = true;
    dialog->setBusy(true);
    (*follow)();
    Result<> done;
    try {
      // The fallback to adjust covers a form that counts as complete without a choice.
      done = actions.returnSale(
          id, settle->reason(),
          {.kind = settle->choice().value_or(settlement_kind::adjust), .amount = settle->amount()}, settle->note());
    } catch (const std::exception& failure) {
      done = refuse(QString::fromUtf8(failure.what()));
    }
    if (!dialog) return;
    *busy = false;
    // `busy` is cleared before `follow` runs, or the button would stay disabled. This comes before
    // the result is looked at, so a refused reversal can be confirmed again.
    dialog->setBusy(false);
    (*follow)();
    if (!done) {
      prompts.error("Error"_tr, done.error().message);
      return;
    }
    dialog->accept();
    prompts.warning("Returned"_tr, "@v1 put back in stock."_tr.trParams({{"v1", label}}));
  });
  (*follow)();
  co_return co_await openAndWait(dialog);
}

}  // namespace

// Texts not named here, such as the adjust label, keep their defaults. The amount appears twice:
// in the question and as the upper limit in the help text.
SettlementTexts saleReversalTexts(Rupees paid) {
  // Read to the rupee whatever the amount format: it is money handed back or held for the buyer.
  const QString amount = PkrFormatter::grouped(paid);
  return {
      .reasonLabel = "Reason (optional)"_tr,
      .reasonHint = "e.g. Faulty screen"_tr,
      .paidLine = "PKR @v1 was already paid towards this sale — decide where it goes."_tr.trParams({{"v1", amount}}),
      .refundLabel = "Refund in cash"_tr,
      .refundCaption = "Handed back to the customer now"_tr,
      .creditLabel = "Keep as credit"_tr,
      .creditCaption = "Held on their account for a future purchase"_tr,
      .amountLabel = "Amount"_tr,
      .amountHelp = "Up to PKR @v1"_tr.trParams({{"v1", amount}}),
      .noteLabel = "Note (optional)"_tr};
}

QCoro::Task<bool> showReverseSaleDialog(QWidget* over, PhoneRecord phone, PhoneActions& actions, UserPrompts& prompts) {
  return reverseSale(over, std::move(phone), &actions, &prompts);
}

}  // namespace kelvaro
