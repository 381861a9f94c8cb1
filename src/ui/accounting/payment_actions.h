#pragma once

#include <QString>
#include <optional>

#include <QCoro/QCoroTask>

#include "data/models/voucher.h"
#include "data/records.h"
#include "ui/accounting/voucher_form_dialog.h"
#include "ui/feedback/dialog_frame.h"

namespace kelvaro {

class DovraService;
class LedgerPerson;

namespace ui {

class PushButton;

/// The sheet of one payment of a person's statement: its number, date and account, its amount, and what can be
/// done with it. It finishes with the chosen action, or rejected.
class PaymentSheet final : public DialogFrame {
public:
  enum Choice { receipt = 10, correct, reverse };

  explicit PaymentSheet(const Voucher& voucher, QWidget* parent = nullptr);

  PushButton* actionButton(Choice choice) const;

private:
  PushButton* actions_[3] = {};
};

/// Asks why a payment is changed: "Continue" takes a reason that is not blank and nothing else. The trimmed
/// reason, or none when cancelled.
QCoro::Task<std::optional<QString>> askPaymentReason(QWidget* over);

/// What the actions of a payment reach: the books through the voucher form's parts, the store for the owner's PIN,
/// and the opener of the receipt and of a new voucher's slip.
struct PaymentActionParts {
  DovraService& dovra;
  VoucherFormDialog::Sources form;
};

/// Opens the sheet of `voucher`, a payment of `person`, over `over`, and does what is chosen there: shows its
/// receipt; or, for the owner or staff trusted with the money, takes it back for a reason, and when correcting
/// opens the voucher form with the old party, amount and description. Stops quietly once `over` is gone.
QCoro::Task<> showPaymentActions(QWidget* over, PaymentActionParts parts, Shared<Voucher> voucher, LedgerPerson person);

}  // namespace ui
}  // namespace kelvaro
