/*
 * Turns the typed inputs of one sale into amounts, errors and a SaleDraft. Amounts are parsed from
 * the inputs on each call, so they follow the typing, while the credit and the errors change only
 * when refreshCredit, validate or checkCustomer runs. draft() checks nothing itself, so those
 * calls belong before it.
 */
#include "modules/khata/mark_sold_form.h"

#include <algorithm>

#include "core/services/dovra_service.h"
#include "l10n/app_trans.h"
#include "platform/text.h"

namespace kelvaro {

namespace {

OptionalText typed(const Observable<QString>& input) {
  return input.value();
}

// A blank field gives none, which keeps "not filled in" apart from a typed 0.
std::optional<qint64> trimmedNumber(const Observable<QString>& input) {
  const QString text = input.value().trimmed();
  if (text.isEmpty()) return std::nullopt;
  return parseInteger(text);
}

}  // namespace

MarkSoldForm::MarkSoldForm(DovraService& dovra, SyncTrigger& sync, QString phoneId, DateTime openedAt)
    : sellDate(openedAt), dovra_(dovra), recorder_(dovra, sync), phoneId_(std::move(phoneId)) {}

Shared<PhoneRecord> MarkSoldForm::phone() const {
  if (phoneId_.isEmpty()) return nullptr;
  return dovra_.box(boxes::phones).get(phoneId_);
}

Rupees MarkSoldForm::digits(const QString& text) {
  const QString kept = digitsOf(text);
  return kept.isEmpty() ? 0 : parseInteger(kept).value_or(0);
}

Rupees MarkSoldForm::creditApplicable() const {
  return std::min(creditAvailable_, priceValue());
}

// Only unreadable text falls back to 1; a typed 0 stays 0, which is why perInstallmentAmount tests
// the count before dividing.
qint64 MarkSoldForm::installmentCount() const {
  return parseInteger(installments.value()).value_or(1);
}

Rupees MarkSoldForm::perInstallmentAmount() const {
  const qint64 count = installmentCount();
  if (count <= 0) return 0;
  const Rupees rest = priceValue() - digits(downPayment.value());
  if (rest <= 0) return 0;
  // Rounding up keeps the instalments from falling short of the rest: 10000 over 3 gives 3333 with
  // 1 left over, so 3334.
  return rest / count + (rest % count != 0 ? 1 : 0);
}

// On qist the credit switch has no effect on this figure.
Rupees MarkSoldForm::cashDueNow() const {
  if (qist) return digits(downPayment.value());
  return priceValue() - (useCredit ? creditApplicable() : 0);
}

bool MarkSoldForm::refreshCredit() {
  const Rupees available = recorder_.buyerCreditAvailable(typed(buyerName), typed(buyerPhone));
  if (available == creditAvailable_) return false;
  creditAvailable_ = available;
  // Without this the switch would stay on for a buyer who has no credit.
  if (available == 0) useCredit = false;
  return true;
}

// Text without digits, such as "abc", reads as 0 and gets the invalid price error, while a blank
// field gets the required one.
bool MarkSoldForm::validate() {
  const Rupees value = priceValue();
  if (price.value().trimmed().isEmpty()) {
    priceError_ = "validatorFieldRequired"_tr.trParams({{"field", "Sell Price (PKR)"_tr.tr()}});
  } else if (value > 0) {
    priceError_.reset();
  } else {
    priceError_ = "validatorPriceInvalid"_tr.tr();
  }
  downPaymentError_.reset();
  // A down payment equal to the price is refused too, as nothing would be left for instalments.
  // The test waits for a price of at least 1, so a missing price does not raise a second error.
  if (qist && value >= 1 && digits(downPayment.value()) >= value) {
    downPaymentError_ = "validatorLessThanSellPrice"_tr.tr();
  }
  return !priceError_ && !downPaymentError_;
}

const OptionalText& MarkSoldForm::checkCustomer() {
  problem_ = SaleRecorder::qistProblem(typed(buyerName), typed(buyerPhone), qist);
  return problem_;
}

SaleDraft MarkSoldForm::draft() const {
  return SaleDraft{.sellDate = sellDate,
                   .sellPrice = priceValue(),
                   .buyerName = typed(buyerName),
                   .buyerPhone = typed(buyerPhone),
                   .buyerCnic = typed(buyerCnic),
                   .paymentMethod = paymentMethod,
                   .paymentRef = typed(paymentRef),
                   .returnWindowDays = trimmedNumber(returnWindow),
                   .warrantyDays = trimmedNumber(warranty),
                   .isInstallment = qist,
                   .downPayment = digits(downPayment.value()),
                   .installmentCount = installmentCount(),
                   .installmentDayOfMonth = trimmedNumber(dueDay),
                   .useBuyerCredit = useCredit,
                   .soldBy = soldBy,
                   .guarantor = {.name = typed(guarantorName),
                                 .phone = typed(guarantorPhone),
                                 .cnic = typed(guarantorCnic),
                                 .address = typed(guarantorAddress)}};
}

}  // namespace kelvaro
