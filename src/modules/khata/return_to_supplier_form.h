#pragma once

#include <QString>
#include <optional>

#include "data/models/phone_record.h"

namespace kelvaro {

class PhoneActions;
class UserPrompts;

/// What the return-to-supplier dialog holds while it is open: the reason, how the money already paid is settled,
/// the amount and a note. The amount starts at what was paid and is held to it when confirmed.
class ReturnToSupplierForm {
public:
  /// Both must outlive the form.
  ReturnToSupplierForm(PhoneActions& actions, UserPrompts& prompts, const PhoneRecord& phone);

  /// What the shop paid the seller, fixed when the dialog opened.
  Rupees paid() const { return paid_; }
  /// The settlement choices are offered only when something was paid.
  bool asksForSettlement() const { return paid_ > 0; }
  /// The amount is asked for once a settlement that moves money is chosen.
  bool asksForAmount() const;
  /// "You already paid the supplier PKR 25K. How is it being settled?"
  QString settlementQuestion() const;
  /// "Up to PKR 25000"
  QString amountHelp() const;

  QString reason;
  QString note;
  /// As typed; only its digits count.
  QString amountText;
  /// None until the user chooses.
  std::optional<QString> settlement;

  bool isSaving() const { return saving_; }
  bool canConfirm() const { return !saving_ && (paid_ <= 0 || settlement.has_value()); }

  /// Sends the phone back; true on success, after a "Returned" toast, else false after an error toast with the
  /// reason. A failing disk throws.
  bool confirm();

private:
  PhoneActions& actions_;
  UserPrompts& prompts_;
  QString phoneId_;
  QString label_;
  Rupees paid_ = 0;
  bool saving_ = false;
};

}  // namespace kelvaro
