#pragma once

#include <QCoro/QCoroTask>

#include "data/models/phone_record.h"
#include "data/money.h"
#include "ui/khata/settlement_form.h"

class QWidget;

namespace kelvaro {

class PhoneActions;
class UserPrompts;

/// How taking a sale back names the parts of its settlement, with `paid` the money already paid towards it.
SettlementTexts saleReversalTexts(Rupees paid);

/// Asks, over `over`, whether to take back the sale of `phone`: an optional reason and, when money was paid towards
/// the sale, where it goes (refunded in cash, kept as the buyer's credit, or settled outside) and how much of it.
/// Reversing is possible once that is chosen. True only when the sale was reversed, after the toast "Returned"; a
/// refusal is shown as an error toast with the dialog left open as it was; Cancel or closing the dialog is false.
/// Both services must outlive the dialog.
QCoro::Task<bool> showReverseSaleDialog(QWidget* over, PhoneRecord phone, PhoneActions& actions, UserPrompts& prompts);

}  // namespace kelvaro
