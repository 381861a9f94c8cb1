#pragma once

#include <QString>

#include "data/records.h"
#include "modules/khata/sale_recorder.h"
#include "platform/observable.h"

namespace kelvaro {

class DovraService;
class SyncTrigger;

/// What the mark-sold form holds while one phone in stock is sold outside the till: the inputs as typed, the
/// choices, the buyer's store credit as last asked, and the errors of the last confirm. Amounts are read by their
/// digits alone; what cannot be read, or is too long for 64 bits, is 0. It writes nothing itself: the sale is
/// recorded through `recorder()` with the `draft()`.
class MarkSoldForm {
public:
  /// The store and the sync trigger must outlive the form. The sale is dated `openedAt` until another day is chosen.
  MarkSoldForm(DovraService& dovra, SyncTrigger& sync, QString phoneId, DateTime openedAt);

  /// The phone as stored now; null when it is missing.
  Shared<PhoneRecord> phone() const;
  const QString& phoneId() const { return phoneId_; }

  Observable<QString> price;
  Observable<QString> buyerName;
  Observable<QString> buyerPhone;
  Observable<QString> buyerCnic;
  Observable<QString> paymentRef;
  Observable<QString> downPayment;
  Observable<QString> installments{u"3"_s};
  Observable<QString> dueDay;
  Observable<QString> returnWindow;
  Observable<QString> warranty;
  Observable<QString> guarantorName;
  Observable<QString> guarantorPhone;
  Observable<QString> guarantorCnic;
  Observable<QString> guarantorAddress;
  OptionalText soldBy;
  DateTime sellDate;
  /// A payment token.
  QString paymentMethod = u"cash"_s;
  bool qist = false;
  bool useCredit = false;

  /// The digits of `text` as a whole number; 0 when there are none or too many for 64 bits.
  static Rupees digits(const QString& text);
  Rupees priceValue() const { return digits(price.value()); }
  /// What the buyer had as store credit when last asked.
  Rupees creditAvailable() const { return creditAvailable_; }
  /// The part of that credit this sale can take: no more than the price.
  Rupees creditApplicable() const;
  /// The number of instalments as typed; 1 when it cannot be read, so an empty field means one instalment.
  qint64 installmentCount() const;
  /// What each instalment comes to, rounded up; 0 for a count of 0.
  Rupees perInstallmentAmount() const;
  /// The cash to take at the counter now: the down payment on qist; otherwise the price less the credit that is
  /// set against it, which is what the cash book records.
  Rupees cashDueNow() const;

  /// Asks the buyer's credit again for the name and phone typed. True when it changed; when it fell to 0 the
  /// credit is no longer used.
  bool refreshCredit();

  /// Works out the price and down payment errors; true when there are none.
  bool validate();
  const OptionalText& priceError() const { return priceError_; }
  const OptionalText& downPaymentError() const { return downPaymentError_; }
  /// The qist refusal of the last confirm that passed `validate`, for the line above the buyer; none clears it.
  const OptionalText& problem() const { return problem_; }
  /// Sets `problem()` from the buyer typed and the qist switch, and returns it.
  const OptionalText& checkCustomer();

  /// The sale as it stands.
  SaleDraft draft() const;

  const SaleRecorder& recorder() const { return recorder_; }
  SaleRecorder& recorder() { return recorder_; }
  /// Kept as long as the form, so an over-limit sale confirmed once is not asked again.
  SaleChecks& checks() { return checks_; }

private:
  DovraService& dovra_;
  SaleRecorder recorder_;
  SaleChecks checks_;
  QString phoneId_;
  Rupees creditAvailable_ = 0;
  OptionalText priceError_;
  OptionalText downPaymentError_;
  OptionalText problem_;
};

}  // namespace kelvaro
