/*
 * Ties the payment form to the notifier: the typed amount is checked, recorded with the form's
 * other values, and cleared with the note once recorded. The date limits come from the phone's
 * record and the clock.
 */
#include "modules/installments/installment_view.h"

#include "platform/clock.h"
#include "platform/text.h"

namespace kelvaro {

PaymentForm::PaymentForm(DateTime now) : date(now) {
  for (const Signal<>* watched : {&method.changed(), &date.changed(), &saving.changed()}) {
    watching_.push_back(watched->connect([this] { changed_.notify(); }));
  }
}

bool InstallmentView::addPayment() {
  // The saving flag turns away a second call made while the first is still running.
  if (form_.saving.value() || validateAmount(form_.amount.value())) return false;
  form_.saving.set(true);
  const Rupees amount = parseInteger(digitsOf(form_.amount.value())).value_or(0);
  const bool recorded = notifier_.addPayment(amount, form_.note.value(), form_.date.value(), form_.method.value());
  form_.saving.set(false);
  if (recorded) {
    form_.amount.set({});
    form_.note.set({});
  }
  return recorded;
}

DateTime InstallmentView::earliestDate() const {
  const Shared<PhoneRecord>& phone = state().phone;
  if (!phone) return DateTime::local(2000, 1, 1);
  return phone->sellDate.value_or(phone->buyDate);
}

DateTime InstallmentView::latestDate() const {
  return Clock::now().addDays(1);
}

}  // namespace kelvaro
