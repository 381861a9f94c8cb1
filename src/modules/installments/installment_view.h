#pragma once

#include <QString>

#include "modules/installments/installments_notifier.h"
#include "platform/date_time.h"
#include "platform/observable.h"
#include "platform/signal.h"

namespace kelvaro {

/// What the payment panel of a qist plan holds while its page is open: the amount and note as typed, the payment
/// token ("cash" at first), the payment's moment (when the form was made, at first) and whether a payment is being
/// saved. `changed` follows the method, the date and the saving flag.
class PaymentForm {
public:
  explicit PaymentForm(DateTime now);
  PaymentForm(const PaymentForm&) = delete;
  PaymentForm& operator=(const PaymentForm&) = delete;

  Observable<QString> amount;
  Observable<QString> note;
  Observable<QString> method{QStringLiteral("cash")};
  Observable<DateTime> date;
  Observable<bool> saving;

  const Signal<>& changed() const { return changed_; }

private:
  Signal<> changed_;
  std::vector<Connection> watching_;
};

/// A qist plan as its page shows it: the phone's state, the notifier that writes it and the page's form. Made anew
/// at each refresh; all three must outlive it.
class InstallmentView {
public:
  InstallmentView(InstallmentsNotifier& notifier, PaymentForm& form) : notifier_(notifier), form_(form) {}

  const InstallmentsState& state() const { return notifier_.state(); }
  Rupees totalPaid() const { return state().totalPaid(); }
  Rupees outstanding() const { return state().outstanding(); }
  bool isFullyPaid() const { return state().isFullyPaid(); }

  OptionalText validateAmount(const QString& text) const { return notifier_.validateAmount(text); }
  /// Records the form's payment on its date and method; true when recorded, after which the amount and note are
  /// empty. An amount that `validateAmount` refuses writes nothing and returns false; the form keeps it.
  bool addPayment();

  /// The first and last day a payment may be dated: the sale day (the buy day of an unsold phone) to a day after
  /// now. The first is 1 January 2000 when the phone is missing.
  DateTime earliestDate() const;
  DateTime latestDate() const;

private:
  InstallmentsNotifier& notifier_;
  PaymentForm& form_;
};

}  // namespace kelvaro
