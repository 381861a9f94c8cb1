#pragma once

#include <QCoro/QCoroTask>

#include "data/models/phone_record.h"

class QWidget;

namespace kelvaro {

class PhoneActions;
class UserPrompts;

/// Asks, over `over`, why the phone in stock goes back to its seller and, when the seller was paid, how that money
/// is settled, then sends it back. True when the phone was returned; closing the dialog any other way, or a refusal
/// (shown as an error toast), is false. Both services must outlive the dialog.
QCoro::Task<bool> showReturnToSupplierDialog(QWidget* over, PhoneRecord phone, PhoneActions& actions,
                                             UserPrompts& prompts);

}  // namespace kelvaro
