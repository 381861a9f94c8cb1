#pragma once

#include <QString>
#include <functional>

#include <QCoro/QCoroTask>

#include "data/models/account.h"
#include "data/models/phone_record.h"
#include "data/models/voucher.h"
#include "data/records.h"
#include "platform/date_time.h"

namespace kelvaro {

class AccountingNotifier;
class LedgerDirectoryNotifier;
class LoanOffer;
class UserPrompts;

/// What the voucher form holds as the user saves it; the texts as typed.
struct VoucherFormFields {
  Shared<Account> account;
  QString amountText;
  DateTime date;
  QString description;
  QString partyName;
  QString partyPhone;
  OptionalText partyType;
  /// The credit purchase the payment settles; only a new payment links one.
  Shared<PhoneRecord> purchase;
};

/// How a save ended: the form stays open with what was typed, or it is done and closes.
enum class VoucherSave { stays, closes };

/// The save of the voucher form, without widgets: a new receipt or payment, or the change of a typed voucher. It
/// checks the amount, completes the party from the ledgers, asks about paying a supplier more than is owed, offers
/// a new voucher to the person's loans first, and writes through the cash book, whose refusals have their own
/// toasts. A broken disk throws, with nothing written.
class VoucherForm {
public:
  /// What the form reads and writes through; all must outlive it.
  struct Parts {
    AccountingNotifier& accounting;
    const LedgerDirectoryNotifier& ledgers;
    UserPrompts& prompts;
    LoanOffer& loans;
  };

  /// `type` is "receive" or "payment"; `existing`, a typed voucher, makes the form one that changes it.
  VoucherForm(Parts parts, const QString& type, Shared<Voucher> existing = nullptr);

  bool isReceipt() const { return receipt_; }
  const Shared<Voucher>& existing() const { return existing_; }
  const QString& type() const { return type_; }

  /// Puts what the purchase says into the fields still empty: the party, "supplier", and what is still owed on it.
  static void link(VoucherFormFields& fields, Shared<PhoneRecord> purchase, Rupees outstanding);

  /// Saves the fields; `stillOpen` tells after each question whether the form is still there, and a form closed
  /// meanwhile writes nothing.
  QCoro::Task<VoucherSave> save(VoucherFormFields fields, std::function<bool()> stillOpen);
  /// The voucher the last save stored; null when it stored none.
  const Shared<Voucher>& stored() const { return stored_; }

private:
  Parts parts_;
  QString type_;
  bool receipt_;
  Shared<Voucher> existing_;
  Shared<Voucher> stored_;
};

}  // namespace kelvaro
