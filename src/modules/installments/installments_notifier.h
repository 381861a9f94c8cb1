#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "data/models/installment_entry.h"
#include "data/models/phone_record.h"
#include "data/records.h"
#include "platform/signal.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;
class UserPrompts;

/// A phone sold on qist with the payments that count on it.
struct InstallmentsState {
  /// As stored; null when no phone has the id.
  Shared<PhoneRecord> phone;
  /// Neither deleted nor taken back by a return; the latest payment date first.
  Records<InstallmentEntry> payments;

  Rupees totalPaid() const;
  /// The sell price less what was paid; below 0 when overpaid.
  Rupees outstanding() const;
  bool isFullyPaid() const { return outstanding() < 1; }
};

/// A qist plan as the plan editor gives it back.
struct QistPlanChange {
  OptionalText buyerName;
  OptionalText buyerPhone;
  OptionalText buyerCnic;
  OptionalText guarantorName;
  OptionalText guarantorPhone;
  OptionalText guarantorCnic;
  OptionalText guarantorAddress;
  Rupees total = 0;
  qint64 count = 0;
  /// As entered; stored within 1 to 31.
  std::optional<qint64> dueDay;
};

/// What a customer pays on one phone sold on qist, and every correction of it. Each change writes its payment and
/// the phone's new `installmentPaid` (always the sum of the phone's counting payments) in one commit and asks for a
/// sync; each but a new payment adds a line to the phone's log. A phone that is missing, deleted, unsold or not on
/// qist takes no payment and no change. Nothing here posts a voucher: the cash book finds the payments itself.
class InstallmentsNotifier {
public:
  /// Must outlive neither the store, the prompts nor the sync trigger.
  InstallmentsNotifier(DovraService& dovra, QString phoneId, UserPrompts& prompts, SyncTrigger& sync);

  /// Read again after every change of the phones or the payments.
  const InstallmentsState& state() const;
  /// Told after each change of the payments box, and of the phone.
  const Signal<>& changed() const { return changed_; }
  /// The payment added last by this object.
  const std::optional<InstallmentEntry>& lastAdded() const { return lastAdded_; }

  /// Records a payment; true when recorded. Needs "installments.create". Tells success or failure as a toast.
  bool addPayment(Rupees amount, const OptionalText& note, DateTime date, const QString& method);
  /// The reason a typed amount cannot be taken; none when it can.
  OptionalText validateAmount(const QString& text) const;

  /// Changes a payment; none when saved, else the text to show. Needs "installments.edit".
  OptionalText updatePayment(const QString& entryId, Rupees amount, DateTime date, const QString& method,
                             const OptionalText& note);
  /// The reason the payment cannot take `amount`: what is left to pay, counting the payment's own amount back.
  OptionalText paymentProblem(const InstallmentEntry& entry, Rupees amount) const;
  /// Soft-deletes a payment; true when deleted. Needs "installments.delete".
  bool deletePayment(const QString& entryId);

  /// Changes the plan; none when saved or nothing changed, else the text to show (a failed write is also told as an
  /// error toast). Needs "installments.edit". The monthly amount is worked out again (the rest over the count,
  /// rounded up) only when the total or the count changes.
  OptionalText updatePlan(const QistPlanChange& change);
  /// The reason the plan cannot take these terms. A count other than the stored one must be 1 to 36.
  OptionalText planProblem(qint64 count, Rupees total) const;

private:
  /// The phone as stored, when it can take a payment.
  Shared<PhoneRecord> qistPhone() const;
  /// The phone with `installmentPaid` worked out from its payments as the box holds them now, and the log line.
  PhoneRecord settled(const PhoneRecord& phone, const OptionalText& change) const;

  DovraService& dovra_;
  QString phoneId_;
  UserPrompts& prompts_;
  SyncTrigger& sync_;
  Signal<> changed_;
  Connection watchingPayments_;
  Connection watchingPhone_;
  std::optional<InstallmentEntry> lastAdded_;
  mutable InstallmentsState state_;
  mutable std::optional<std::pair<quint64, quint64>> stateAt_;
};

}  // namespace kelvaro
