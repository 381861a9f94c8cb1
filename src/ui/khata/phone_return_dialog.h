#pragma once

#include <QString>

#include "data/models/phone_record.h"
#include "data/money.h"

class QWidget;

namespace kelvaro {

class PhoneActions;
class UserPrompts;

namespace ui {
class DialogFrame;
}

/// Which way a phone goes back: an unsold phone to its seller, or a sold phone's sale back into stock.
enum class PhoneReturn { toSupplier, sale };

/// Opens, over `over`, the dialog that returns `phone` the given way: a reason, and while something was paid the
/// settlement (starting at "adjust") and its amount (starting at what was paid, and read as it
/// when left without a digit), and a note. Confirming hands them to `actions` and reports
/// the outcome through `prompts`. Returns the dialog, which deletes itself when it closes; both objects must outlive
/// it.
ui::DialogFrame* openPhoneReturnDialog(QWidget* over, const PhoneRecord& phone, PhoneReturn way, PhoneActions& actions,
                                       UserPrompts& prompts);

}  // namespace kelvaro
