/*
 * Holds the state of the return dialog and turns it into a single returnToSupplier() call, whose
 * outcome is shown through the prompts. The amount paid is read once in the constructor; it
 * decides whether a settlement must be chosen and caps the amount that is sent.
 */
#include "modules/khata/return_to_supplier_form.h"

#include <QScopeGuard>
#include <algorithm>

#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "l10n/app_trans.h"
#include "modules/khata/phone_actions.h"
#include "modules/khata/phone_sale.h"

namespace kelvaro {

ReturnToSupplierForm::ReturnToSupplierForm(PhoneActions& actions, UserPrompts& prompts, const PhoneRecord& phone)
    : amountText(QString::number(PhoneActions::paidToSupplier(phone))),
      actions_(actions),
      prompts_(prompts),
      phoneId_(phone.clientId),
      label_(phoneLabel(phone)),
      paid_(PhoneActions::paidToSupplier(phone)) {}

bool ReturnToSupplierForm::asksForAmount() const {
  return asksForSettlement() && settlement && *settlement != settlement_kind::adjust;
}

QString ReturnToSupplierForm::settlementQuestion() const {
  return "alreadyPaidSupplierPrompt"_tr.trParams({{"amount", PkrFormatter::formatNoPrefix(paid_)}});
}

QString ReturnToSupplierForm::amountHelp() const {
  return "settlementAmountHelper"_tr.trParams({{"amount", QString::number(paid_)}});
}

bool ReturnToSupplierForm::confirm() {
  if (!canConfirm()) return false;
  saving_ = true;
  // Runs on every way out, a throw included, so the form can be confirmed again after a failure.
  // Until then canConfirm() turns away a second call.
  const auto saved = qScopeGuard([this] { saving_ = false; });
  // The amount typed counts even while "adjust" hides its field, as the form shows it.
  const Rupees amount = paid_ < 1 ? 0 : std::clamp<Rupees>(parseInteger(digitsOf(amountText)).value_or(0), 0, paid_);
  // With 25000 paid, a typed 30000 is sent as 25000 and a text without digits as 0. The settlement
  // can be missing here only when nothing was paid, and then "adjust" goes with an amount of 0.
  const auto result =
      actions_.returnToSupplier(phoneId_, reason, {settlement.value_or(settlement_kind::adjust), amount}, note);
  if (!result) {
    prompts_.error("error"_tr, result.error().message);
    return false;
  }
  prompts_.warning("returnedBadge"_tr, "returnedToSupplierMsg"_tr.trParams({{"item", label_}}));
  return true;
}

}  // namespace kelvaro
